#pragma once

namespace engine {

// The scene's GLSL 3.3 programs. Every mesh is drawn instanced: the model matrix, colour and
// texture tiling come per instance (see GlMesh).
struct GlSceneShaders {
    static constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // The inverse transpose of a scale-then-rotate matrix, without inverting it.
    vec3 squares = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                        dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(squares, vec3(1e-12)));
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vColor = aColor;
    // Looked up a little off the surface, so that a face does not shadow itself.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.06, 1.0);
    gl_Position = uViewProjection * world;
}
)";

    // Wrapped Lambert sunlight (faces turned from the sun keep their shape), light from the
    // sky above and the ground below, the sun's shadow map with four filtered taps (one on a
    // software rasteriser), and fog. Built in variants by LitFragmentDefines: a software
    // rasteriser runs both sides of every branch, so each variant holds only what it draws.
    static constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;

float SunVisibility() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if ONE_SHADOW_TAP
    float lit = texture(uShadowMap, p);
#else
    float d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    lit *= 0.25;
#endif
    // Fade out towards the map's rim instead of ending in a hard line.
    vec2 rim = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(rim.x, rim.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

float FogAmount(float distance) {
    float clearShare = 1.0;
#if FOG_MODE == 1
    float span = max(uFogParams.z - uFogParams.y, 1e-4);
    clearShare = (uFogParams.z - distance) / span;
#elif FOG_MODE == 2
    clearShare = exp(-uFogParams.x * distance);
#elif FOG_MODE == 3
    float d = uFogParams.x * distance;
    clearShare = exp(-d * d);
#endif
    return 1.0 - clamp(clearShare, 0.0, 1.0);
}

void main() {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uSunDirection);
    float diffuse = max(facing * 0.8 + 0.2, 0.0);
    // Faces turning away from the sun go into shadow smoothly, so that the map's
    // verdict near the terminator (where it is least sure) never shows as an edge.
    float visibility = 1.0;
#if SHADOWS
    float lit = facing > 0.0 ? SunVisibility() * smoothstep(0.0, 0.25, facing) : 0.0;
    visibility = 1.0 - uShadowStrength * (1.0 - lit);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color = base.rgb * (ambient + uSunColor * diffuse * visibility);
#endif
#if FOG_MODE != 0
    color = mix(color, uFogColor, FogAmount(length(vWorld - uEye)));
#endif
    fragColor = vec4(color, base.a);
}
)";

    // The shadow pass: the lit vertex shader (the linker drops what this leaves unread) and
    // depth only.
    static constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

    // One triangle over the whole view; each pixel looks up its direction into the sky.
    static constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

    // The 3D view drawn at a lower resolution, stretched over the window with the sky's
    // triangle: sampled smoothly, one read of four texels a pixel.
    static constexpr const char* kStretchFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vNdc * 0.5 + 0.5);
}
)";

    static constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                              : mix(uHorizon, uHorizon * 0.85, min(-dir.y * 4.0, 1.0));
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (smoothstep(0.9990, 0.9995, toSun) * 0.9 + pow(toSun, 48.0) * 0.2);
    fragColor = vec4(color, 1.0);
}
)";
};

}  // namespace engine

/*
 * Builds vertex and index lists for the built-in shapes and picks how finely to cut the round
 * ones. Build turns a level into slice and stack counts and hands them to the builder of the
 * shape. Sphere and capsule first collect a profile of rings from bottom to top with
 * AddHemisphereRings, then AddRings sweeps it round the y axis; the cylinder is one such band plus
 * two discs. The helpers append to the mesh they are given and number their indices from its
 * current vertex count, so several parts can share one mesh.
 */
#include "engine/platform/PrimitiveGeometry.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kRadius = 0.5f;

using Detail = PrimitiveGeometry::Detail;
constexpr Detail kFine{24, 16};
constexpr Detail kMedium{16, 10};
constexpr Detail kCoarse{10, 6};

// A value outside the enum gets the fine detail, just as Level::Fine does.
Detail DetailOf(PrimitiveGeometry::Level level) {
    switch (level) {
        case PrimitiveGeometry::Level::Medium:
            return kMedium;
        case PrimitiveGeometry::Level::Coarse:
            return kCoarse;
        case PrimitiveGeometry::Level::Fine:
            break;
    }
    return kFine;
}

// A band of rings around the y axis: ring i sits at heights[i] with radii[i]; normals come
// from `normalY` (how much each ring's normal leans up or down).
void AddRings(MeshData& mesh, const std::vector<float>& heights, const std::vector<float>& radii,
              const std::vector<float>& normalY, Detail detail) {
    // The three lists must have equal length and hold at least two rings, since the texture
    // coordinate divides by rings - 1. Heights must rise from ring to ring: the winding below
    // assumes that the next ring lies above.
    const int kSlices = detail.slices;
    const auto first = static_cast<uint32_t>(mesh.vertexCount());
    const size_t rings = heights.size();
    for (size_t ring = 0; ring < rings; ++ring) {
        // The horizontal share of a unit normal: with normalY 0.6 it is 0.8. The max keeps
        // rounding from putting a negative number under the root.
        const float flat = std::sqrt(std::max(0.0f, 1.0f - normalY[ring] * normalY[ring]));
        // One vertex more than there are slices: the last repeats the first position but has u = 1
        // instead of 0, so a texture wraps without running backwards across the last slice.
        for (int slice = 0; slice <= kSlices; ++slice) {
            // The float factor stands first so that slice / kSlices is never an integer division.
            const float angle = 2.0f * std::numbers::pi_v<float> * slice / kSlices;
            const float c = std::cos(angle), s = std::sin(angle);
            mesh.AddVertex(radii[ring] * c, heights[ring], radii[ring] * s, flat * c, normalY[ring],
                           flat * s, static_cast<float>(slice) / kSlices,
                           static_cast<float>(ring) / static_cast<float>(rings - 1));
        }
    }
    const uint32_t stride = kSlices + 1;
    for (uint32_t ring = 0; ring + 1 < rings; ++ring)
        for (uint32_t slice = 0; slice < static_cast<uint32_t>(kSlices); ++slice) {
            // a is on the lower ring and b straight above it. With 24 slices the stride is 25, so
            // ring 1, slice 2 gives a = first + 27 and b = first + 52. At a pole, where the radius
            // shrinks to about zero, one triangle of each pair has practically no area.
            const uint32_t a = first + ring * stride + slice;
            const uint32_t b = a + stride;
            mesh.AddTriangle(a, a + 1, b);
            mesh.AddTriangle(a + 1, b + 1, b);
        }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1), wound like the rest.
void AddDisc(MeshData& mesh, float y, float ny, Detail detail) {
    const int kSlices = detail.slices;
    // The disc has its own rim vertices, even where a cylinder's side already has some at the same
    // place, because their normals point along y and not outwards.
    const auto centre = static_cast<uint32_t>(mesh.vertexCount());
    mesh.AddVertex(0.0f, y, 0.0f, 0.0f, ny, 0.0f, 0.5f, 0.5f);
    for (int slice = 0; slice <= kSlices; ++slice) {
        const float angle = 2.0f * std::numbers::pi_v<float> * slice / kSlices;
        const float c = std::cos(angle), s = std::sin(angle);
        mesh.AddVertex(kRadius * c, y, kRadius * s, 0.0f, ny, 0.0f, 0.5f + 0.5f * c,
                       0.5f + 0.5f * s);
    }
    for (uint32_t slice = 0; slice < static_cast<uint32_t>(kSlices); ++slice) {
        // Rim vertices run from +x towards +z, which is clockwise seen from above; a disc facing
        // down needs the last two corners swapped to be clockwise from below.
        if (ny > 0.0f)
            mesh.AddTriangle(centre, centre + 1 + slice, centre + 2 + slice);
        else
            mesh.AddTriangle(centre, centre + 2 + slice, centre + 1 + slice);
    }
}

// A hemisphere of rings from the equator (at y = centreY) to the pole above or below it.
void AddHemisphereRings(float centreY, float direction, std::vector<float>& heights,
                        std::vector<float>& radii, std::vector<float>& normalY, bool fromPole,
                        Detail detail) {
    // Adds steps + 1 rings, both equator and pole included: 16 stacks give 8 steps and 9 rings. An
    // odd stack count would be rounded down.
    const int steps = detail.stacks / 2;
    for (int i = 0; i <= steps; ++i) {
        // Lets the caller keep the heights rising: a lower half starts at its pole, an upper half
        // at its equator.
        const int k = fromPole ? steps - i : i;
        const float phi = 0.5f * std::numbers::pi_v<float> * k / steps;  // 0 at the equator
        heights.push_back(centreY + direction * kRadius * std::sin(phi));
        radii.push_back(kRadius * std::cos(phi));
        normalY.push_back(direction * std::sin(phi));
    }
}

}  // namespace

bool PrimitiveGeometry::IsClosed(PrimitiveMesh mesh) {
    // Defined by exclusion, so a shape added to the enum counts as closed unless it is named here.
    return mesh != PrimitiveMesh::Plane && mesh != PrimitiveMesh::Quad;
}

bool PrimitiveGeometry::IsRound(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule ||
           mesh == PrimitiveMesh::Cylinder;
}

float PrimitiveGeometry::OutlineError(Level level) {
    // The outline is a polygon with its corners on the circle, so it falls short most at the
    // middle of a side, at cos(pi / slices) of the radius. For 24, 16 and 10 slices the error is
    // about 0.9%, 1.9% and 4.9%.
    return 1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(DetailOf(level).slices));
}

PrimitiveGeometry::Level PrimitiveGeometry::ForRadius(float radiusInPixels) {
    constexpr float kHalfPixel = 0.5f;
    // Goes from coarsest to finest, so the first match is the cheapest. Coarse serves up to a
    // radius of about 10 pixels and medium up to about 26; anything larger gets the fine level,
    // whatever its error.
    for (Level level : {Level::Coarse, Level::Medium})
        if (radiusInPixels * OutlineError(level) <= kHalfPixel) return level;
    return Level::Fine;
}

MeshData PrimitiveGeometry::Build(PrimitiveMesh mesh, Level level) {
    const Detail detail = DetailOf(level);
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere(detail);
        case PrimitiveMesh::Capsule:
            return Capsule(detail);
        case PrimitiveMesh::Cylinder:
            return Cylinder(detail);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
    }
    // Reached only by a value that has no case above; it is drawn as a cube.
    return Cube();
}

MeshData PrimitiveGeometry::Cube() {
    MeshData mesh;
    // Each face: its normal and two axes spanning it.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
        {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
    };
    for (const auto& f : faces) {
        // Faces share no vertices, since each corner needs a different normal on each of its three
        // faces: 24 vertices in all.
        const auto first = static_cast<uint32_t>(mesh.vertexCount());
        for (int corner = 0; corner < 4; ++corner) {
            // Corners go round the face as (-,-), (+,-), (+,+), (-,+). The cross product of a
            // face's two axes is the opposite of its normal, which makes this order clockwise from
            // outside; a changed row must keep that.
            const float su = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
            const float sv = corner >= 2 ? 0.5f : -0.5f;
            mesh.AddVertex(f[0] * 0.5f + f[3] * su + f[6] * sv, f[1] * 0.5f + f[4] * su + f[7] * sv,
                           f[2] * 0.5f + f[5] * su + f[8] * sv, f[0], f[1], f[2], su + 0.5f,
                           sv + 0.5f);
        }
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
    return mesh;
}

MeshData PrimitiveGeometry::Sphere(Detail detail) {
    std::vector<float> heights, radii, normalY;
    AddHemisphereRings(0.0f, -1.0f, heights, radii, normalY, true, detail);
    // Leaving it in would add a band of zero height. At the fine level 9 - 1 + 9 rings remain, 17
    // in all.
    heights.pop_back(), radii.pop_back(), normalY.pop_back();  // the equator comes again
    AddHemisphereRings(0.0f, 1.0f, heights, radii, normalY, false, detail);
    MeshData mesh;
    AddRings(mesh, heights, radii, normalY, detail);
    return mesh;
}

MeshData PrimitiveGeometry::Capsule(Detail detail) {
    std::vector<float> heights, radii, normalY;
    AddHemisphereRings(-0.5f, -1.0f, heights, radii, normalY, true, detail);
    // Here both equators stay: the band between them, from y = -0.5 to 0.5, is the straight side,
    // and the poles end up at -1 and 1.
    AddHemisphereRings(0.5f, 1.0f, heights, radii, normalY, false, detail);
    MeshData mesh;
    AddRings(mesh, heights, radii, normalY, detail);
    return mesh;
}

MeshData PrimitiveGeometry::Cylinder(Detail detail) {
    MeshData mesh;
    // Two rings with level normals make the side.
    AddRings(mesh, {-1.0f, 1.0f}, {kRadius, kRadius}, {0.0f, 0.0f}, detail);
    AddDisc(mesh, 1.0f, 1.0f, detail);
    AddDisc(mesh, -1.0f, -1.0f, detail);
    return mesh;
}

MeshData PrimitiveGeometry::Plane() {
    MeshData mesh;
    mesh.AddVertex(-5.0f, 0.0f, -5.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    mesh.AddVertex(5.0f, 0.0f, -5.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    mesh.AddVertex(5.0f, 0.0f, 5.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    mesh.AddVertex(-5.0f, 0.0f, 5.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    // Same winding rule as the curved shapes: clockwise seen from above.
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(0, 2, 3);
    return mesh;
}

MeshData PrimitiveGeometry::Quad() {
    MeshData mesh;
    mesh.AddVertex(-0.5f, -0.5f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    mesh.AddVertex(0.5f, -0.5f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f);
    mesh.AddVertex(0.5f, 0.5f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f);
    mesh.AddVertex(-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f);
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(0, 2, 3);
    return mesh;
}

}  // namespace engine

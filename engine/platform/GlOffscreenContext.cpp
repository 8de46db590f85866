/*
 * Sets up desktop OpenGL drawing without a window through EGL's surfaceless platform, with a
 * colour renderbuffer to draw into. Open makes an empty object and lets Start fill it step by
 * step; the first step that fails writes its reason to the error string, and the caller gets null.
 * Start leaves the context current on the calling thread and its framebuffer bound.
 */
#include "engine/platform/GlOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine {

std::unique_ptr<GlOffscreenContext> GlOffscreenContext::Open(int width, int height,
                                                             std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlOffscreenContext> context(new GlOffscreenContext());
    if (!context->Start(width, height, error)) return nullptr;
    return context;
}

bool GlOffscreenContext::Start(int width, int height, std::string& error) {
    // Client extensions belong to no display, so this can be asked before one exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "the surfaceless EGL display does not start";
        return false;
    }
    // Kept only once initialised, since the destructor terminates whatever display is stored here.
    display_ = display;
    // The bound API is per thread and starts as OpenGL ES; eglCreateContext below follows it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return false;
    }
    // Left out, the surface type would default to EGL_WINDOW_BIT and ask for configurations that
    // can draw to windows.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call also succeeds when nothing matches, hence the check of the count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        error = "EGL has no configuration for OpenGL";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL gives no OpenGL 3.3 core context";
        return false;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the OpenGL context cannot be made current without a surface";
        return false;
    }
    // With no surface there is no default framebuffer to draw on. This one has colour but no depth
    // attachment, and keeps the size given here.
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    return true;
}

GlOffscreenContext::~GlOffscreenContext() {
    if (context_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        // Released after the GL deletions, which need a current context, and before the
        // destruction, which EGL puts off while a context is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // Tested apart from the context, because Start can fail between the two.
    if (display_) eglTerminate(display_);
}

std::string GlOffscreenContext::rendererName() const {
    // glGetString may return null, which std::string must not be built from.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlOffscreenContext::Finish() const {
    glFinish();
}

}  // namespace engine

/*
 * Keeps one target's GL objects in step with the size asked for: resize() keeps them when the size
 * is unchanged, and otherwise releases and rebuilds them. A window target makes no objects, so its
 * framebuffer name stays 0, the default framebuffer.
 */
#include "app/gl/GlTarget.h"

namespace vellorin {

GlTarget::~GlTarget() { release(); }

void GlTarget::release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    depth_ = color_ = fbo_ = 0;
    width_ = height_ = 0;
}

bool GlTarget::resize(int width, int height) {
    if (inWindow()) {
        width_ = width, height_ = height;
        return true;
    }
    if (fbo_ && width == width_ && height == height_) return true;
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    // A rebuilt framebuffer is still bound on success, while an unchanged size leaves the bindings
    // alone, so call bind() before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (withDepth_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Zeroes the size too, so the next call tries again even at the same size.
    if (!complete) release();
    else width_ = width, height_ = height;
    return complete;
}

} // namespace vellorin

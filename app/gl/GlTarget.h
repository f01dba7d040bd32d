// An off-screen picture to draw into: an RGBA8 colour texture, with a depth buffer when 3D goes into it.
// The frame, the layer of cameras drawn on demand, the effects' scratch copy and the motion-blur history are each
// one of these.
#pragma once

#include <epoxy/gl.h>

namespace vellorin {

class GlTarget {
public:
    explicit GlTarget(bool withDepth) : withDepth_(withDepth) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)allocates when the size changes; the contents are then undefined. False when the driver refuses.
    bool resize(int width, int height);
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ready() const { return fbo_ != 0; }

private:
    void release();

    bool withDepth_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vellorin

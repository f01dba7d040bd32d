// A picture to draw into: off screen, an RGBA8 colour texture with a depth buffer when 3D goes into it (the layer
// of cameras drawn on demand, the effects' scratch picture, the motion-blur history, and the frame of screenshots);
// or the window's own framebuffer, which a shown frame is drawn straight into: copying a finished off-screen frame
// to the window cost a full-screen pass of its own on a software renderer.
#pragma once

#include <epoxy/gl.h>

namespace vellorin {

class GlTarget {
public:
    enum class Place { OffScreen, Window };

    explicit GlTarget(bool withDepth, Place place = Place::OffScreen) : withDepth_(withDepth), place_(place) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)allocates when the size changes; the contents are then undefined. False when the driver refuses.
    // The window's framebuffer only takes the size the window's drawable has.
    bool resize(int width, int height);
    bool inWindow() const { return place_ == Place::Window; }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ready() const { return fbo_ != 0 || (inWindow() && width_ > 0); }

private:
    void release();

    bool withDepth_;
    Place place_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vellorin

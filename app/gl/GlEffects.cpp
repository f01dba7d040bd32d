/*
 * Redraws a camera's part of the picture through a shader that reads a scratch copy of it, and
 * keeps each blurred camera's last result for its next frame. For one camera, sceneTarget comes
 * first, the scene is drawn where it says, and apply then gets that same target as `drawn`.
 * composite shares the scratch-free half of this machinery, the covering triangle and the sampler,
 * to blend a finished layer. forgetUnused ends the histories that apply no longer refreshes.
 */
#include "app/gl/GlEffects.h"

#include <algorithm>
#include <string>

#include "app/gl/GlLayerArea.h"
#include "app/gl/GlShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {

GlEffects::GlEffects(GLuint coverArray)
    : cover_(coverArray) {
    // Built per effect, so a blur (the bullet camera's, full screen) pays nothing for night vision's arithmetic.
    for (unsigned bits = 0; bits < programs_.size(); ++bits) {
        std::string defines;
        // The index into programs_ is the set of bits itself: 0 is the plain program composite
        // uses, 3 has both effects.
        if (bits & NightVisionBit) defines += "#define NIGHT_VISION\n";
        if (bits & BlurBit) defines += "#define BLUR\n";
        auto& program = programs_[bits];
        program = std::make_unique<GlProgram>("camera effects", shaders::coverVertex, shaders::effectFragment, defines);
        program->use();
        program->set("uImage", 0);
        program->set("uHistory", 1);
    }
    glGenSamplers(1, &sampler_);
    // Texels map one to one onto pixels here, so nearest filtering keeps the picture sharp. The
    // sampler object overrides whatever filter the textures carry.
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlEffects::~GlEffects() { glDeleteSamplers(1, &sampler_); }

bool GlEffects::wanted(const CameraDraw& draw) { return draw.effects.nightVision || draw.effects.motionBlur; }

const GlTarget& GlEffects::sceneTarget(const CameraDraw& draw, const GlTarget& target) {
    // A camera that clears only depth draws over colours already in `target`, which the scratch
    // picture does not hold, so it has to draw there.
    if (!wanted(draw) || draw.clearFlags == CameraClearFlags::Depth) return target;
    return scratch_.resize(target.width(), target.height()) ? scratch_ : target;
}

void GlEffects::apply(const CameraDraw& draw, double realTime, std::uint64_t frame, const GlTarget& drawn,
                      const GlTarget& target) {
    const CameraEffects& fx = draw.effects;
    if (!wanted(draw)) return;
    const auto x = static_cast<GLint>(draw.pixelRect.x), y = static_cast<GLint>(draw.pixelRect.y);
    const auto w = std::min(static_cast<GLint>(draw.pixelRect.z), target.width() - x);
    const auto h = std::min(static_cast<GLint>(draw.pixelRect.w), target.height() - y);
    // If the scratch picture cannot be sized, sceneTarget has also chosen `target`, so the scene
    // stays visible, without its effect.
    if (w <= 0 || h <= 0 || !scratch_.resize(target.width(), target.height())) return;
    // Only the part in sight is worked on; the effect keeps the whole viewport's shape (its vignette, its grain).
    const glm::vec4 viewport(x, y, w, h);
    const glm::vec4 shown = draw.shownRect ? GlLayerArea::overlap(viewport, *draw.shownRect) : viewport;
    if (GlLayerArea::empty(shown)) return;
    const auto sx = static_cast<GLint>(shown.x), sy = static_cast<GLint>(shown.y);
    const auto sw = static_cast<GLint>(shown.z), sh = static_cast<GLint>(shown.w);

    // The scissor clips blits as well, so one left on would cut the copy short.
    glDisable(GL_SCISSOR_TEST);
    // OpenGL leaves reading a texture undefined while drawing into it, so a scene drawn straight
    // into `target` is copied out first.
    if (&drawn != &scratch_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.framebuffer());
        glBlitFramebuffer(sx, sy, sx + sw, sy + sh, sx, sy, sx + sw, sy + sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    History* history = nullptr;
    if (fx.motionBlur) {
        History& kept = histories_[draw.camera];
        // A first use, a new viewport size or a camera that is gone starts an empty history. With
        // `filled` false this frame is drawn without blur and only recorded.
        if (!kept.picture || kept.picture->width() != w || kept.picture->height() != h || !kept.owner)
            kept = {std::make_unique<GlTarget>(false), frame, false, draw.camera};
        if (kept.picture->resize(w, h) && kept.filled) history = &kept;
        // Stamped even when there is nothing to blend yet, or forgetUnused would drop the history
        // before its second frame.
        kept.frame = frame;
    }

    target.bind();
    glViewport(x, y, w, h);
    glScissor(sx, sy, sw, sh);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // BlurBit follows `history`, not the camera's wish, so the blur program never runs without an
    // earlier picture.
    GlProgram& program = *programs_[(fx.nightVision ? NightVisionBit : 0u) | (history ? BlurBit : 0u)];
    program.use();
    if (fx.nightVision) {
        program.set("uTint", glm::vec3(fx.nightVisionTint));
        program.set("uGrain", fx.grain);
        program.set("uBrightness", fx.brightness);
        program.set("uVignette", fx.vignette);
        program.set("uTime", static_cast<float>(realTime));
        program.set("uPixels", glm::vec2(static_cast<float>(w), static_cast<float>(h)));
    }
    if (history) program.set("uBlurAmount", fx.blurAmount);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch_.texture());
    glBindSampler(0, sampler_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, history ? history->picture->texture() : scratch_.texture());
    glBindSampler(1, sampler_);
    glBindVertexArray(cover_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);

    if (fx.motionBlur) {
        // Taken from `target` after the effect, so the next frame mixes with a picture that
        // already holds older trails.
        History& kept = histories_[draw.camera];
        if (kept.picture->ready()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.picture->framebuffer());
            // The history is only as big as the viewport, so its origin is taken off: with x =
            // 640, column 700 of the target lands in column 60.
            glBlitFramebuffer(sx, sy, sx + sw, sy + sh, sx - x, sy - y, sx - x + sw, sy - y + sh, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            kept.filled = true;
        }
    }
    target.bind();
}

void GlEffects::composite(const GlTarget& layer, const GlTarget& onto, const glm::vec4& area) {
    onto.bind();
    glViewport(0, 0, onto.width(), onto.height());
    glScissor(static_cast<GLint>(area.x), static_cast<GLint>(area.y), static_cast<GLsizei>(area.z),
              static_cast<GLsizei>(area.w));
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colours come multiplied by coverage, so they are added as they are: 0.2 at alpha 0.5 over
    // 0.6 gives 0.2 + 0.6 * 0.5 = 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    programs_[0]->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer.texture());
    glBindSampler(0, sampler_);
    glBindVertexArray(cover_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void GlEffects::forgetUnused(std::uint64_t frame) {
    // A history stamped in frame 10 survives the call for frame 11 and goes in the one for 12.
    // Adding on the left avoids the unsigned wrap that `frame - 1` would have at 0.
    std::erase_if(histories_, [frame](const auto& entry) { return entry.second.frame + 1 < frame; });
}

} // namespace vellorin

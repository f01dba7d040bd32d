#include "app/gl/GlShaders.h"

namespace vellorin::shaders {

const std::string_view meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uTiling;
uniform float uFogStart;
uniform float uFogEnd;
out vec3 vNormal;
out vec2 vUv;
out vec3 vLight;
#ifdef FOG
out float vClear;
#endif
// What is linear across a triangle is worked out here, once a corner rather than once a pixel: the texture's
// tiling, the point in the shadow picture (the sun's projection is orthographic, so w stays 1) and the share
// of the surface's own colour the fog leaves (the ground's cells are small beside the fog's depth, so the
// bend where the fog starts or ends is not lost between two corners).
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef FOG
    vClear = clamp((uFogEnd - length(world.xyz - uCameraPosition)) / (uFogEnd - uFogStart), 0.0, 1.0);
#endif
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTiling;
    vLight = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// Built per kind of surface: TEXTURED, UNLIT, SHADOWS (the first light's shadow map is read) and FOG, and per
// number of LIGHTS, so no pixel pays for what its surface does not use and the lights' loop is unrolled.
const std::string_view meshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vLight;
#ifdef FOG
in float vClear;
#endif
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 fragColor;

#ifdef SHADOWS
// Share of the first light that reaches this point: one filtered tap of the shadow map, which blends the
// 2 x 2 texels around it. Taken everywhere, with no branch: beside the map its border (depth 1) leaves the
// point lit, and so does lying beyond the light's far plane.
float sunlit(float facing) {
    float bias = mix(0.0025, 0.0006, min(facing, 1.0));
    float shade = texture(uShadowMap, vec3(vLight.xy, min(vLight.z - bias, 1.0)));
    return max(shade, step(1.0, vLight.z));
}
#endif

void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
    fragColor = base;
#else
    vec3 normal = normalize(vNormal); // back faces are culled, so the normal needs no turning
    vec3 light = uAmbient;
    for (int i = 0; i < LIGHTS; ++i) {
        float facing = max(dot(normal, -uLightDirection[i]), 0.0);
#ifdef SHADOWS
        if (i == 0) facing *= sunlit(facing);
#endif
        light += uLightColor[i] * facing;
    }
    vec3 color = base.rgb * light + uEmission;
#ifdef FOG
    color = mix(uFogColor, color, vClear);
#endif
    fragColor = vec4(color, base.a);
#endif
}
)";

const std::string_view depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const std::string_view depthFragment = R"(#version 330 core
void main() {}
)";

const std::string_view coverVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The polygon round the circle, its corners standing out so far that its edges touch the circle from outside.
// Beside it: for each of its edges, the two triangles from that edge to a far one outside the viewport, at the near
// plane. The disc: the polygon cut into triangles between its own corners, none reaching the centre: first each
// corner with its two neighbours for every other corner, then the same over the corners left, and so on. A
// software rasterizer shades the pixel blocks along every edge once for each triangle beside it, and a fan from
// the centre has a long edge for each corner; these edges inside are half as long in all.
const std::string_view discVertex = R"(#version 330 core
uniform vec4 uViewport;
uniform vec3 uDisc;
uniform bool uBeside;
uniform int uSegments; // a power of two
out vec2 vUv;
const float pi = 3.14159265;

// Triangle t of the disc lies at level l (1, 2, 4... corners apart), among the segments / (2 l) of that level.
int cornerInDisc(int vertex) {
    int triangle = vertex / 3;
    int apart = 1, first = 0, count = uSegments / 2;
    while (count > 1 && triangle >= first + count) {
        first += count;
        apart *= 2;
        count /= 2;
    }
    return (triangle - first) * 2 * apart + (vertex - triangle * 3) * apart;
}

void main() {
    // Which corner of the polygon and how far out: the circle's polygon (1) or far away (2).
    const int ringSide[6] = int[6](0, 0, 1, 1, 0, 1);
    const int ringReach[6] = int[6](1, 2, 1, 1, 2, 2);
    int corner = cornerInDisc(gl_VertexID), reach = 1;
    if (uBeside) {
        int segment = gl_VertexID / 6, at = gl_VertexID - segment * 6;
        corner = segment + ringSide[at];
        reach = ringReach[at];
    }
    vec2 centre = uDisc.xy;
    vec2 farCorner = max(abs(uViewport.xy - centre), abs(uViewport.xy + uViewport.zw - centre));
    float distance = reach == 1 ? uDisc.z : length(farCorner) + uDisc.z + 1.0;
    float radius = distance / cos(pi / float(uSegments));
    float angle = 2.0 * pi * float(corner) / float(uSegments);
    vec2 uv = (centre + radius * vec2(cos(angle), sin(angle)) - uViewport.xy) / uViewport.zw;
    vUv = uv;
    gl_Position = vec4(uv * 2.0 - 1.0, uBeside ? -1.0 : 0.0, 1.0);
}
)";

// The sky sits on the far plane, so drawn after the opaque meshes it only fills what they left.
const std::string_view skyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const std::string_view skyFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec2 ndc = vUv * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, sqrt(clamp(up, 0.0, 1.0)))
                           : uHorizon * (1.0 - 0.25 * clamp(-up * 4.0, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

// Built with NIGHT_VISION, BLUR, both or neither (a plain copy, which lays the on-demand layer over the frame).
const std::string_view effectFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage; // at the target's own pixel positions
uniform vec3 uTint;
uniform float uGrain;
uniform float uBrightness;
uniform float uVignette;
uniform float uTime;
uniform vec2 uPixels;
uniform sampler2D uHistory;
uniform float uBlurAmount;
out vec4 fragColor;

// Noise from a few multiplies and adds (no sine, which a software rasterizer works out the long way), moved about
// the picture each frame.
float grainAt(vec2 pixel) {
    vec2 seed = pixel + vec2(113.0, 71.0) * fract(uTime * 7.13);
    vec3 p = fract(seed.xyx * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

void main() {
    vec4 color = texelFetch(uImage, ivec2(gl_FragCoord.xy), 0);
#ifdef NIGHT_VISION
    float level = dot(color.rgb, vec3(0.299, 0.587, 0.114)) * uBrightness;
    level += (grainAt(floor(vUv * uPixels)) - 0.5) * uGrain;
    float edge = length(vUv - 0.5) * 1.41421;
    level *= 1.0 - uVignette * smoothstep(0.35, 1.0, edge);
    color.rgb = clamp(uTint * level, 0.0, 1.0);
#endif
#ifdef BLUR
    color = mix(color, texture(uHistory, vUv), uBlurAmount);
#endif
    fragColor = color;
}
)";

const std::string_view uiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Built three ways: PLAIN colour, TEXTURED (texture times colour), or else text from a distance-field atlas.
const std::string_view uiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if defined(PLAIN)
    fragColor = vColor;
#elif defined(TEXTURED)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    float distance = texture(uTexture, vUv).r;
    float soft = max(fwidth(distance) * 0.7, 1.0 / 255.0);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - soft, 0.5 + soft, distance));
#endif
}
)";

} // namespace vellorin::shaders

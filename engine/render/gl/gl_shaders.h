#pragma once
// GLSL sources of the renderer's programs. They are written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00, so that a mobile port only swaps the version line.
#include <string>

namespace engine::gl {

// The version line (and precisions for ES) that starts every shader.
std::string ShaderPrelude(bool es);

// The scene program: every drawing shader of the catalogue is this source with defines
// (LIT, CUTOUT, ADDITIVE, MIRROR, CUBE, PLANAR, TERRAIN).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

inline constexpr int kMaxPointLights = 16;
inline constexpr int kMaxProjectors = 4;

}  // namespace engine::gl

#pragma once
// The benchmarks' city block: 2,000 static boxes in 8 materials between 12 m streets
// (40 × 50 plots of 8 m) on an asphalt ground, a sun with shadows, fog, and the main camera
// at street level looking down a street between two blocks.
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"

namespace kbbench {

inline constexpr int kBoxes = 2000;
inline constexpr int kMaterials = 8;

struct CityBlock {
  engine::Camera* camera = nullptr;
  engine::MeshRenderer* ground = nullptr;
};

CityBlock BuildCityBlock(engine::Engine& engine);

// A hidden window without vsync on SDL's offscreen driver (Mesa's software OpenGL when no
// display is attached), or null with the reason in `why`.
engine::Window* OpenHiddenWindow(engine::Engine& engine, std::string& why);

}  // namespace kbbench

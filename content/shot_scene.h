#pragma once
// The sun and the camera of the offscreen screenshot tools (kerbside-shot, kerbside-bus-shot
// and the showcase street) as scene-file objects, so the tools share one light and one lens,
// and the hidden window they draw in.
#include <iostream>
#include <string>

#include "engine/assets/json.h"
#include "engine/core/math.h"
#include "engine/render/rendering.h"
#include "engine/render/window.h"

namespace content {

struct ShotSun {
  engine::Vec3 rotation{42, -40, 0};
  engine::Color color{1.0f, 0.96f, 0.86f, 1};
  float intensity = 1.1f;
  engine::Color ambient{0.52f, 0.58f, 0.68f, 1};
  bool fog = false;
  engine::Color fogColor{0.78f, 0.85f, 0.92f, 1};
  float fogDensity = 0;
  std::string skybox;
};

struct ShotCamera {
  engine::Vec3 position{0, 2, -10};
  engine::Vec3 rotation{0, 0, 0};
  float fieldOfView = 60;
  float nearClip = 0.1f;
  float farClip = 600;
};

inline engine::Json ShotColor(const engine::Color& c) {
  return {c.r, c.g, c.b, c.a};
}
inline engine::Json ShotVec(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}

// "Sun": a shadow-casting directional light with the scene's render settings.
inline engine::Json ShotSunObject(const ShotSun& s) {
  engine::Json settings = {{"type", "SceneRenderSettings"},
                           {"ambientLight", ShotColor(s.ambient)},
                           {"skybox", s.skybox}};
  if (s.fog) {
    settings["fog"] = true;
    settings["fogColor"] = ShotColor(s.fogColor);
    settings["fogDensity"] = s.fogDensity;
  }
  return {{"name", "Sun"},
          {"rotation", ShotVec(s.rotation)},
          {"components",
           {{{"type", "Light"},
             {"lightType", "Directional"},
             {"color", ShotColor(s.color)},
             {"intensity", s.intensity},
             {"shadows", true}},
            settings}}};
}

// "Main Camera", tagged so, clearing to the sky.
inline engine::Json ShotCameraObject(const ShotCamera& c) {
  return {{"name", "Main Camera"},
          {"tag", "MainCamera"},
          {"position", ShotVec(c.position)},
          {"rotation", ShotVec(c.rotation)},
          {"components",
           {{{"type", "Camera"},
             {"fieldOfView", c.fieldOfView},
             {"nearClipPlane", c.nearClip},
             {"farClipPlane", c.farClip},
             {"clearFlags", "Skybox"}}}}};
}

// A hidden 1280x720 window for the engine; null, with the reason on stderr after the tool's
// name, when there is no OpenGL to be had.
inline engine::Window* OpenShotWindow(engine::Engine& engine, const std::string& tool) {
  engine::WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.hidden = true;
  options.vsync = false;
  std::string why;
  engine::Window* window = engine::AddWindow(engine, options, why);
  if (!window) std::cerr << tool << ": no OpenGL window: " << why << "\n";
  return window;
}

}  // namespace content

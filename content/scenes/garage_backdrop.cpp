#include "content/scenes/garage_backdrop.h"

#include <string>
#include <vector>

#include "content/scenes/garage_kit.h"

namespace content::scenes {
namespace {

using garage::C;
using garage::GarageKit;
using garage::Json;
using garage::MeshBuilder;
using garage::Surface;
using garage::V;
using garage::Vec3;

struct Pose {
  Vec3 position;
  Vec3 rotation;  // Euler degrees
};

// The poses the menu glides its camera between. Positions stay outside the circle swept by
// the longest display bus (an articulated one reaches about 14 m from the turntable's axis).
constexpr Pose kScenePose{{-8.8f, 1.15f, 13.2f}, {1.5f, 146, 0}};
constexpr Pose kGaragePose{{-11.2f, 3.9f, 16.2f}, {9, 137, 0}};
constexpr Pose kNormalPose{{-11.5f, 4.6f, 16.5f}, {11, 134, 0}};
constexpr float kFieldOfView = 36;

// The disc: a little wider than the wheels of a 12 m bus reach (3.6 m from its middle).
constexpr float kTableRadius = 3.8f, kTableTop = 0.25f;
constexpr float kPlateRadius = kTableRadius - 0.03f;

Json Placed(const std::string& name, const Pose& pose) {
  return {{"name", name}, {"position", V(pose.position)}, {"rotation", V(pose.rotation)}};
}

Json Camera() {
  Json o = Placed("Main Camera", kScenePose);
  o["tag"] = "MainCamera";
  o["components"] = {{{"type", "Camera"},
                      {"fieldOfView", kFieldOfView},
                      {"nearClipPlane", 0.1},
                      {"farClipPlane", 200},
                      {"clearFlags", "Skybox"}},
                     {{"type", "AudioListener"}}};
  return o;
}

// Warm daylight from high up behind the cameras, as if through roof lights (the hall's walls
// and roof cast no shadow), with the hall's warm ambient and a faint haze. The hall is
// closed, so the day sky is only the camera's clear behind it.
Json Sun() {
  return {{"name", "Sun"},
          {"rotation", {66, 128, 0}},
          {"components",
           {{{"type", "Light"},
             {"lightType", "Directional"},
             {"color", C({1.0f, 0.93f, 0.8f, 1})},
             {"intensity", 0.62},
             {"shadows", true}},
            {{"type", "SceneRenderSettings"},
             {"ambientLight", C({0.47f, 0.45f, 0.43f, 1})},
             {"fog", true},
             {"fogColor", C({0.6f, 0.57f, 0.52f, 1})},
             {"fogDensity", 0.011},
             {"skybox", "Skyboxes/sky_day/sky_day"}}}}};
}

Json PointLight(const std::string& name, const Vec3& at, float intensity, float range) {
  return {{"name", name},
          {"position", V(at)},
          {"components",
           {{{"type", "Light"},
             {"lightType", "Point"},
             {"color", C({1.0f, 0.86f, 0.66f, 1})},
             {"intensity", garage::R(intensity)},
             {"range", garage::R(range)}}}}};
}

// Four of the pendant lamps light the hall; a wide spot above and in front of the turntable
// is the key light on the bus's face.
Json Lamps() {
  Json o = {{"name", "Lamps"}, {"children", Json::array()}};
  int i = 0;
  for (const float z : {-5.0f, 2.0f})
    for (const float x : {-7.0f, 7.0f})
      o["children"].push_back(PointLight("Lamp" + std::to_string(i++), {x, 6.3f, z}, 0.55f, 15));
  Json spot = {{"name", "TurntableSpot"},
               {"position", V({-3.5f, 8.2f, 7.5f})},
               {"rotation", {40, 155, 0}},
               {"components",
                {{{"type", "Light"},
                  {"lightType", "Spot"},
                  {"color", C({1.0f, 0.92f, 0.8f, 1})},
                  {"intensity", 0.95},
                  {"range", 20},
                  {"spotAngle", 75}}}}};
  o["children"].push_back(std::move(spot));
  return o;
}

// A low disc, dark with a light ring (in its top texture) and a steel rim; it turns, so it
// is not static. The spawn spot is on its top, heading +z.
Json Turntable(GarageKit& kit) {
  const Surface rim = kit.Paint("turntable_rim", {0.55f, 0.57f, 0.6f, 1}, 0.5f);
  const Surface top = kit.Textured("turntable_top", garage::kTurntableTexture, {1, 1, 1, 1},
                                   2 * kPlateRadius, 0.35f);
  MeshBuilder b;
  // The rim leans in a little towards the top, which is the textured plate.
  b.Frustum(rim, {0, 0, 0}, kTableRadius, kPlateRadius, kTableTop, 48, false);
  std::vector<Vec3> disc;
  for (const engine::Vec2& p : pieces::RegularPolygon(0, 0, kPlateRadius, 48))
    disc.push_back({p.x, kTableTop, p.y});
  b.Polygon(top, disc, {0, 1, 0});
  Json o = {{"name", "Turntable"}};
  o["components"] = kit.Mesh("turntable", b, false, true);
  o["components"].push_back({{"type", "Turntable"}, {"degreesPerSecond", 12}});
  o["children"] = {{{"name", "vehicle_spawn_pos"}, {"position", V({0, kTableTop, 0})}}};
  return o;
}

// The depot's name board, hanging by two rods from the truss behind the turntable. Its
// origin is the hanging point, so the swing pivots there; the board faces +z, towards the
// cameras, and its lettered face is a quad of the sign texture.
Json HangingSign(GarageKit& kit) {
  constexpr float kWidth = 4.8f, kHeight = 1.2f, kRod = 1.3f;
  // A heavy board: a swing of 8 degrees either side rather than the default 25.
  constexpr float kSwing = 16;
  const Surface board = kit.Paint("sign_board", {0.12f, 0.3f, 0.23f, 1}, 0.3f);
  const Surface metal = kit.Paint("sign_rods", {0.16f, 0.18f, 0.21f, 1}, 0.4f);
  MeshBuilder b;
  for (const float x : {-kWidth * 0.38f, kWidth * 0.38f}) {
    b.Box(metal, {x - 0.025f, -kRod - 0.05f, -0.025f}, {x + 0.025f, 0, 0.025f});
    b.Box(metal, {x - 0.09f, -0.04f, -0.09f}, {x + 0.09f, 0, 0.09f});
  }
  b.BevelBox(board, {-kWidth / 2, -kRod - kHeight, -0.05f}, {kWidth / 2, -kRod, 0.05f}, 0.03f);
  kit.Textured("sign_face", garage::kSignTexture, {1, 1, 1, 1}, 1, 0.2f);
  Json face = {{"name", "Face"},
               {"position", V({0, -kRod - kHeight / 2, 0.052f})},
               {"rotation", {0, 180, 0}},
               {"scale", V({kWidth - 0.08f, kHeight - 0.08f, 1})},
               {"components",
                {{{"type", "MeshFilter"}, {"mesh", "builtin:quad"}},
                 {{"type", "MeshRenderer"},
                  {"materials", {"Materials/Garage/sign_face"}},
                  {"castShadows", false}}}}};
  Json o = {{"name", "HangingSign"}, {"position", V({4.0f, 8.4f, -12})}};
  o["components"] = kit.Mesh("hanging_sign", b, false, true);
  o["components"].push_back({{"type", "Hanging"}, {"hang", true}, {"hang_angle", kSwing}});
  o["children"] = {std::move(face)};
  return o;
}

}  // namespace

std::vector<engine::Json> GarageBackdrop(ContentWriter& out) {
  garage::WriteGarageTextures(out);
  GarageKit kit(out);
  std::vector<Json> objects;
  objects.push_back(Camera());
  objects.push_back(Placed("Normal_Cam_Point", kNormalPose));
  objects.push_back(Placed("Garage_Cam_Point", kGaragePose));
  objects.push_back(Sun());
  objects.push_back(Lamps());
  objects.push_back(Turntable(kit));
  objects.push_back(HangingSign(kit));
  objects.push_back(garage::Hall(kit));
  return objects;
}

}  // namespace content::scenes

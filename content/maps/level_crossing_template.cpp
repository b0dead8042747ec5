#include "content/maps/level_crossing_template.h"

#include <cmath>
#include <vector>

#include "content/maps/json_objects.h"
#include "content/maps/map_materials.h"
#include "game/names/layers.h"

namespace content::maps {
namespace {

using city::Vec3;

constexpr float kArmHeight = 1.0f;    // the arm's pivot above the ground
constexpr float kStripe = 0.6f;       // red and white stripes of the arm
constexpr float kLampHeight = 2.5f;   // the flashing lamps on their mast
constexpr float kMastOffset = -0.6f;  // the mast stands beside the post, away from the road
// The train's collider, above its rails: clear of the ground and the kerbs it passes over
// (its layer meets the ground's), low enough to catch a bus standing on the track.
constexpr float kTrainFloor = 0.6f, kTrainTop = 4.0f;

// A barrier arm at its pivot, turned up by its start angle about its local z; it extends
// along local +x across the lanes it closes.
Json Barrier(const std::string& name, const city::Barrier& b, const Vec3& origin,
             float origin_yaw) {
  const Vec3 pivot = b.pivot.pos + Vec3{0, kArmHeight, 0};
  Json o = {{"name", name},
            {"position", V3(LocalPoint(pivot, origin, origin_yaw))},
            {"rotation", Json::array({0, Num(b.pivot.yaw - origin_yaw), Num(b.up_angle)})}};
  const int stripes = std::max(1, static_cast<int>(std::ceil(b.arm_length / kStripe)));
  const float length = b.arm_length / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i)
    AddChild(o, VisualBox("Arm" + std::to_string(i), {length * (i + 0.5f), 0, 0},
                          {length, 0.1f, 0.08f}, i % 2 ? kBarrierWhite : kBarrier, false));
  // The hub and the counterweight on the short side.
  AddChild(o, VisualBox("Hub", {0, 0, 0}, {0.22f, 0.22f, 0.2f}, kPole, false));
  AddChild(o, VisualBox("Counterweight", {-0.4f, 0, 0}, {0.5f, 0.18f, 0.14f}, kPole, false));
  return o;
}

// One red lamp of the mast, dark until the crossing flashes it.
Json Lamp(const std::string& name, float x) {
  Json o = VisualBox(name, {x, kLampHeight, 0.07f}, {0.24f, 0.24f, 0.04f}, kLampRedOff, false);
  AddComponent(o, {{"type", "VehicleLight"}, {"matOn", kLampRed}, {"matOff", kLampRedOff}});
  return o;
}

// The barrier's drive cabinet under the pivot and, beside it, the mast with the two red
// lamps facing the arriving traffic and a St Andrew's cross on top.
Json Post(const std::string& name, const city::Barrier& b, const Vec3& origin, float origin_yaw) {
  Json o = Placed(name, LocalPoint(b.pivot.pos, origin, origin_yaw), b.pivot.yaw - origin_yaw);
  AddChild(o, VisualBox("Cabinet", {0, 0.45f, 0}, {0.36f, 0.9f, 0.36f}, kPole, true));
  Json mast = Placed("Mast", {kMastOffset, 0, 0});
  AddChild(mast, VisualBox("Pole", {0, 1.6f, 0}, {0.1f, 3.2f, 0.1f}, kPole, true));
  AddChild(mast, VisualBox("Board", {0, kLampHeight, 0.03f}, {0.95f, 0.36f, 0.04f}, kPole, true));
  AddChild(mast, Lamp("LampL", -0.28f));
  AddChild(mast, Lamp("LampR", 0.28f));
  for (const float a : {35.0f, -35.0f}) {
    Json bar = VisualBox(a > 0 ? "Cross0" : "Cross1", {0, 3.05f, a > 0 ? 0.06f : 0.08f},
                         {1.0f, 0.14f, 0.02f}, kBarrierWhite, true);
    bar["rotation"] = Json::array({0, 0, a});
    AddChild(mast, std::move(bar));
  }
  AddChild(o, std::move(mast));
  return o;
}

// A box of the train in the train's own frame: x across, y along the travel (the front at
// +y), z downwards (the train's up axis runs along the track).
Json TrainBox(const std::string& name, float across, float from, float to, float low, float high,
              const char* material) {
  Json o = VisualBox(name, {0, (from + to) * 0.5f, -(low + high) * 0.5f},
                     {across, to - from, high - low}, material, false);
  o["layer"] = game::layers::kTrains;
  return o;
}

// One car from `from` to `to` along the train: running gear, body, a white band, windows
// and roof; the locomotive adds its cab, nose and roof gear.
void AddCar(Json& train, const std::string& name, float from, float to, bool locomotive) {
  const char* paint = locomotive ? kTrain : kTrainCarriage;
  AddChild(train,
           TrainBox(name + "Frame", 2.5f, from + 0.5f, to - 0.5f, 0.75f, 1.05f, kTrainUnder));
  AddChild(train,
           TrainBox(name + "Bogie0", 2.3f, from + 1.4f, from + 4.2f, 0.2f, 0.8f, kTrainUnder));
  AddChild(train, TrainBox(name + "Bogie1", 2.3f, to - 4.2f, to - 1.4f, 0.2f, 0.8f, kTrainUnder));
  AddChild(train, TrainBox(name + "Body", 2.9f, from, to, 1.05f, 3.55f, paint));
  AddChild(train, TrainBox(name + "Band", 2.94f, from, to, 1.5f, 1.7f, kBarrierWhite));
  AddChild(train, TrainBox(name + "Roof", 2.6f, from + 0.2f, to - 0.2f, 3.55f, 3.85f, kTrainRoof));
  if (!locomotive) {
    AddChild(train,
             TrainBox(name + "Windows", 2.96f, from + 0.9f, to - 0.9f, 2.3f, 2.95f, kTrainWindow));
    return;
  }
  AddChild(train, TrainBox(name + "Nose", 2.9f, to, to + 0.06f, 1.05f, 2.3f, kTrainNose));
  AddChild(train, TrainBox(name + "Windscreen", 2.4f, to, to + 0.07f, 2.45f, 3.25f, kTrainWindow));
  AddChild(train,
           TrainBox(name + "CabWindows", 2.96f, to - 2.4f, to - 0.6f, 2.3f, 3.0f, kTrainWindow));
  AddChild(train,
           TrainBox(name + "RoofGear", 1.2f, from + 3.0f, from + 8.0f, 3.85f, 4.2f, kTrainUnder));
}

// The train: one rigid body on the trains' layer, a locomotive and two carriages, free of
// gravity and turning; the crossing pushes it along its up axis. Euler (90, yaw, 0) turns
// its up axis onto the direction of travel, and its local -z up.
Json Train(const std::string& name, const city::LevelCrossing& lc) {
  const float half = lc.train_length * 0.5f;
  Json t = {{"name", name},
            {"tag", "train"},
            {"layer", game::layers::kTrains},
            {"position", V3(lc.train.pos)},
            {"rotation", Json::array({90, Num(lc.train.yaw), 0})}};
  constexpr int kFreezeRotationAndHeight = 112 | 4;
  t["components"] =
      Json::array({{{"type", "RigidBody"},
                    {"mass", 40000},
                    {"useGravity", false},
                    {"isKinematic", false},
                    {"drag", 0},
                    {"angularDrag", 0},
                    {"constraints", kFreezeRotationAndHeight}},
                   BoxCollider({0, 0, -(kTrainFloor + kTrainTop) * 0.5f},
                               {3.0f, lc.train_length, kTrainTop - kTrainFloor}, false)});
  // Locomotive 16 m, then two carriages of the rest, 1 m apart with gangways between.
  constexpr float kLocomotive = 16.0f, kGap = 1.0f;
  const float carriage = (lc.train_length - kLocomotive - 2 * kGap) * 0.5f;
  const float loco_from = half - kLocomotive;
  AddCar(t, "Locomotive", loco_from, half, true);
  float to = loco_from - kGap;
  for (int c = 0; c < 2; ++c) {
    AddChild(t,
             TrainBox("Gangway" + std::to_string(c), 1.6f, to, to + kGap, 1.2f, 3.3f, kTrainUnder));
    AddCar(t, "Carriage" + std::to_string(c), to - carriage, to, false);
    to -= carriage + kGap;
  }
  return t;
}

}  // namespace

std::string LevelCrossingName(size_t crossing) {
  return "CaleFerata" + std::to_string(crossing);
}
std::string TrainName(size_t crossing) {
  return "Train" + std::to_string(crossing);
}

Json LevelCrossings(const city::MapData& map) {
  const std::string group_path = kLevelCrossingsGroup;
  Json group = {{"name", group_path}, {"children", Json::array()}};
  for (size_t i = 0; i < map.level_crossings.size(); ++i) {
    const city::LevelCrossing& lc = map.level_crossings[i];
    const std::string name = LevelCrossingName(i);
    const std::string path = group_path + "/" + name;
    const Vec3 o0 = lc.track_trigger.centre;
    const float oy = lc.track_trigger.yaw;
    Json o = Placed(name, o0, oy);
    AddChild(o, Barrier("bariera0", lc.bariera0, o0, oy));
    AddChild(o, Barrier("bariera1", lc.bariera1, o0, oy));
    AddChild(o, Post("Post0", lc.bariera0, o0, oy));
    AddChild(o, Post("Post1", lc.bariera1, o0, oy));
    AddChild(o, TriggerObject("dont_cross0", city::kTagRailGo, lc.dont_cross0.box, o0, oy));
    AddChild(o, TriggerObject("dont_cross1", city::kTagRailGo, lc.dont_cross1.box, o0, oy));
    for (size_t s = 0; s < lc.start_triggers.size(); ++s)
      AddChild(o, TriggerObject("Start" + std::to_string(s), city::kTagRailStart,
                                lc.start_triggers[s].box, o0, oy));
    Json lamps0 = Json::array(), lamps1 = Json::array();
    for (const char* post : {"/Post0", "/Post1"}) {
      lamps0.push_back(Ref(path + post + "/Mast/LampL"));
      lamps1.push_back(Ref(path + post + "/Mast/LampR"));
    }
    o["components"] = Json::array({BoxCollider(Vec3{0.0f}, lc.track_trigger.half * 2.0f, true),
                                   {{"type", "CaleFerata"},
                                    {"dont_cross0", Ref(path + "/dont_cross0")},
                                    {"dont_cross1", Ref(path + "/dont_cross1")},
                                    {"bariera0", Ref(path + "/bariera0")},
                                    {"bariera1", Ref(path + "/bariera1")},
                                    {"train", Ref(group_path + "/" + TrainName(i))}},
                                   {{"type", "CrossingFlasher"},
                                    {"lamps0", std::move(lamps0)},
                                    {"lamps1", std::move(lamps1)}}});
    group["children"].push_back(std::move(o));
    group["children"].push_back(Train(TrainName(i), lc));
  }
  return group;
}

}  // namespace content::maps

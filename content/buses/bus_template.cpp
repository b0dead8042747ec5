#include "content/buses/bus_template.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/buses/bus_meshes.h"
#include "content/buses/seated_figure.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "game/names/layers.h"

namespace content::buses {
namespace {

enum class Mode { Driven, Garage, Remote };

// Wheel positions across the axle: steered front wheels, twin rear tyres drawn as one.
constexpr float kFrontTrack = 1.05f, kRearTrack = 1.0f;
// The suspension mount sits so that, settled on its springs, the bus's origin is on the road.
constexpr float kMountHeight = 0.69f;
constexpr float kTravel = 0.25f;
// The driver sits on the left, the doors open to the kerb on the right (+x).
constexpr float kDriverX = -0.62f;

struct Sections {
  Section front;
  std::optional<Section> rear;
  float rearOffset = 0;  // z of the rear section's origin in the front section's frame
};

Sections SectionsOf(const BusSpec& bus, const BusLayout& l) {
  Sections s;
  s.front.front = l.front;
  s.front.rear = l.rear;
  s.front.axles = {l.frontAxle, l.rearAxle};
  s.front.doors = l.doors;
  s.front.tail = !bus.articulated();
  if (bus.articulated()) {
    Section r;
    r.front = kRearLength / 2;
    r.rear = -kRearLength / 2;
    r.axles = {kRearAxle};
    r.doors = {kRearLength / 2 - 1.4f};
    r.cab = false;
    r.name = "rear";
    s.rear = r;
    s.rearOffset = l.rear - kHingeGap - kRearLength / 2;
  }
  return s;
}

Json V(const Vec3& v) {
  return pieces::Vec(v);
}

std::vector<Json> Plus(std::vector<Json> a, const std::vector<Json>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Euler angles (pitch, yaw) that turn +z from one point towards another.
Vec3 LookAt(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
  return {pitch, yaw, 0};
}

// A particle system's data from one of the engine's presets, through its reflection table.
Json Particles(BusKit& kit, void (*preset)(engine::ParticleSystem&), const std::string& material,
               bool playOnAwake) {
  engine::Engine scratch;
  engine::Object& o = scratch.CreateObject("Particles");
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  preset(ps);
  ps.playOnAwake = playOnAwake;
  engine::ErrorList errors;
  Json data = engine::WriteTemplate(o, errors);
  for (const std::string& e : errors.errors()) kit.ctx().out.AddError("buses: particles: " + e);
  Json c = data["components"][0];
  c["materials"] = {kit.MaterialPath(material)};
  return c;
}

struct LampPlace {
  const char* name;
  const char* kind;
  float x, y;  // x as a share of the half width from the side, y up
  bool front;
};

// Where the lamps sit on the two ends (x measured in from each side).
constexpr LampPlace kLamps[] = {
    {"HeadL", "head", -0.3f, 0.78f, true},    {"HeadR", "head", 0.3f, 0.78f, true},
    {"HighL", "high", -0.62f, 0.78f, true},   {"HighR", "high", 0.62f, 0.78f, true},
    {"IndFL", "ind", -0.1f, 0.78f, true},     {"IndFR", "ind", 0.1f, 0.78f, true},
    {"BrakeL", "brake", -0.12f, 1.0f, false}, {"BrakeR", "brake", 0.12f, 1.0f, false},
    {"IndRL", "ind", -0.12f, 1.3f, false},    {"IndRR", "ind", 0.12f, 1.3f, false},
    {"RevL", "rev", -0.36f, 0.72f, false},    {"RevR", "rev", 0.36f, 0.72f, false},
};

std::string LampMaterial(const std::string& kind, bool on) {
  const std::string base = kind == "high" ? "head" : kind;
  return "lamp_" + base + (on ? "_on" : "_off");
}

// Where a section's mass sits: over its rear axle's side of the wheelbase like a rear-engined
// bus; a trailer section's over its axle.
Vec3 CentreOfMass(const BusSpec& bus, const Section& s, bool driven) {
  const float wheelbase = s.axles.front() - s.axles.back();
  const float y = bus.kind == BusKind::DoubleDecker ? 1.3f
                  : bus.kind == BusKind::Coach      ? 1.15f
                                                    : 1.0f;
  const float z = driven ? s.axles.back() + 0.39f * wheelbase : s.axles.back() + 0.5f;
  return {0, y, z};
}

class Builder {
 public:
  Builder(BusKit& kit, const BusSpec& bus, Mode mode)
      : kit_(kit), bus_(bus), l_(LayoutOf(bus)), s_(SectionsOf(bus, l_)), mode_(mode) {}

  Json Build();

 private:
  std::string FrontPath(const std::string& p) const {
    return bus_.articulated() ? "Front/" + p : p;
  }
  std::string TailPath(const std::string& p) const { return bus_.articulated() ? "Rear/" + p : p; }
  float W() const { return bus_.width / 2; }

  std::vector<Json> Visuals(const Section& s, int firstDoor);
  Json Lamps(const Section& s);
  Json Doors(const Section& s, int first);
  Json Mirrors();
  Json Destination(const Section& s);
  std::vector<Json> DrivenFrontParts();
  std::vector<Json> DrivenTailParts(const Section& s);
  Json Passengers();
  Json Points();
  Json Cameras();
  Json Sounds();
  // The pool of light the headlights throw on the road, a projector that leaves the bus's own
  // layer unlit.
  Json HeadlightPool(int ownLayer) const;
  std::vector<Json> Physics(const Section& s, float mass, bool driven);
  // A replica's: the name over its roof, the headlight pool, the horn, the centre-of-mass
  // marker, and its controller with every lamp and wheel.
  std::vector<Json> RemoteParts();
  Json RemoteController();
  Json VehicleData();
  Json CarCamerasData();

  BusKit& kit_;
  const BusSpec& bus_;
  const BusLayout l_;
  const Sections s_;
  const Mode mode_;
};

Json Builder::Lamps(const Section& s) {
  Json lamps = Json::array();
  for (const LampPlace& p : kLamps) {
    if (p.front ? !s.cab : !s.tail) continue;
    const float side = p.x < 0 ? -1.0f : 1.0f;
    const float x = side * (W() - std::fabs(p.x) * W() - 0.12f);
    const float z = p.front ? s.front + 0.02f : s.rear - 0.02f;
    std::vector<Json> c = LampMesh(kit_, p.kind);
    if (mode_ != Mode::Garage)
      c.push_back({{"type", "VehicleLight"},
                   {"matOn", kit_.MaterialPath(LampMaterial(p.kind, true))},
                   {"matOff", kit_.MaterialPath(LampMaterial(p.kind, false))}});
    lamps.push_back(Obj(p.name, {x, p.y, z}, {0, p.front ? 0.0f : 180.0f, 0}, std::move(c)));
  }
  Json o = Obj("Lamps");
  o["children"] = std::move(lamps);
  return o;
}

// Each doorway has two leaves: the front one hinged at its front edge, swinging out to -90
// degrees, the rear one hinged at its rear edge, swinging out to +90.
Json Builder::Doors(const Section& s, int first) {
  Json leaves = Json::array();
  const float half = l_.doorWidth / 2, bottom = kSkirt + 0.06f, top = l_.windowTop - 0.04f;
  int n = first;
  for (const float d : s.doors)
    for (const bool frontLeaf : {true, false}) {
      std::vector<Json> c = {
          Obj("Leaf", {0, 0, 0}, {0, 0, 0}, DoorLeafMesh(kit_, half, bottom, top, frontLeaf))};
      Json leaf =
          Obj("Door" + std::to_string(n++), {W() + 0.006f, 0, d + (frontLeaf ? half : -half)});
      if (mode_ == Mode::Driven)
        leaf["components"] = {{{"type", "Door"}, {"open_degrees", frontLeaf ? -90 : 90}}};
      leaf["children"] = Json::array({c[0]});
      leaves.push_back(std::move(leaf));
    }
  Json o = Obj("Doors");
  o["children"] = std::move(leaves);
  return o;
}

Json Builder::Mirrors() {
  // City buses carry their mirrors on arms at the front corners; coaches hang them from the
  // roof like rabbit ears.
  const float y = bus_.kind == BusKind::Coach ? l_.windowTop - 0.35f : 1.6f;
  Json mirrors = Json::array();
  for (const float side : {-1.0f, 1.0f}) {
    const std::string name = side < 0 ? "MirrorL" : "MirrorR";
    std::vector<Json> glass = MirrorGlassMesh(kit_);
    if (mode_ == Mode::Driven) {
      // From the driver's seat each mirror reflects the road behind in a pass of its own
      // (the bus itself left out, as its body is hidden in that view); further back in the
      // bus they show the rear camera's picture.
      glass.push_back({{"type", "MirrorReflection"},
                       {"enabled", false},
                       {"m_TextureSize", 256},
                       {"m_clipPlaneOffset", 0.02},
                       {"m_NormalsFromMesh", true},
                       {"m_CropToSurface", true},
                       {"m_MaxDistance", 120},
                       {"m_ReflectLayers", ~(std::int32_t{1} << game::layers::kPlayerBus)}});
      glass.push_back({{"type", "Mirror"},
                       {"exterior", "Skyboxes/sky_day/sky_day_pz"},
                       {"reflection", Ref(FrontPath("Mirrors/" + name + "/Glass"))},
                       {"reflectionMaterial", kit_.MaterialPath("mirror_live")}});
    }
    // Turned in towards the driver so that the pane looks back along the flank and a little
    // down at the road: the kerb-side mirror, further away, turns more.
    Json m = Obj(name, {side * (W() + 0.2f), y, l_.front - 0.25f},
                 {6.0f, side * (side < 0 ? 16.0f : 27.0f), 0});
    m["children"] = Json::array({Obj("Housing", {0, 0, 0}, {0, 0, 0}, MirrorArmMesh(kit_)),
                                 Obj("Glass", {0, 0, 0}, {0, 0, 0}, std::move(glass))});
    mirrors.push_back(std::move(m));
  }
  Json o = Obj("Mirrors");
  o["children"] = std::move(mirrors);
  return o;
}

std::vector<Json> Builder::Visuals(const Section& s, int firstDoor) {
  std::vector<Json> children;
  children.push_back(
      Obj("Body", {0, 0, 0}, {0, 0, 0},
          Plus(BodyMesh(kit_, bus_, l_, s),
               {{{"type", "CarColor"},
                 {"carColor",
                  {R(bus_.livery.main.r), R(bus_.livery.main.g), R(bus_.livery.main.b), 1}}}})));
  Json wheels = Obj("Wheels");
  wheels["children"] = Json::array();
  for (size_t a = 0; a < s.axles.size(); ++a) {
    const bool steered = s.cab && a == 0;
    const std::string axle = steered ? "F" : (s.cab ? "R" : "T");
    for (const float side : {-1.0f, 1.0f})
      // A replica turns its right wheels round, so that each side rolls on as its wheels spin
      // backwards about their own axis.
      wheels["children"].push_back(
          Obj(axle + (side < 0 ? "L" : "R"),
              {side * (steered ? kFrontTrack : kRearTrack), kWheelRadius, s.axles[a]},
              {0, mode_ == Mode::Remote && side > 0 ? 180.0f : 0.0f, 0}, WheelMesh(kit_)));
  }
  children.push_back(std::move(wheels));
  children.push_back(Lamps(s));
  children.push_back(Doors(s, firstDoor));
  if (s.cab) children.push_back(Mirrors());
  if (s.cab) children.push_back(Destination(s));
  if (!s.cab)
    children.push_back(
        Obj("Bellows", {0, 0, s.front + kHingeGap / 2}, {0, 0, 0}, BellowsMesh(kit_, bus_)));
  return children;
}

Json Builder::Destination(const Section& s) {
  // The route on the front display, dark on its lit face. A text reads along its own +z,
  // so it is turned to face the street ahead of the bus.
  const float y = l_.windowTop + 0.05f + 0.15f;  // the middle of the display's lit face
  return Obj("Destination", {0, y, s.front + 0.02f}, {0, 180, 0},
             {{{"type", "TextMesh"},
               {"text", bus_.destination},
               {"characterSize", 0.12},
               {"fontSize", 13},
               {"color", {0.08, 0.06, 0.02, 1}},
               {"anchor", "MiddleCenter"},
               {"castShadows", false}}});
}

Json Builder::Passengers() {
  std::vector<Seat> seats = Seats(bus_, l_, s_.front);
  // Spread the kinds over the saloon in an order of the seed's choosing, the same every run.
  std::vector<std::pair<float, size_t>> order;
  for (size_t i = 0; i < seats.size(); ++i)
    order.push_back(
        {kit_.ctx().Unit("bus" + std::to_string(bus_.number), "seat" + std::to_string(i)), i});
  std::sort(order.begin(), order.end());
  const int perGroup = std::clamp(static_cast<int>(seats.size()) / kFigureKinds, 3, 5);
  if (static_cast<int>(seats.size()) < 3 * kFigureKinds)
    kit_.ctx().out.AddError("buses: bus" + std::to_string(bus_.number) + " has only " +
                            std::to_string(seats.size()) + " seats for its seated figures");
  Json figures = Json::array();
  size_t next = 0;
  for (int kind = 0; kind < kFigureKinds; ++kind)
    for (int i = 0; i < perGroup; ++i) {
      const Vec3 at = seats[order[next++ % order.size()].second].position;
      Json f = Obj("Tip" + std::to_string(kind) + "_" + std::to_string(i), at, {0, 0, 0},
                   SeatedFigure(kit_, kind));
      f["active"] = false;
      figures.push_back(std::move(f));
    }
  Json o = Obj("Passengers");
  o["children"] = std::move(figures);
  return o;
}

Json Builder::Points() {
  const float w = W(), f = l_.floor;
  const float in = l_.doors.front(), out = l_.doors.size() > 1 ? l_.doors[1] : l_.doors.front();
  // Boarding: from the kerb at the front door, up its step, in, and along to the aisle.
  const Vec3 board[4] = {{w + 0.6f, 0.15f, in},
                         {w + 0.05f, std::min(f, 0.5f * (f + 0.15f)), in},
                         {w - 0.55f, f, in - 0.1f},
                         {0, f, in - 1.3f}};
  // Alighting: from the aisle at the rear door, down its step onto the kerb and away.
  const Vec3 alight[4] = {{w - 0.4f, f, out},
                          {w + 0.35f, 0.15f, out},
                          {w + 1.3f, 0.15f, out + 0.4f},
                          {w + 2.4f, 0.15f, out + 1.4f}};
  Json pts = Json::array();
  for (int i = 0; i < 4; ++i) pts.push_back(Obj("Board" + std::to_string(i), board[i]));
  pts.push_back(Obj("ExitSpawn", {0.15f, f, out}, {0, 90, 0}));
  for (int i = 0; i < 4; ++i) pts.push_back(Obj("Exit" + std::to_string(i), alight[i]));
  const Vec3 cam{w + 5.0f, 2.2f, in + 4.5f};
  pts.push_back(Obj("StopCam", cam, LookAt(cam, {w, 1.3f, in - 0.5f})));
  pts.push_back(Obj("InteriorRain", {0, 0.5f * (0.92f + l_.windowTop), l_.front - 0.12f}));
  Json o = Obj("Points");
  o["children"] = std::move(pts);
  return o;
}

Json Builder::Cameras() {
  const float platform = l_.floor + 0.22f;
  const float totalRear = bus_.articulated() ? s_.rearOffset - kRearLength / 2 : l_.rear;
  Json o = Obj("Cameras");
  o["children"] =
      Json::array({Obj("Interior", {kDriverX, platform + 1.4f, l_.driverSeat + 0.08f}, {6, 0, 0}),
                   Obj("Top", {0, bus_.height + 4.5f, totalRear - 5.0f}, {30, 0, 0}),
                   Obj("Interior2", {0.4f, l_.floor + 1.55f, l_.rear + 0.8f}, {6, 0, 0}),
                   Obj("LookAt", {0, 1.6f, 0.5f * (l_.front + totalRear)})});
  return o;
}

Json Builder::HeadlightPool(int ownLayer) const {
  return Obj("ProjectionLight", {0, 1.1f, l_.front + 0.3f}, {10, 0, 0},
             {{{"type", "Projector"},
               {"material", kit_.MaterialPath("headlight_pool")},
               {"nearClipPlane", 0.3},
               {"farClipPlane", 15},
               {"fieldOfView", 55},
               {"aspectRatio", 1.6},
               {"ignoreLayers", 1 << ownLayer}}});
}

Json Builder::Sounds() {
  struct Clip {
    const char* name;
    const char* path;
    bool loop;
  };
  static constexpr Clip kClips[] = {
      {"Horn", "Sounds/horn", true},
      {"DoorOpen", "Sounds/door_open", false},
      {"DoorClose", "Sounds/door_close", false},
      {"Blink", "Sounds/indicator_tick", true},
      {"Reverse", "Sounds/reverse_beeper", true},
      {"Air0", "Sounds/air_brake0", false},
      {"Air1", "Sounds/air_brake1", false},
      {"Air2", "Sounds/air_brake2", false},
      {"Passengers", "Sounds/passengers_murmur", true},
      {"EngineStart", "Sounds/engine_start", false},
      {"Engine", "Sounds/engine_loop", true},
  };
  Json sounds = Json::array();
  for (const Clip& c : kClips) {
    if (mode_ == Mode::Remote && std::string(c.name) != "Horn") continue;
    sounds.push_back(Obj(
        c.name, {0, 1.2f, l_.front - 1.0f}, {0, 0, 0},
        {{{"type", "AudioSource"}, {"clip", c.path}, {"loop", c.loop}, {"playOnAwake", false}}}));
  }
  Json o = Obj("Sounds");
  o["children"] = std::move(sounds);
  return o;
}

// The parts of the driven front section beyond its looks.
std::vector<Json> Builder::DrivenFrontParts() {
  std::vector<Json> c;
  const float w = W(), platform = l_.floor + 0.22f;
  Json interior = Obj("Interior", {0, 0, 0}, {0, 0, 0}, InteriorMesh(kit_, bus_, l_, s_.front));
  interior["active"] = false;  // shown in the driver's views only
  c.push_back(std::move(interior));
  c.push_back(
      Obj("Driver", {kDriverX, platform + 0.47f, l_.driverSeat}, {0, 0, 0}, DriverFigure(kit_)));
  // Above the roof, a cube map of the street round the bus, which the city's shop windows
  // reflect: one face a frame, the bus itself and the reflecting surfaces left out.
  namespace layers = game::layers;
  c.push_back(Obj("StreetProbe", {0, bus_.height + 0.6f, 0.5f * (l_.front + l_.rear)}, {0, 0, 0},
                  {{{"type", "MeshRenderer"},
                    {"materials", {kit_.mats().ShopWindow().material}},
                    {"castShadows", false},
                    {"receiveShadows", false}},
                   {{"type", "RealtimeCubemap"},
                    {"cubemapSize", 128},
                    {"oneFacePerFrame", true},
                    {"cullingMask", (1 << layers::kGround) | (1 << layers::kTallFurniture) |
                                        (1 << layers::kBuildings) | (1 << layers::kTraffic)}}}));
  // The instruments: rev counter and speedometer facing the driver.
  const float dashTop = std::max(l_.beltline - 0.12f, 1.05f);
  const bool electric = bus_.kind == BusKind::Electric;
  Json cockpit = Obj("Cockpit", {kDriverX, dashTop + 0.09f, l_.front - 0.55f}, {20, 0, 0},
                     {{{"type", "Dashboard"},
                       {"rpmNeedle", Ref(FrontPath("Cockpit/RevNeedle"))},
                       {"speedNeedle", Ref(FrontPath("Cockpit/SpeedNeedle"))},
                       {"rpmFullScale", electric ? 5000 : 3000},
                       {"speedFullScale", 120}}});
  cockpit["children"] =
      Json::array({Obj("RevDial", {-0.09f, 0, 0}, {0, 0, 0}, DialMesh(kit_)),
                   Obj("SpeedDial", {0.09f, 0, 0}, {0, 0, 0}, DialMesh(kit_)),
                   Obj("RevNeedle", {-0.09f, 0, 0}, {0, 0, 0}, NeedleMesh(kit_)),
                   Obj("SpeedNeedle", {0.09f, 0, 0}, {0, 0, 0}, NeedleMesh(kit_))});
  c.push_back(std::move(cockpit));
  // Wipers at the foot of the windscreen: the left arm lies along +x at rest, the right
  // along -x, and both sweep up.
  Json wipers = Obj("Wipers", {0, 0.98f, l_.front + 0.03f}, {0, 0, 0},
                    {{{"type", "Wipers"},
                      {"wiper_l", Ref(FrontPath("Wipers/WiperL"))},
                      {"wiper_r", Ref(FrontPath("Wipers/WiperR"))}}});
  wipers["children"] =
      Json::array({Obj("WiperL", {-w + 0.3f, 0, 0}, {0, 0, 0}, WiperMesh(kit_, true)),
                   Obj("WiperR", {w - 0.3f, 0, 0}, {0, 0, 0}, WiperMesh(kit_, false))});
  c.push_back(std::move(wipers));
  c.push_back(HeadlightPool(game::layers::kPlayerBus));
  c.push_back(Sounds());
  Json sparks = Obj("CrashSparks", {0, 1, l_.front}, {0, 0, 0},
                    {Particles(kit_, engine::ParticlePresets::Sparks, "sparks", true)});
  sparks["active"] = false;  // a template: the bus copies it to each contact point
  c.push_back(std::move(sparks));
  c.push_back(Passengers());
  c.push_back(Points());
  c.push_back(Cameras());
  return c;
}

// The rear end's rear-view camera and exhaust (on the rear section of an articulated bus).
std::vector<Json> Builder::DrivenTailParts(const Section& s) {
  std::vector<Json> c;
  c.push_back(Obj("RearCam", {0, bus_.height - 0.35f, s.rear - 0.1f}, {8, 180, 0},
                  {{{"type", "Camera"},
                    {"enabled", false},
                    {"fieldOfView", 50},
                    {"nearClipPlane", 0.3},
                    {"farClipPlane", 150},
                    {"cullingMask", ~(std::uint32_t{1} << game::layers::kPlayerBus)}}}));
  // A battery bus has no exhaust: its smoke system stays silent.
  Json smoke = Particles(kit_, engine::ParticlePresets::ExhaustSmoke, "smoke", false);
  if (bus_.kind == BusKind::Electric) smoke["rateOverTime"] = 0;
  c.push_back(Obj("Exhaust", {W() - 0.45f, 0.36f, s.rear - 0.05f}, {0, 180, 0}, {smoke}));
  return c;
}

std::vector<Json> Builder::Physics(const Section& s, float mass, bool driven) {
  const float k = mass / 12000.0f;  // springs, dampers and brakes follow the load
  auto r = [](float v) { return R(v); };
  const float length = s.front - s.rear;
  std::vector<Json> c = {
      {{"type", "RigidBody"},
       {"mass", r(mass)},
       {"automaticCenterOfMass", false},
       {"centerOfMass", V(CentreOfMass(bus_, s, driven))},
       {"angularDrag", 0.05}},
      {{"type", "BoxCollider"},
       {"center", V({0, 0.5f * (0.5f + bus_.height), 0.5f * (s.front + s.rear)})},
       {"size", V({bus_.width - 0.05f, bus_.height - 0.5f, length})}}};
  auto axle = [&](float z, float rate, float damper, float antiRoll, float brake, float track,
                  const std::string& prefix, const std::string& name) {
    return Json{{"position", V({0, kMountHeight, z})},
                {"halfTrack", r(track)},
                {"radius", r(kWheelRadius)},
                {"suspensionTravel", r(kTravel)},
                {"suspensionRate", r(rate * k)},
                {"damperRate", r(damper * k)},
                {"antiRollRate", r(antiRoll * k)},
                {"grip", 0.9},
                {"corneringStiffness", 8},
                {"brakeTorque", r(brake * k)},
                {"leftModel", Ref(prefix + "Wheels/" + name + "L")},
                {"rightModel", Ref(prefix + "Wheels/" + name + "R")}};
  };
  const std::string prefix = !bus_.articulated() ? "" : (driven ? "Front/" : "Rear/");
  const float drag = bus_.kind == BusKind::DoubleDecker ? 4.2f
                     : bus_.kind == BusKind::Coach      ? 3.1f
                     : bus_.kind == BusKind::Midi       ? 3.0f
                                                        : 3.4f;
  if (driven) {
    Json front = axle(s.axles.front(), 400000, 21000, 150000, 7000, kFrontTrack, prefix, "F");
    front["steering"] = true;
    front["maxSteeringAngle"] = bus_.kind == BusKind::Midi ? 42 : 40;
    Json rear = axle(s.axles.back(), 600000, 33000, 200000, 9500, kRearTrack, prefix, "R");
    rear["handbrakeTorque"] = r(9000 * k);
    rear["powered"] = true;
    rear["handbrake"] = true;
    const bool electric = bus_.kind == BusKind::Electric;
    c.push_back({{"type", "Axles"}, {"frontAxle", front}, {"rearAxle", rear}});
    c.push_back({{"type", "Drivetrain"},
                 {"maxPower", r(bus_.powerKw)},
                 {"maxTorque", r(bus_.torqueNm)},
                 {"maxRPM", r(bus_.maxRpm)},
                 {"idleRPM", 600},
                 {"engineInertia", electric ? 1.0 : 2.0},
                 {"engineBraking", 0.12},
                 {"clutchEngageRange", 700},
                 {"gearRatios",
                  [&] {
                    Json g = Json::array();
                    for (const float x : bus_.gearRatios) g.push_back(r(x));
                    return g;
                  }()},
                 {"finalDriveRatio", r(bus_.finalDrive)},
                 {"shiftUpRPM", r(bus_.maxRpm * 0.8f)},
                 {"shiftDownRPM", r(bus_.maxRpm * 0.38f)},
                 {"shiftTime", electric ? 0.2 : 0.3},
                 {"shiftDelay", 1.0}});
    c.push_back({{"type", "CarDynamics"}, {"airDrag", r(drag)}});
    c.push_back({{"type", "VehicleController"}, {"steerTime", 0}, {"steerReleaseTime", 1.0}});
    c.push_back({{"type", "EngineSound"}});
    c.push_back({{"type", "BodyDamage"}});
    c.push_back(VehicleData());
    c.push_back(CarCamerasData());
  } else {
    Json rear = axle(s.axles.back(), 500000, 28000, 200000, 9000, kRearTrack, prefix, "T");
    c.push_back({{"type", "Axles"}, {"frontAxle", {{"present", false}}}, {"rearAxle", rear}});
    c.push_back({{"type", "CarDynamics"}, {"airDrag", 0.5}, {"controller", Ref("Front")}});
    c.push_back({{"type", "HingeJoint"},
                 {"connectedBody", Ref("Front")},
                 {"anchor", V({0, 1.0f, s.front + kHingeGap / 2})},
                 {"axis", V({0, 1, 0})},
                 {"useLimits", true},
                 {"limits", {{"min", -55}, {"max", 55}}}});
  }
  return c;
}

std::vector<Json> Builder::RemoteParts() {
  std::vector<Json> c;
  c.push_back(Sounds());
  c.push_back(Obj("CenterOfMass", CentreOfMass(bus_, s_.front, true)));
  Json name = Obj("PlayerName", {0, bus_.height + 0.7f, 0.5f * (l_.front + l_.rear)}, {0, 0, 0},
                  {{{"type", "TextMesh"},
                    {"text", ""},
                    {"characterSize", 0.45},
                    {"fontSize", 13},
                    {"color", {1, 0.85, 0.3, 1}},
                    {"anchor", "MiddleCenter"},
                    {"castShadows", false}},
                   {{"type", "FaceCamera"}}});
  c.push_back(std::move(name));
  c.push_back(HeadlightPool(game::layers::kRemoteBus));
  return c;
}

Json Builder::RemoteController() {
  auto refs = [](std::vector<std::string> paths) {
    Json a = Json::array();
    for (const std::string& p : paths) a.push_back(Ref(p));
    return a;
  };
  auto F = [&](const std::string& p) { return FrontPath(p); };
  auto T = [&](const std::string& p) { return TailPath(p); };
  return {{"type", "MultiplayerController"},
          {"CenterOfMass", Ref(F("CenterOfMass"))},
          {"player_name", Ref(F("PlayerName"))},
          {"sound_horn", Ref(F("Sounds/Horn"))},
          {"projection_light", Ref(F("ProjectionLight"))},
          {"low_beam", refs({F("Lamps/HeadL"), F("Lamps/HeadR")})},
          {"high_beam", refs({F("Lamps/HighL"), F("Lamps/HighR")})},
          {"stops", refs({T("Lamps/BrakeL"), T("Lamps/BrakeR")})},
          {"blinkers_left", refs({F("Lamps/IndFL"), T("Lamps/IndRL")})},
          {"blinkers_right", refs({F("Lamps/IndFR"), T("Lamps/IndRR")})},
          {"rear_lights", refs({T("Lamps/RevL"), T("Lamps/RevR")})},
          {"Wheel_FL", Ref(F("Wheels/FL"))},
          {"Wheel_FR", Ref(F("Wheels/FR"))},
          {"Wheel_RL", Ref(F("Wheels/RL"))},
          {"Wheel_RR", Ref(F("Wheels/RR"))}};
}

Json Builder::VehicleData() {
  auto refs = [](std::vector<std::string> paths) {
    Json a = Json::array();
    for (const std::string& p : paths) a.push_back(Ref(p));
    return a;
  };
  auto F = [&](const std::string& p) { return FrontPath(p); };
  auto T = [&](const std::string& p) { return TailPath(p); };
  Json v = {{"type", "Vehicle"}};
  std::vector<std::string> doors;
  for (size_t i = 0; i < 2 * s_.front.doors.size(); ++i)
    doors.push_back(F("Doors/Door" + std::to_string(i)));
  if (s_.rear)
    for (size_t i = 0; i < 2 * s_.rear->doors.size(); ++i)
      doors.push_back(T("Doors/Door" + std::to_string(2 * s_.front.doors.size() + i)));
  v["doors"] = refs(doors);
  v["sound_door_open"] = Ref(F("Sounds/DoorOpen"));
  v["sound_door_close"] = Ref(F("Sounds/DoorClose"));
  const int perGroup =
      std::clamp(static_cast<int>(Seats(bus_, l_, s_.front).size()) / kFigureKinds, 3, 5);
  for (int kind = 0; kind < kFigureKinds; ++kind) {
    std::vector<std::string> group;
    for (int i = 0; i < perGroup; ++i)
      group.push_back(F("Passengers/Tip" + std::to_string(kind) + "_" + std::to_string(i)));
    v["passengers_sit_tip" + std::to_string(kind)] = refs(group);
  }
  v["passenger_steps"] =
      refs({F("Points/Board0"), F("Points/Board1"), F("Points/Board2"), F("Points/Board3")});
  v["exit_spawn_point"] = Ref(F("Points/ExitSpawn"));
  v["exit_steps"] =
      refs({F("Points/Exit0"), F("Points/Exit1"), F("Points/Exit2"), F("Points/Exit3")});
  v["sound_passengers"] = Ref(F("Sounds/Passengers"));
  v["low_beam"] = refs({F("Lamps/HeadL"), F("Lamps/HeadR")});
  v["high_beam"] = refs({F("Lamps/HighL"), F("Lamps/HighR")});
  v["stops"] = refs({T("Lamps/BrakeL"), T("Lamps/BrakeR")});
  v["blinkers_left"] = refs({F("Lamps/IndFL"), T("Lamps/IndRL")});
  v["blinkers_right"] = refs({F("Lamps/IndFR"), T("Lamps/IndRR")});
  v["rear_lights"] = refs({T("Lamps/RevL"), T("Lamps/RevR")});
  v["projection_light"] = Ref(F("ProjectionLight"));
  v["sound_blink"] = Ref(F("Sounds/Blink"));
  v["sound_reverse"] = Ref(F("Sounds/Reverse"));
  v["sound_horn"] = Ref(F("Sounds/Horn"));
  v["sounds_air"] = refs({F("Sounds/Air0"), F("Sounds/Air1"), F("Sounds/Air2")});
  v["smoke_system"] = Ref(T("Exhaust"));
  v["crash_particles"] = Ref(F("CrashSparks"));
  v["start_engine"] = Ref(F("Sounds/EngineStart"));
  v["mirrors"] = refs({F("Mirrors/MirrorL/Glass"), F("Mirrors/MirrorR/Glass")});
  v["RearCam"] = Ref(T("RearCam"));
  v["wipers"] = Ref(F("Wipers"));
  v["interiorRain"] = Ref(F("Points/InteriorRain"));
  v["stop_cam_pos"] = Ref(F("Points/StopCam"));
  return v;
}

Json Builder::CarCamerasData() {
  auto F = [&](const std::string& p) { return Ref(FrontPath(p)); };
  const float total =
      bus_.articulated() ? l_.front - (s_.rearOffset - kRearLength / 2) : bus_.length;
  return {{"type", "CarCameras"},
          {"needs_interior_change", true},
          {"needs_human_hide", true},
          {"interiorMesh", F("Interior")},
          {"exteriorMesh", F("Body")},
          {"human_mesh", F("Driver")},
          {"interiorCamera", F("Cameras/Interior")},
          {"topCamera", F("Cameras/Top")},
          {"interiorCamera2", F("Cameras/Interior2")},
          {"CameraLookAtPoint", F("Cameras/LookAt")},
          {"viewDistance", R(std::max(12.0f, total * 1.1f))},
          {"viewHeight", 20},
          {"viewMinDistance", R(total / 2 + 2.5f)},
          {"viewMinHeight", 0}};
}

Json Builder::Build() {
  const std::string name = "bus" + std::to_string(bus_.number);
  const int rearDoors = static_cast<int>(2 * s_.front.doors.size());
  const float frontMass = bus_.articulated() ? bus_.massKg * 0.62f : bus_.massKg;

  // The driven section (the whole bus unless articulated).
  Json front = Obj(bus_.articulated() ? "Front" : name);
  std::vector<Json> children = Visuals(s_.front, 0);
  if (mode_ == Mode::Driven) {
    front["components"] = Physics(s_.front, frontMass, true);
    for (Json& c : DrivenFrontParts()) children.push_back(std::move(c));
    if (s_.front.tail)
      for (Json& c : DrivenTailParts(s_.front)) children.push_back(std::move(c));
  } else if (mode_ == Mode::Remote) {
    // The replica is one kinematic body on its root (an articulated one's sections are held
    // straight); each section brings its collider.
    const Json body = {{"type", "RigidBody"}, {"mass", R(bus_.massKg)}, {"isKinematic", true}};
    const Json box = Physics(s_.front, frontMass, true)[1];
    if (bus_.articulated())
      front["components"] = {box};
    else
      front["components"] = {body, box, RemoteController()};
    for (Json& c : RemoteParts()) children.push_back(std::move(c));
  }
  front["children"] = std::move(children);

  if (!bus_.articulated()) {
    Json root = std::move(front);
    if (mode_ == Mode::Garage)
      root["components"] = {{{"type", "ShowroomVehicle"},
                             {"horsepower", bus_.horsepower()},
                             {"torque", static_cast<int>(std::lround(bus_.torqueNm))},
                             {"max_passengers", bus_.maxPassengers},
                             {"model", bus_.model}}};
    if (mode_ == Mode::Driven) root["tag"] = "Car";
    if (mode_ != Mode::Garage)
      SetLayer(root, mode_ == Mode::Driven ? game::layers::kPlayerBus : game::layers::kRemoteBus);
    return root;
  }

  const Section& rs = *s_.rear;
  Json rear = Obj("Rear", {0, 0, s_.rearOffset});
  std::vector<Json> rearChildren = Visuals(rs, rearDoors);
  if (mode_ == Mode::Driven) {
    rear["components"] = Physics(rs, bus_.massKg - frontMass, false);
    rearChildren.push_back(Obj("Interior", {0, 0, 0}, {0, 0, 0}, InteriorMesh(kit_, bus_, l_, rs)));
    for (Json& c : DrivenTailParts(rs)) rearChildren.push_back(std::move(c));
    front["tag"] = "Car";
    rear["tag"] = "Car";
  }
  if (mode_ == Mode::Remote) rear["components"] = {Physics(rs, bus_.massKg - frontMass, false)[1]};
  rear["children"] = std::move(rearChildren);

  Json root = Obj(name);
  std::vector<Json> rootComponents;
  if (mode_ == Mode::Remote) {
    rootComponents.push_back(
        {{"type", "RigidBody"}, {"mass", R(bus_.massKg)}, {"isKinematic", true}});
    rootComponents.push_back(RemoteController());
  }
  if (mode_ == Mode::Garage)
    rootComponents.push_back({{"type", "ShowroomVehicle"},
                              {"horsepower", bus_.horsepower()},
                              {"torque", static_cast<int>(std::lround(bus_.torqueNm))},
                              {"max_passengers", bus_.maxPassengers},
                              {"model", bus_.model}});
  if (mode_ == Mode::Driven) {
    rootComponents.push_back(
        {{"type", "DoubleBus"}, {"Front", Ref("Front")}, {"Rear", Ref("Rear")}});
    rootComponents.push_back(CarCamerasData());
    root["tag"] = "Car";
  }
  if (!rootComponents.empty()) root["components"] = std::move(rootComponents);
  root["children"] = Json::array({std::move(front), std::move(rear)});
  if (mode_ != Mode::Garage)
    SetLayer(root, mode_ == Mode::Driven ? game::layers::kPlayerBus : game::layers::kRemoteBus);
  return root;
}

}  // namespace

Json DrivenBus(BusKit& kit, const BusSpec& bus) {
  return Builder(kit, bus, Mode::Driven).Build();
}
Json GarageBus(BusKit& kit, const BusSpec& bus) {
  return Builder(kit, bus, Mode::Garage).Build();
}
Json RemoteBus(BusKit& kit, const BusSpec& bus) {
  return Builder(kit, bus, Mode::Remote).Build();
}

}  // namespace content::buses

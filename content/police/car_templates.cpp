#include "content/police/car_templates.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <string>

#include "game/names/layers.h"

namespace content::police {
namespace {

using engine::Vec2;

// The car's frame: origin on the road under the middle of the car, +z forward, +x right.
constexpr float kHalfWidth = 0.91f;
constexpr float kFront = 2.42f, kRear = -2.42f;
constexpr float kFrontAxle = 1.42f, kRearAxle = -1.43f;
constexpr float kWheelRadius = 0.33f, kTyreWidth = 0.22f, kHalfTrack = 0.78f;
constexpr float kSill = 0.3f;      // lowest edge of the bodywork
constexpr float kArchTop = 0.64f;  // the wheel openings reach up to here
constexpr float kRoof = 1.45f;
constexpr float kArchHalf = 0.4f;  // half the length of a wheel opening
// The suspension mount: settled on its springs (about 9 cm down) the origin is on the road.
constexpr float kMount = 0.42f, kTravel = 0.18f;
// The light bar, across the roof.
constexpr float kBarZ = -0.5f, kBarHalfDepth = 0.12f, kBarTop = 1.5f;

enum class Kind { Police, Escort };

struct Look {
  Kind kind;
  const char* name;   // the template's root and the mesh names' prefix
  const char* paint;  // the body's material
};

constexpr Look kPolice{Kind::Police, "police_car", "police_white"};
constexpr Look kEscort{Kind::Escort, "escort_car", "escort_dark"};

Json V(const Vec3& v) {
  return pieces::Vec(v);
}

void Body(CarKit& kit, MeshBuilder& b, const Look& look) {
  const Surface paint = kit.Material(look.paint), trim = kit.Material("trim");
  const Surface glass = kit.Material("glass");
  const float w = kHalfWidth;
  // The upper body from the wheel openings to the bonnet, waist and boot.
  SideProfile(b, paint,
              {{kFront, kArchTop},
               {kFront, 0.78f},
               {2.22f, 0.88f},
               {1.05f, 0.93f},
               {-1.85f, 0.96f},
               {-2.35f, 0.95f},
               {kRear, 0.86f},
               {kRear, kArchTop}},
              -w, w);
  // Below it, the nose, the sills and the tail, with the wheel openings between them; the
  // dark floor shows through the openings.
  b.Box(paint, {-w, 0.36f, kFrontAxle + kArchHalf}, {w, kArchTop, kFront});
  b.Box(paint, {-w, kSill, kRearAxle + kArchHalf}, {w, kArchTop, kFrontAxle - kArchHalf});
  b.Box(paint, {-w, 0.36f, kRear}, {w, kArchTop, kRearAxle - kArchHalf});
  b.Box(trim, {-0.66f, 0.26f, kRear + 0.12f}, {0.66f, kArchTop, kFront - 0.12f});
  for (const float axle : {kFrontAxle, kRearAxle})
    b.Box(trim, {-w - 0.006f, kArchTop - 0.04f, axle - kArchHalf},
          {w + 0.006f, kArchTop + 0.03f, axle + kArchHalf});
  // Bumpers.
  b.BevelBox(trim, {-w + 0.02f, kSill, kFront - 0.5f}, {w - 0.02f, 0.5f, kFront + 0.05f}, 0.12f);
  b.BevelBox(trim, {-w + 0.02f, kSill, kRear - 0.05f}, {w - 0.02f, 0.5f, kRear + 0.5f}, 0.12f);
  // The glasshouse, narrower than the waist, with its roof and pillars in the body colour.
  const float g = w - 0.1f;
  SideProfile(b, glass, {{1.02f, 0.92f}, {0.02f, 1.4f}, {-1.02f, 1.4f}, {-1.82f, 0.95f}}, -g, g);
  b.BevelBox(paint, {-g, 1.39f, -1.06f}, {g, kRoof, 0.06f}, 0.08f);
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = side < 0 ? -g - 0.012f : g - 0.004f, x1 = x0 + 0.016f;
    SideProfile(b, paint, {{1.02f, 0.92f}, {0.9f, 0.92f}, {-0.07f, 1.4f}, {0.02f, 1.4f}}, x0, x1);
    SideProfile(b, paint, {{-1.02f, 1.4f}, {-0.9f, 1.4f}, {-1.52f, 0.95f}, {-1.82f, 0.95f}}, x0,
                x1);
    b.Box(paint, {x0, 0.93f, -0.5f}, {x1, 1.4f, -0.4f});  // the pillar between the doors
  }
  // Grille and the unlit lenses of the lamps.
  b.Box(trim, {-0.42f, 0.62f, kFront - 0.01f}, {0.42f, 0.76f, kFront + 0.008f});
  for (const float side : {-1.0f, 1.0f}) {
    b.Box(kit.Material("lamp_head_off"), {side < 0 ? -0.84f : 0.52f, 0.66f, kFront - 0.01f},
          {side < 0 ? -0.52f : 0.84f, 0.77f, kFront + 0.01f});
    b.Box(kit.Material("lamp_tail_off"), {side < 0 ? -0.86f : 0.5f, 0.72f, kRear - 0.01f},
          {side < 0 ? -0.5f : 0.86f, 0.86f, kRear + 0.01f});
  }
  if (look.kind == Kind::Police) {
    // The blue band along the flanks and the light bar's base and unlit lenses.
    const Surface blue = kit.Material("police_blue");
    b.Box(blue, {-w - 0.008f, kArchTop + 0.04f, -2.1f}, {w + 0.008f, 0.84f, 2.15f});
    b.Box(blue, {-0.5f, 0.88f, 1.3f}, {0.5f, 0.9f, 2.0f});  // a patch on the bonnet
    b.Box(kit.Material("light_bar"), {-0.64f, kRoof - 0.01f, kBarZ - kBarHalfDepth - 0.02f},
          {0.64f, kBarTop, kBarZ + kBarHalfDepth + 0.02f});
    for (int i = 0; i < 4; ++i) {
      const float x0 = -0.62f + 0.31f * static_cast<float>(i);
      b.Box(kit.Material(i < 2 ? "siren_blue_off" : "siren_red_off"),
            {x0, kBarTop, kBarZ - kBarHalfDepth},
            {x0 + 0.29f, kBarTop + 0.07f, kBarZ + kBarHalfDepth});
    }
  } else {
    // A chrome strip under the windows and the magnetic amber beacon, left of the roof's middle.
    b.Box(kit.Material("chrome"), {-w - 0.006f, 0.9f, -1.8f}, {w + 0.006f, 0.93f, 1.0f});
    b.Frustum(kit.Material("trim"), {-0.35f, kRoof - 0.01f, -0.35f}, 0.1f, 0.1f, 0.03f, 10);
    b.Frustum(kit.Material("beacon_amber"), {-0.35f, kRoof + 0.02f, -0.35f}, 0.085f, 0.065f, 0.12f,
              10);
  }
}

// Mirrors, number plates, door handles and wiper arms: small parts shown near the bus only.
void Detail(CarKit& kit, MeshBuilder& b, const Look& look) {
  const Surface paint = kit.Material(look.paint), trim = kit.Material("trim");
  const float w = kHalfWidth;
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = side < 0 ? -w - 0.16f : w - 0.08f;
    b.BevelBox(paint, {x0, 0.96f, 0.86f}, {x0 + 0.24f, 1.08f, 0.98f}, 0.03f);
    for (const float z : {0.35f, -0.75f}) {
      const float hx = side < 0 ? -w - 0.014f : w;
      b.Box(look.kind == Kind::Police ? paint : kit.Material("chrome"), {hx, 0.84f, z - 0.07f},
            {hx + 0.014f, 0.87f, z + 0.07f});
    }
    b.Box(trim, {side * 0.05f - (side < 0 ? 0.5f : 0.0f), 0.93f, 1.0f},
          {side * 0.05f + (side < 0 ? 0.0f : 0.5f), 0.945f, 1.04f});
  }
  const Surface plate = kit.Material("plate");
  b.Box(plate, {-0.26f, 0.36f, kFront + 0.05f}, {0.26f, 0.47f, kFront + 0.062f});
  b.Box(plate, {-0.26f, 0.66f, kRear - 0.014f}, {0.26f, 0.77f, kRear - 0.002f});
  b.Box(trim, {0.55f, kRoof, -0.95f}, {0.57f, kRoof + 0.3f, -0.93f});  // the aerial
}

std::vector<Json> WheelMesh(CarKit& kit) {
  return kit.Mesh("special_wheel", [&](MeshBuilder& b) {
    // Built about the vertical axis, then laid on its side: the axle runs along x.
    b.SetFrame(glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), engine::Vec3(0, 0, 1)));
    b.Frustum(kit.Material("rubber"), {0, -kTyreWidth / 2, 0}, kWheelRadius, kWheelRadius,
              kTyreWidth, 14);
    b.Frustum(kit.Material("hub"), {0, -kTyreWidth / 2 - 0.006f, 0}, 0.19f, 0.19f,
              kTyreWidth + 0.012f, 8);
  });
}

// A lamp that glows while its object is active, a box of the given size about its origin.
Json Lamp(CarKit& kit, const std::string& name, const std::string& material, const Vec3& at,
          const Vec3& size) {
  const std::string mesh = "special_" + material + "_" +
                           std::to_string(static_cast<int>(size.x * 100)) + "x" +
                           std::to_string(static_cast<int>(size.y * 100));
  Json o = Obj(name, at, {0, 0, 0}, kit.Mesh(mesh, [&](MeshBuilder& b) {
    b.Box(kit.Material(material), -size * 0.5f, size * 0.5f);
  }));
  o["active"] = false;
  return o;
}

Json Lamps(CarKit& kit, const Look& look) {
  Json lamps = Json::array();
  for (const float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "L" : "R";
    lamps.push_back(Lamp(kit, "Head" + s, "lamp_head_on", {side * 0.68f, 0.715f, kFront + 0.012f},
                         {0.34f, 0.13f, 0.02f}));
    lamps.push_back(Lamp(kit, "Tail" + s, "lamp_tail_on", {side * 0.68f, 0.79f, kRear - 0.012f},
                         {0.38f, 0.16f, 0.02f}));
    lamps.push_back(Lamp(kit, "Brake" + s, "lamp_brake_on", {side * 0.68f, 0.79f, kRear - 0.026f},
                         {0.38f, 0.16f, 0.02f}));
  }
  if (look.kind == Kind::Police) {
    // siren0 and siren2 are the left pair (blue), siren1 and siren3 the right pair (red), so
    // the two pairs that light together flash blue and red in turn.
    const float x[4] = {-0.62f, 0.31f, -0.31f, 0.0f};
    for (int i = 0; i < 4; ++i)
      lamps.push_back(
          Lamp(kit, "Siren" + std::to_string(i), i % 2 == 0 ? "siren_blue_on" : "siren_red_on",
               {x[i] + 0.145f, kBarTop + 0.035f, kBarZ}, {0.3f, 0.08f, 2 * kBarHalfDepth + 0.01f}));
  }
  Json o = Obj("Lamps");
  o["children"] = std::move(lamps);
  return o;
}

Json Physics(const Look& look) {
  auto axle = [](float z, float rate, float damper, float antiRoll, float brake,
                 const std::string& name) {
    return Json{{"position", V({0, kMount, z})},
                {"halfTrack", kHalfTrack},
                {"radius", kWheelRadius},
                {"suspensionTravel", kTravel},
                {"suspensionRate", rate},
                {"damperRate", damper},
                {"antiRollRate", antiRoll},
                {"grip", 1.8},
                {"corneringStiffness", 20},
                {"brakeTorque", brake},
                {"leftModel", Ref("Wheels/" + name + "L")},
                {"rightModel", Ref("Wheels/" + name + "R")}};
  };
  // Light brakes: the driver brakes and accelerates at once in curves (a little throttle
  // against much brake in sharp ones) and must still roll on; its speed caps slow it.
  Json front = axle(kFrontAxle, 48000, 3400, 13000, 450, "F");
  front["steering"] = true;
  front["maxSteeringAngle"] = 35;
  Json rear = axle(kRearAxle, 44000, 3100, 9000, 300, "R");
  rear["powered"] = true;
  rear["handbrake"] = true;
  rear["handbrakeTorque"] = 1500;
  // Vehicles the rays see: buses, traffic and trains.
  const std::uint32_t mask = (1u << game::layers::kPlayerBus) | (1u << game::layers::kRemoteBus) |
                             (1u << game::layers::kTraffic) | (1u << game::layers::kTrains);
  Json car = {{"type", look.kind == Kind::Police ? "PoliceCar" : "EscortCar"},
              {"carController", Ref(".")},
              {"ray_F", Ref("Rays/RayF")},
              {"ray_FL", Ref("Rays/RayFL")},
              {"ray_FR", Ref("Rays/RayFR")},
              {"myLayerMask", mask},
              {"coll", Ref("Detail")},
              {"farL", Ref("Lamps/HeadL")},
              {"farR", Ref("Lamps/HeadR")},
              {"poz_spate0", Ref("Lamps/TailL")},
              {"poz_spate1", Ref("Lamps/TailR")},
              {"stop0", Ref("Lamps/BrakeL")},
              {"stop1", Ref("Lamps/BrakeR")}};
  if (look.kind == Kind::Police)
    for (int i = 0; i < 4; ++i)
      car["siren" + std::to_string(i)] = Ref("Lamps/Siren" + std::to_string(i));
  return Json::array({{{"type", "RigidBody"},
                       {"mass", 1650},
                       {"automaticCenterOfMass", false},
                       {"centerOfMass", V({0, 0.5f, 0.1f})},
                       {"angularDrag", 0.05}},
                      {{"type", "BoxCollider"},
                       {"center", V({0, 0.5f * (kSill + 0.01f + kRoof), 0})},
                       {"size", V({2 * kHalfWidth, kRoof - kSill - 0.01f, kFront - kRear})}},
                      {{"type", "Axles"}, {"frontAxle", front}, {"rearAxle", rear}},
                      // Two forward gears: the second runs out of revs at about 70 km/h, a town
                      // patrol's pace.
                      {{"type", "Drivetrain"},
                       {"maxPower", 200},
                       {"maxTorque", 420},
                       {"maxRPM", 6000},
                       {"idleRPM", 850},
                       {"engineInertia", 0.22},
                       {"engineBraking", 0.15},
                       {"clutchEngageRange", 1200},
                       {"gearRatios", {-3.4, 0, 3.6, 2.4}},
                       {"finalDriveRatio", 4.4},
                       {"shiftUpRPM", 5400},
                       {"shiftDownRPM", 2600}},
                      {{"type", "CarDynamics"}, {"airDrag", 0.42}},
                      {{"type", "PoliceCarController"}, {"steerTime", 0}, {"steerReleaseTime", 0}},
                      car});
}

Json Lettering() {
  // "POLICE" on both front doors, white on the blue band; a text faces its local -z.
  Json a = Json::array();
  for (const float side : {-1.0f, 1.0f})
    a.push_back(Obj(side < 0 ? "LetteringL" : "LetteringR",
                    {side * (kHalfWidth + 0.012f), 0.745f, 0.35f},
                    {0, side < 0 ? 90.0f : -90.0f, 0},
                    {{{"type", "TextMesh"},
                      {"text", "POLICE"},
                      {"characterSize", 0.17},
                      {"fontSize", 13},
                      {"color", {1, 1, 1, 1}},
                      {"anchor", "MiddleCenter"},
                      {"castShadows", false}}}));
  return a;
}

Json Build(CarKit& kit, const Look& look) {
  const std::string n = look.name;
  Json root = Obj(n);
  root["components"] = Physics(look);
  Json wheels = Obj("Wheels");
  wheels["children"] = Json::array();
  for (const auto& [axle, z] : {std::pair{"F", kFrontAxle}, std::pair{"R", kRearAxle}})
    for (const float side : {-1.0f, 1.0f})
      wheels["children"].push_back(Obj(std::string(axle) + (side < 0 ? "L" : "R"),
                                       {side * kHalfTrack, kWheelRadius, z}, {0, 0, 0},
                                       WheelMesh(kit)));
  Json rays = Obj("Rays");
  rays["children"] = Json::array({Obj("RayF", {0, 0.6f, kFront + 0.12f}),
                                  Obj("RayFL", {-0.75f, 0.6f, kFront + 0.08f}),
                                  Obj("RayFR", {0.75f, 0.6f, kFront + 0.08f})});
  Json detail = Obj("Detail", {0, 0, 0}, {0, 0, 0},
                    kit.Mesh(n + "_detail", [&](MeshBuilder& b) { Detail(kit, b, look); }));
  if (look.kind == Kind::Police) detail["children"] = Lettering();
  root["children"] =
      Json::array({Obj("Body", {0, 0, 0}, {0, 0, 0},
                       kit.Mesh(n + "_body", [&](MeshBuilder& b) { Body(kit, b, look); })),
                   std::move(wheels), Lamps(kit, look), std::move(rays), std::move(detail)});
  SetLayer(root, game::layers::kTraffic);
  return root;
}

}  // namespace

Json PoliceCarTemplate(CarKit& kit) {
  return Build(kit, kPolice);
}

Json EscortCarTemplate(CarKit& kit) {
  return Build(kit, kEscort);
}

}  // namespace content::police

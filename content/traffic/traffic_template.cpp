#include "content/traffic/traffic_template.h"

#include <algorithm>
#include <string>

#include "content/buses/bus_kit.h"
#include "content/traffic/car_meshes.h"
#include "game/names/layers.h"

namespace content::traffic {
namespace {

using buses::Obj;
using buses::R;
using buses::Ref;

Json V(const Vec3& v) {
  return {R(v.x), R(v.y), R(v.z)};
}

Json Refs(const std::vector<std::string>& paths) {
  Json a = Json::array();
  for (const std::string& p : paths) a.push_back(Ref(p));
  return a;
}

// A name with a number after it ("W0"), built by appending: GCC 12 warns falsely about a
// literal put in front of a temporary string.
std::string Numbered(const std::string& prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

Json Group(const std::string& name, Json children, const Vec3& position = {0, 0, 0}) {
  Json o = Obj(name, position);
  o["children"] = std::move(children);
  return o;
}

// The rays look a little ahead of the body's collider, so that they never start inside it.
constexpr float kRayHeight = 0.6f, kRayAhead = 0.08f, kRayYaw = 10;
// Colliders: the body's box from this height up, spheres at the wheels for it to ride on.
constexpr float kBoxBottom = 0.3f, kFootRadius = 0.2f;
// The lorry's coupling: the height of the hinge and how far the trailer may swing.
constexpr float kCouplingHeight = 1.15f, kCouplingLimit = 80;
// The trailer's grip on the road where its wheels stand, and the damping of its swing: with
// them it tracks in behind the tractor after a turn instead of swinging out past it.
constexpr float kTrailerGrip = 1.0f, kTrailerAngularDrag = 2.0f;

Json Box(const Vec3& centre, const Vec3& size) {
  return {{"type", "BoxCollider"}, {"center", V(centre)}, {"size", V(size)}};
}
Json Foot(const Vec3& centre) {
  return {{"type", "SphereCollider"}, {"center", V(centre)}, {"radius", R(kFootRadius)}};
}
Json Body(float mass, const Vec3& centreOfMass, float angularDrag) {
  return {{"type", "RigidBody"},
          {"mass", R(mass)},
          {"angularDrag", R(angularDrag)},
          {"automaticCenterOfMass", false},
          {"centerOfMass", V(centreOfMass)}};
}

class Builder {
 public:
  Builder(TrafficKit& kit, const CarSpec& car) : kit_(kit), car_(car), d_(DesignOf(car)) {}
  Json Build();

 private:
  bool lorry() const { return car_.kind == CarKind::Lorry; }
  float Front() const { return d_.body.stations.front().z; }
  // The rear end: of the loft, or of a truck's box body or the lorry's chassis.
  float Rear() const {
    return lorry() || car_.kind == CarKind::DeliveryTruck ? -car_.length / 2
                                                          : d_.body.stations.back().z;
  }
  // The x of a wheel's middle on the right: the tyre flush with the body's side.
  float Track(float axle) const;

  Json Wheel(const std::string& name, float x, float z, bool forwardSpinsPositive) const;
  Json Wheels() const;
  Json Lamp(const std::string& name, LampKind kind, const EndRect& lens, bool right,
            bool front) const;
  Json Lamps() const;
  Json RearLamps(const EndRect& tail, const EndRect& indicator) const;
  Json Rays() const;
  Json Shadow(float width, float length, float centreZ) const;
  std::vector<Json> Physics() const;
  Json Trailer() const;
  Json AiCar() const;

  TrafficKit& kit_;
  const CarSpec& car_;
  const CarDesign d_;
};

float Builder::Track(float axle) const {
  const Station& f = d_.body.stations.front();
  const Station& r = d_.body.stations.back();
  const bool underLoft = axle < f.z && axle > r.z;
  const float side = underLoft && !lorry() && car_.kind != CarKind::DeliveryTruck
                         ? StationAt(d_.body, axle).w
                         : car_.width / 2 - (lorry() && axle < 0 ? 0.04f : 0.0f);
  return side + 0.01f - car_.tyreWidth / 2;
}

// The AI car turns the left front and rear wheels forwards by +w about their own x axis and
// every other wheel by -w; the latter are turned round, so that all roll the way the car goes.
Json Builder::Wheel(const std::string& name, float x, float z, bool forwardSpinsPositive) const {
  return Obj(name, {x, car_.wheelRadius, z}, {0, forwardSpinsPositive ? 0.0f : 180.0f, 0},
             WheelMesh(kit_, car_.wheelRadius, car_.tyreWidth));
}

Json Builder::Wheels() const {
  Json w = Json::array();
  const float tf = Track(car_.frontAxle), tr = Track(car_.rearAxle);
  w.push_back(Wheel("FL", -tf, car_.frontAxle, true));
  w.push_back(Wheel("FR", tf, car_.frontAxle, false));
  w.push_back(Wheel("RL", -tr, car_.rearAxle, true));
  w.push_back(Wheel("RR", tr, car_.rearAxle, false));
  if (car_.rearAxle2 != 0) {
    const float t2 = Track(car_.rearAxle2);
    w.push_back(Wheel("RL2", -t2, car_.rearAxle2, false));
    w.push_back(Wheel("RR2", t2, car_.rearAxle2, false));
  }
  return Group("Wheels", std::move(w));
}

Json Builder::Lamp(const std::string& name, LampKind kind, const EndRect& lens, bool right,
                   bool front) const {
  const Vec3 c = LensCentre(lens, right);
  const Vec3 at{c.x, c.y - LampOriginDrop(kind, lens), c.z + (front ? kLampLift : -kLampLift)};
  Json o = Obj(name, at, {0, front ? 0.0f : 180.0f, 0}, LampMesh(kit_, kind, lens));
  o["active"] = false;  // the AI car lights them
  return o;
}

Json Builder::RearLamps(const EndRect& tail, const EndRect& indicator) const {
  return Json::array({Lamp("TailL", LampKind::Tail, tail, false, false),
                      Lamp("TailR", LampKind::Tail, tail, true, false),
                      Lamp("BrakeL", LampKind::Brake, tail, false, false),
                      Lamp("BrakeR", LampKind::Brake, tail, true, false),
                      Lamp("IndRL", LampKind::Indicator, indicator, false, false),
                      Lamp("IndRR", LampKind::Indicator, indicator, true, false)});
}

Json Builder::Lamps() const {
  Json l = Json::array({Lamp("HeadL", LampKind::Head, d_.head, false, true),
                        Lamp("HeadR", LampKind::Head, d_.head, true, true),
                        Lamp("IndFL", LampKind::Indicator, d_.indicatorFront, false, true),
                        Lamp("IndFR", LampKind::Indicator, d_.indicatorFront, true, true)});
  if (!lorry())
    for (Json& lamp : RearLamps(d_.tail, d_.indicatorRear)) l.push_back(std::move(lamp));
  return Group("Lamps", std::move(l));
}

Json Builder::Rays() const {
  const float z = Front() + kRayAhead;
  const float x = d_.body.stations[1].w - 0.15f;
  return Group("Rays", Json::array({Obj("F", {0, kRayHeight, z}),
                                    Obj("FL", {-x, kRayHeight, z - 0.05f}, {0, -kRayYaw, 0}),
                                    Obj("FR", {x, kRayHeight, z - 0.05f}, {0, kRayYaw, 0})}));
}

Json Builder::Shadow(float width, float length, float centreZ) const {
  Json o = Obj("Shadow", {0, 0.025f, centreZ}, {0, 0, 0}, ShadowMesh(kit_));
  o["scale"] = {R(width), 1, R(length)};
  return o;
}

std::vector<Json> Builder::Physics() const {
  const float w = car_.width / 2, front = Front(), rear = Rear();
  std::vector<Json> c;
  const float comY = car_.height > 2.2f ? 1.0f : 0.6f;
  c.push_back(Body(car_.massKg, {0, comY, 0.5f * (car_.frontAxle + car_.rearAxle)}, 3));
  // Every rotation frozen: the car turns itself by its transform every step, and neither a
  // knock nor the drag of its tyres on the road may tip or spin it.
  c.back()["constraints"] = 112;
  if (lorry()) {
    const float cabBack = d_.body.stations.back().z;
    c.push_back(Box({0, 0.5f * (0.45f + car_.height - 0.05f), 0.5f * (front + cabBack)},
                    {2 * w - 0.06f, car_.height - 0.5f, front - cabBack - 0.03f}));
    c.push_back(Box({0, 0.8f, 0.5f * (cabBack + rear)}, {2 * w - 0.1f, 0.7f, cabBack - rear}));
  } else {
    const float bottom = car_.kind == CarKind::DeliveryTruck ? 0.45f : kBoxBottom;
    c.push_back(Box({0, 0.5f * (bottom + car_.height - 0.04f), 0.5f * (front + rear)},
                    {2 * w - 0.06f, car_.height - 0.04f - bottom, front - rear - 0.06f}));
  }
  std::vector<float> axles = {car_.frontAxle, car_.rearAxle};
  if (car_.rearAxle2 != 0) axles.push_back(car_.rearAxle2);
  for (const float a : axles)
    for (const float side : {-1.0f, 1.0f})
      c.push_back(Foot({side * (Track(a) - 0.1f), kFootRadius, a}));
  if (lorry()) {
    const TrailerSpec& t = traffic::Trailer();
    c.push_back({{"type", "HingeJoint"},
                 {"connectedBody", Ref("Trailer")},
                 {"anchor", V({0, kCouplingHeight, t.kingpin})},
                 {"axis", V({0, 1, 0})},
                 {"useLimits", true},
                 {"limits", {{"min", -kCouplingLimit}, {"max", kCouplingLimit}}}});
  }
  c.push_back(AiCar());
  return c;
}

// Room round the parts' box for the wheels, which turn.
Json CullGroup() {
  return {{"type", "CullGroup"}, {"margin", 0.3f}};
}

Json Builder::Trailer() const {
  const TrailerSpec& t = traffic::Trailer();
  const float w = t.width / 2, front = t.front - t.kingpin, back = front - t.length;
  Json o = Obj("Trailer", {0, 0, t.kingpin});
  o["tag"] = "Traffic";
  std::vector<Json> c = {
      Body(t.massKg, {0, 1.6f, 0.5f * (front + back)}, kTrailerAngularDrag),
      Box({0, 0.5f * (t.deck + t.height), 0.5f * (front + back)},
          {t.width - 0.05f, t.height - t.deck, t.length}),
      // The chassis and under-run bar at the back, where a following car's rays look.
      Box({0, 0.85f, back + 1.6f}, {t.width - 0.2f, 0.8f, 3.2f})};
  for (const float a : t.axles)
    for (const float side : {-1.0f, 1.0f})
      c.push_back(Foot({side * (w - 0.35f), kFootRadius, a - t.kingpin}));
  c[1]["friction"] = kTrailerGrip;
  c.push_back(CullGroup());
  o["components"] = std::move(c);

  Json wheels = Json::array();
  int n = 0;
  for (const float a : t.axles)
    for (const float side : {-1.0f, 1.0f}) {
      const float x = side * (w - 0.02f - car_.tyreWidth / 2);
      wheels.push_back(Wheel(Numbered("W", n++), x, a - t.kingpin, false));
    }
  Json children = Json::array();
  children.push_back(Obj("Body", {0, 0, 0}, {0, 0, 0}, TrailerMesh(kit_)));
  children.push_back(Group("Wheels", std::move(wheels)));
  children.push_back(Group("Lamps", RearLamps(TrailerTail(), TrailerIndicator())));
  children.push_back(Shadow(t.width + 0.3f, t.length + 0.3f, 0.5f * (front + back)));
  o["children"] = std::move(children);
  return o;
}

Json Builder::AiCar() const {
  const std::string back = lorry() ? "Trailer/" : "";
  Json a = {{"type", "AI_Car"},
            {"wheel_fl", Ref("Wheels/FL")},
            {"wheel_fr", Ref("Wheels/FR")},
            {"wheel_rl", Ref("Wheels/RL")},
            {"wheel_rr", Ref("Wheels/RR")},
            {"shadow", Ref("Shadow")},
            {"ray_F", Ref("Rays/F")},
            {"ray_FL", Ref("Rays/FL")},
            {"ray_FR", Ref("Rays/FR")},
            {"myLayerMask", BrakeForLayers()},
            {"farL", Ref("Lamps/HeadL")},
            {"farR", Ref("Lamps/HeadR")},
            {"poz_spate0", Ref(back + "Lamps/TailL")},
            {"poz_spate1", Ref(back + "Lamps/TailR")},
            {"stop0", Ref(back + "Lamps/BrakeL")},
            {"stop1", Ref(back + "Lamps/BrakeR")},
            {"blinkers_left", Refs({"Lamps/IndFL", back + "Lamps/IndRL"})},
            {"blinkers_right", Refs({"Lamps/IndFR", back + "Lamps/IndRR"})}};
  // The visibility test asks the largest part: the body, a truck's box, the lorry's trailer.
  a["main_renderer"] = Ref(lorry()                               ? "Trailer/Body"
                           : car_.kind == CarKind::DeliveryTruck ? "Details"
                                                                 : "Body");
  if (car_.takesColour) a["car_color"] = Ref("Body");
  if (car_.rearAxle2 != 0) {
    a["wheel_rl2"] = Ref("Wheels/RL2");
    a["wheel_rr2"] = Ref("Wheels/RR2");
  }
  if (lorry()) {
    a["trailer"] = Ref("Trailer");
    for (int i = 0; i < 4; ++i)
      a[Numbered("trailer_wheel", i)] = Ref(Numbered("Trailer/Wheels/W", i));
  }
  return a;
}

Json Builder::Build() {
  Json root = Obj(PoolName(car_.number));
  root["tag"] = "Traffic";
  root["components"] = Physics();
  // Culled as one box first: most cars are out of view, and a car has a dozen parts.
  root["components"].push_back(CullGroup());
  const float front = Front(), rear = Rear();
  Json children = Json::array();
  children.push_back(Obj("Body", {0, 0, 0}, {0, 0, 0}, BodyMesh(kit_, car_, d_)));
  children.push_back(Obj("Details", {0, 0, 0}, {0, 0, 0}, DetailsMesh(kit_, car_, d_)));
  children.push_back(Shadow(car_.width + 0.35f, front - rear + 0.45f, 0.5f * (front + rear)));
  children.push_back(Wheels());
  children.push_back(Lamps());
  children.push_back(Rays());
  if (lorry()) children.push_back(Trailer());
  root["children"] = std::move(children);
  buses::SetLayer(root, game::layers::kTraffic);
  return root;
}

}  // namespace

std::uint32_t BrakeForLayers() {
  using namespace game::layers;
  std::uint32_t mask = 0;
  for (const int layer : {kPlayerBus, kRemoteBus, kTraffic, kTrains}) mask |= 1u << layer;
  return mask;
}

Json CarTemplate(TrafficKit& kit, const CarSpec& car) {
  return Builder(kit, car).Build();
}

}  // namespace content::traffic

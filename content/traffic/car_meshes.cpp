#include "content/traffic/car_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace content::traffic {
namespace {

// A length in whole centimetres, for mesh names.
std::string Cm(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100.0f)));
}

// How much larger a lit plate is than its lens, all round.
constexpr float kLampMargin = 0.006f;

const Station& Front(const CarDesign& d) {
  return d.body.stations.front();
}
const Station& Rear(const CarDesign& d) {
  return d.body.stations.back();
}

// A flat panel on an end face (+z at the front, -z at the rear), a few millimetres deep.
void EndPanel(MeshBuilder& b, const Surface& s, float x0, float x1, float y0, float y1, float z,
              bool front, float depth = 0.018f) {
  const float z0 = front ? z - 0.01f : z - depth + 0.01f;
  const float z1 = front ? z + depth - 0.01f : z + 0.01f;
  b.Box(s, {x0, y0, z0}, {x1, y1, z1});
}

// A lamp's lens on both sides (or once, when centred).
void Pair(MeshBuilder& b, const Surface& s, const EndRect& r, bool front, float depth = 0.018f) {
  if (!r.present()) return;
  if (r.x0 < 0) {
    EndPanel(b, s, r.x0, r.x1, r.y0, r.y1, r.z, front, depth);
    return;
  }
  EndPanel(b, s, r.x0, r.x1, r.y0, r.y1, r.z, front, depth);
  EndPanel(b, s, -r.x1, -r.x0, r.y0, r.y1, r.z, front, depth);
}

// Bumpers in the body colour, with their rounded corners.
void Bumpers(MeshBuilder& b, const Surface& paint, const CarDesign& d) {
  const Station& f = Front(d);
  const Station& f1 = d.body.stations[1];
  if (d.frontBumperY1 > d.frontBumperY0) {
    const float w = std::max(f.w, f1.w) - 0.005f;
    b.BevelBox(paint, {-w, d.frontBumperY0, f.z - d.frontBumperDepth},
               {w, d.frontBumperY1, f.z + 0.03f}, 0.09f);
  }
  const Station& r = Rear(d);
  const Station& r1 = d.body.stations[d.body.stations.size() - 2];
  if (d.rearBumperY1 > d.rearBumperY0) {
    const float w = std::max(r.w, r1.w) - 0.005f;
    b.BevelBox(paint, {-w, d.rearBumperY0, r.z - 0.03f},
               {w, d.rearBumperY1, r.z + d.rearBumperDepth}, 0.09f);
  }
}

// A wheel arch: the dark well around a wheel on the lower side, a half disc over a
// rectangle down to the sill.
void Arch(MeshBuilder& b, const Surface& s, float x, float axle, float radius, float centreY,
          float sill) {
  const float side = x < 0 ? -1.0f : 1.0f;
  std::vector<Vec3> p;
  p.push_back({x, sill - 0.02f, axle + radius});
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = glm::radians(180.0f * static_cast<float>(i) / kSteps);
    p.push_back({x, centreY + radius * std::sin(a), axle + radius * std::cos(a)});
  }
  p.push_back({x, sill - 0.02f, axle - radius});
  b.Polygon(s, p, {side, 0, 0});
}

// A box on one side of the car (side -1 left, +1 right) between the distances xIn and xOut
// from the middle.
void SideBox(MeshBuilder& b, const Surface& s, float side, float xIn, float xOut, float y0,
             float y1, float z0, float z1) {
  const float a = side * xIn, c = side * xOut;
  b.Box(s, {std::min(a, c), y0, std::min(z0, z1)}, {std::max(a, c), y1, std::max(z0, z1)});
}

void SideDetails(TrafficKit& kit, MeshBuilder& b, const CarSpec& car, const CarDesign& d) {
  const Surface trim = kit.Material("trim");
  const float archR = car.wheelRadius + 0.07f;
  const float front = Front(d).z, rear = Rear(d).z;
  // Wheel arches where the wheels sit under the loft (a truck's rear wheels are under its
  // box or chassis instead), and a dark sill strip between them.
  std::vector<float> arches;
  for (const float a : {car.frontAxle, car.rearAxle})
    if (a - archR > rear && a + archR < front) arches.push_back(a);
  for (const float a : arches) {
    const Station st = StationAt(d.body, a);
    for (const float side : {-1.0f, 1.0f})
      Arch(b, trim, side * (st.w + 0.003f), a, archR, car.wheelRadius, st.sill);
  }
  if (arches.size() == 2) {
    const float zf = car.frontAxle - archR - 0.02f, zr = car.rearAxle + archR + 0.02f;
    const Station mid = StationAt(d.body, 0.5f * (zf + zr));
    for (const float side : {-1.0f, 1.0f})
      SideBox(b, trim, side, mid.w - 0.005f, mid.w + 0.004f, mid.sill - 0.005f, mid.sill + 0.06f,
              zr, zf);
  }
  // The doors' shut lines on the lower side.
  for (const float z : d.doorLines) {
    const Station st = StationAt(d.body, z);
    for (const float side : {-1.0f, 1.0f})
      SideBox(b, trim, side, st.w - 0.006f, st.w + 0.003f, st.sill + 0.06f, st.shoulder - 0.02f,
              z - 0.006f, z + 0.006f);
  }
}

void EndDetails(TrafficKit& kit, MeshBuilder& b, const CarDesign& d) {
  const Surface trim = kit.Material("trim");
  const Surface chrome = kit.Material("chrome");
  // The grille: a chrome surround with the dark mesh set in it.
  if (d.grille.present()) {
    const EndRect& g = d.grille;
    EndPanel(b, chrome, g.x0 - 0.02f, g.x1 + 0.02f, g.y0 - 0.02f, g.y1 + 0.02f, g.z, true, 0.014f);
    EndPanel(b, trim, g.x0, g.x1, g.y0, g.y1, g.z, true, 0.02f);
  }
  Pair(b, kit.Material("lens_head"), d.head, true);
  Pair(b, kit.Material("lens_ind"), d.indicatorFront, true);
  Pair(b, kit.Material("lens_tail"), d.tail, false);
  Pair(b, kit.Material("lens_ind"), d.indicatorRear, false);
  Pair(b, kit.Material("plate"), d.plateFront, true);
  Pair(b, kit.Material("plate"), d.plateRear, false);
  // The dark lower lips of the bumpers.
  const Station& f = Front(d);
  const Station& r = Rear(d);
  if (d.frontBumperY1 > d.frontBumperY0) {
    const float w = std::max(f.w, d.body.stations[1].w) - 0.04f;
    b.Box(trim, {-w, d.frontBumperY0 - 0.05f, f.z - d.frontBumperDepth + 0.02f},
          {w, d.frontBumperY0 + 0.005f, f.z + 0.02f});
  }
  if (d.rearBumperY1 > d.rearBumperY0) {
    const float w = std::max(r.w, d.body.stations[d.body.stations.size() - 2].w) - 0.04f;
    b.Box(trim, {-w, d.rearBumperY0 - 0.05f, r.z - 0.02f},
          {w, d.rearBumperY0 + 0.005f, r.z + d.rearBumperDepth - 0.02f});
  }
}

// The kind's own parts, in the details' materials.
void Extras(TrafficKit& kit, MeshBuilder& b, const CarSpec& car, const CarDesign& d) {
  const Surface trim = kit.Material("trim");
  const Surface glass = kit.Material("glass");
  const Surface chassis = kit.Material("chassis");
  const Station& r = Rear(d);
  switch (car.kind) {
    case CarKind::Taxi: {
      // The lit roof sign on its base, and a chequered band along each side.
      const Station roof = StationAt(d.body, -0.35f);
      b.BevelBox(trim, {-0.3f, roof.roof, -0.5f}, {0.3f, roof.roof + 0.04f, -0.2f}, 0.03f);
      b.BevelBox(kit.Material("taxi_sign"), {-0.27f, roof.roof + 0.04f, -0.47f},
                 {0.27f, roof.roof + 0.2f, -0.23f}, 0.04f);
      for (int i = 0; i < 14; ++i) {
        const float z0 = 1.0f - 0.13f * static_cast<float>(i);
        const Station st = StationAt(d.body, z0);
        const float y0 = st.shoulder - 0.1f + (i % 2 ? 0.05f : 0.0f);
        for (const float side : {-1.0f, 1.0f})
          SideBox(b, kit.Material("checker"), side, st.w - 0.004f, st.w + 0.004f, y0, y0 + 0.05f,
                  z0 - 0.13f, z0);
      }
      break;
    }
    case CarKind::Estate: {
      // Roof rails along both edges of the roof.
      const Station a = StationAt(d.body, -0.1f);
      for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (a.wRoof - 0.07f);
        b.Box(trim, {x - 0.025f, a.roof + 0.05f, -1.95f}, {x + 0.025f, a.roof + 0.09f, -0.1f});
        for (const float zz : {-0.15f, -1.9f})
          b.Box(trim, {x - 0.03f, a.roof - 0.01f, zz - 0.05f},
                {x + 0.03f, a.roof + 0.06f, zz + 0.05f});
      }
      break;
    }
    case CarKind::Sports: {
      // Side intakes ahead of the rear wheels and twin tail pipes.
      for (const float side : {-1.0f, 1.0f}) {
        const Station st = StationAt(d.body, -0.55f);
        const float x = side * st.w;
        b.Polygon(trim,
                  {{x + side * 0.004f, 0.32f, -0.35f},
                   {x + side * 0.004f, 0.32f, -0.82f},
                   {x + side * 0.004f, 0.55f, -0.82f}},
                  {side, 0, 0});
        b.SetFrame(
            glm::rotate(glm::translate(engine::Mat4(1.0f), Vec3{side * 0.45f, 0.26f, r.z + 0.06f}),
                        glm::radians(90.0f), engine::Vec3(1, 0, 0)));
        b.Frustum(kit.Material("chrome"), {0, 0, 0}, 0.045f, 0.045f, 0.12f, 8);
        b.ResetFrame();
      }
      break;
    }
    case CarKind::Van:
    case CarKind::Minibus: {
      // Windows in the rear doors, the doors' split and a rubbing strip along each side.
      const float top = r.roof - 0.2f, bottom = car.kind == CarKind::Van ? 1.3f : 1.32f;
      if (car.kind == CarKind::Van) {
        EndPanel(b, glass, 0.06f, r.wRoof - 0.12f, bottom, top, r.z, false);
        EndPanel(b, glass, -(r.wRoof - 0.12f), -0.06f, bottom, top, r.z, false);
      } else {
        EndPanel(b, glass, -(r.wRoof - 0.12f), r.wRoof - 0.12f, bottom, top, r.z, false);
      }
      EndPanel(b, trim, -0.012f, 0.012f, r.sill + 0.22f, r.roof - 0.06f, r.z, false, 0.016f);
      const Station st = StationAt(d.body, 0);
      for (const float side : {-1.0f, 1.0f})
        SideBox(b, trim, side, st.w - 0.004f, st.w + 0.012f, 0.5f, 0.6f, r.z + 0.15f,
                car.frontAxle - car.wheelRadius - 0.12f);
      break;
    }
    case CarKind::Pickup: {
      // The tailgate's handle.
      EndPanel(b, trim, -0.14f, 0.14f, 0.94f, 0.99f, r.z, false);
      break;
    }
    case CarKind::DeliveryTruck: {
      // The box body on its chassis, with the rear doors, a stripe and an under-run bar.
      const float w = car.width / 2, front = 1.45f, back = -car.length / 2, floor = 1.05f;
      const Surface cargo = kit.Material("cargo");
      b.Box(chassis, {-0.5f, 0.55f, back + 0.1f}, {0.5f, floor, 1.6f});
      b.BevelBox(cargo, {-w, floor, back}, {w, car.height, front}, 0.05f);
      for (const float side : {-1.0f, 1.0f}) {
        SideBox(b, kit.Material("stripe"), side, w - 0.004f, w + 0.006f, 1.5f, 1.7f, back + 0.3f,
                front - 0.3f);
        // Side guards between the axles.
        SideBox(b, trim, side, w - 0.17f, w - 0.13f, 0.55f, 0.75f,
                car.rearAxle + car.wheelRadius + 0.15f, car.frontAxle - car.wheelRadius - 0.15f);
      }
      EndPanel(b, trim, -0.012f, 0.012f, floor + 0.05f, car.height - 0.08f, back, false, 0.016f);
      for (const float x : {-w + 0.08f, w - 0.08f})
        EndPanel(b, trim, x - 0.012f, x + 0.012f, floor + 0.05f, car.height - 0.08f, back, false,
                 0.016f);
      b.Box(trim, {-w + 0.1f, 0.45f, back - 0.05f}, {w - 0.1f, 0.62f, back + 0.08f});
      for (const float side : {-1.0f, 1.0f})
        SideBox(b, chassis, side, 0.42f, 0.5f, 0.5f, floor, back + 0.02f, back + 0.5f);
      // Mudguards over the rear wheels.
      b.Box(trim, {-w + 0.02f, 0.96f, car.rearAxle - car.wheelRadius - 0.1f},
            {w - 0.02f, floor, car.rearAxle + car.wheelRadius + 0.1f});
      break;
    }
    case CarKind::Lorry: {
      // The chassis behind the cab: rails, the coupling plate, a fuel tank, mudguards, and the
      // step under each door.
      const float w = car.width / 2, back = -car.length / 2;
      b.Box(chassis, {-0.48f, 0.62f, back + 0.05f}, {0.48f, 1.02f, 1.0f});
      b.Box(trim, {-0.9f, 1.02f, car.rearAxle - 1.05f}, {0.9f, 1.12f, car.rearAxle + 0.55f});
      b.SetFrame(glm::rotate(glm::translate(engine::Mat4(1.0f), Vec3{w - 0.4f, 0.9f, -0.5f}),
                             glm::radians(90.0f), engine::Vec3(1, 0, 0)));
      b.Frustum(kit.Material("hub"), {0, 0, 0}, 0.32f, 0.32f, 1.3f, 10);
      b.ResetFrame();
      b.Box(chassis, {-w + 0.15f, 0.6f, -0.55f}, {-w + 0.55f, 1.1f, 0.45f});  // battery box
      b.Box(trim, {-w + 0.05f, 1.08f, car.rearAxle2 - car.wheelRadius - 0.1f},
            {w - 0.05f, 1.14f, car.rearAxle + car.wheelRadius + 0.1f});
      for (const float side : {-1.0f, 1.0f})
        SideBox(b, trim, side, w - 0.2f, w - 0.02f, 0.45f, 0.52f, 1.1f,
                car.frontAxle - car.wheelRadius - 0.12f);
      b.Box(trim, {-w + 0.1f, 0.45f, back - 0.04f}, {w - 0.1f, 0.62f, back + 0.08f});
      break;
    }
    default:
      break;
  }
}

void BuildTrailer(TrafficKit& kit, MeshBuilder& b) {
  const TrailerSpec& t = Trailer();
  const float w = t.width / 2, front = t.front - t.kingpin, back = front - t.length;
  const float deck = t.deck, top = t.height;
  const Surface cargo = kit.Material("cargo"), curtain = kit.Material("curtain");
  const Surface trim = kit.Material("trim"), chassis = kit.Material("chassis");
  // The box: a white frame with a curtain down each side and doors at the back.
  b.BevelBox(cargo, {-w, deck, back}, {w, top, front}, 0.05f);
  for (const float side : {-1.0f, 1.0f})
    SideBox(b, curtain, side, w - 0.004f, w + 0.008f, deck + 0.12f, top - 0.14f, back + 0.2f,
            front - 0.2f);
  EndPanel(b, trim, -0.012f, 0.012f, deck + 0.06f, top - 0.08f, back, false, 0.016f);
  for (const float x : {-w + 0.08f, w - 0.08f})
    EndPanel(b, trim, x - 0.012f, x + 0.012f, deck + 0.06f, top - 0.08f, back, false, 0.016f);
  // Chassis rails, the landing legs, the side guards and the under-run bar with the lamps.
  // The rails run from behind the tractor's coupling to the back.
  b.Box(chassis, {-0.5f, deck - 0.3f, back + 0.1f}, {0.5f, deck, -1.4f});
  for (const float side : {-1.0f, 1.0f}) {
    SideBox(b, chassis, side, 0.73f, 0.87f, 0.25f, deck - 0.05f, -1.75f, -1.6f);
    SideBox(b, chassis, side, 0.65f, 0.95f, 0.22f, 0.27f, -1.8f, -1.55f);
    SideBox(b, trim, side, w - 0.1f, w - 0.06f, 0.55f, 0.75f, t.axles[0] - t.kingpin + 0.8f, -2.0f);
  }
  b.Box(trim, {-w + 0.02f, deck - 0.06f, t.axles[1] - t.kingpin - 0.65f},
        {w - 0.02f, deck, t.axles[0] - t.kingpin + 0.65f});
  b.Box(trim, {-w + 0.1f, 0.45f, back - 0.06f}, {w - 0.1f, 0.66f, back + 0.1f});
  b.Box(trim, {-w + 0.05f, 0.98f, back - 0.05f}, {w - 0.05f, deck, back + 0.02f});
  const EndRect tail = TrailerTail(), ind = TrailerIndicator();
  Pair(b, kit.Material("lens_tail"), tail, false);
  Pair(b, kit.Material("lens_ind"), ind, false);
  Pair(b, kit.Material("plate"), {-0.26f, 0.26f, 0.48f, 0.62f, back - 0.06f}, false);
}

}  // namespace

Vec3 LensCentre(const EndRect& lens, bool rightSide) {
  const float x = 0.5f * (lens.x0 + lens.x1);
  return {rightSide ? x : -x, 0.5f * (lens.y0 + lens.y1), lens.z};
}

namespace {

// The side mirrors' housings, in the body colour, just behind the windscreen pillars.
void Mirrors(MeshBuilder& b, const Surface& paint, const CarSpec& car, const CarDesign& d) {
  const Station m = StationAt(d.body, d.mirrorZ);
  const float big = car.height > 2 ? 1.5f : 1.0f;  // vans and trucks carry large mirrors
  for (const float side : {-1.0f, 1.0f})
    SideBox(b, paint, side, m.wWaist - 0.02f, m.wWaist + 0.17f * big, d.mirrorY,
            d.mirrorY + 0.1f * big, d.mirrorZ - 0.09f, d.mirrorZ - 0.02f);
}

}  // namespace

Components BodyMesh(TrafficKit& kit, const CarSpec& car, const CarDesign& design) {
  return kit.Mesh(std::string(car.name) + "_body", [&](MeshBuilder& b) {
    const Surface paint = kit.Paint(car);
    BuildShell(b, paint, design.body);
    Bumpers(b, paint, design);
    Mirrors(b, paint, car, design);
    if (car.kind == CarKind::Sports) {
      // A lip spoiler on the boot lid.
      const Station s = StationAt(design.body, -2.1f);
      b.BevelBox(paint, {-0.7f, s.waist, -2.2f}, {0.7f, s.waist + 0.06f, -2.02f}, 0.04f);
    }
  });
}

Components DetailsMesh(TrafficKit& kit, const CarSpec& car, const CarDesign& design) {
  return kit.Mesh(std::string(car.name) + "_details", [&](MeshBuilder& b) {
    BuildGlazing(b, kit.Material("glass"), design.body);
    BuildCovers(b, kit.Material("trim"), design.body);
    SideDetails(kit, b, car, design);
    EndDetails(kit, b, design);
    Extras(kit, b, car, design);
  });
}

Components WheelMesh(TrafficKit& kit, float radius, float width) {
  return kit.Mesh("wheel_" + Cm(radius) + "_" + Cm(width), [&](MeshBuilder& b) {
    // Built about the vertical axis, then laid on its side: the axle runs along x. The rim and
    // its centre are flat discs just proud of both faces of the tyre, so one mesh serves
    // either side of the car.
    b.SetFrame(glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), engine::Vec3(0, 0, 1)));
    b.Frustum(kit.Material("rubber"), {0, -width / 2, 0}, radius, radius, width, 12);
    for (const float face : {-1.0f, 1.0f}) {
      auto disc = [&](float r, int sides, float lift) {
        std::vector<Vec3> p;
        for (const engine::Vec2& q : pieces::RegularPolygon(0, 0, r, sides))
          p.push_back({q.x, face * (width / 2 + lift), q.y});
        return p;
      };
      b.Polygon(kit.Material("hub"), disc(radius * 0.62f, 10, 0.004f), {0, face, 0});
      b.Polygon(kit.Material("trim"), disc(radius * 0.18f, 6, 0.008f), {0, face, 0});
    }
  });
}

namespace {

struct LampLook {
  const char* name;
  const char* lit;
  const char* halo;
  float haloSize;
};

const LampLook& LookOf(LampKind kind) {
  static constexpr LampLook kLooks[] = {{"head", "lamp_head", "halo_head", 1.1f},
                                        {"tail", "lamp_tail", "halo_red", 0.55f},
                                        {"brake", "lamp_brake", "halo_red", 0.8f},
                                        {"ind", "lamp_ind", "halo_ind", 0.6f}};
  return kLooks[static_cast<int>(kind)];
}

float HaloSize(LampKind kind, float hw, float hh) {
  return std::max(LookOf(kind).haloSize, 2 * std::max(hw, hh) + 0.2f);
}

}  // namespace

float LampOriginDrop(LampKind kind, const EndRect& lens) {
  const float hw = 0.5f * (lens.x1 - lens.x0) + kLampMargin;
  const float hh = 0.5f * (lens.y1 - lens.y0) + kLampMargin;
  return HaloSize(kind, hw, hh) / 2;
}

Components LampMesh(TrafficKit& kit, LampKind kind, const EndRect& lens) {
  const LampLook& look = LookOf(kind);
  const float hw = 0.5f * (lens.x1 - lens.x0) + kLampMargin;
  const float hh = 0.5f * (lens.y1 - lens.y0) + kLampMargin;
  // The mesh's origin is at the foot of the halo, so that the halo's picture spans its face
  // once from bottom to top (a wall's texture rows are counted from its own y = 0).
  const float s = HaloSize(kind, hw, hh);
  const std::string name =
      std::string("lamp_") + look.name + "_" + Cm(20 * hw) + "_" + Cm(20 * hh) + "_" + Cm(s);
  return kit.Mesh(
      name,
      [&](MeshBuilder& b) {
        b.Box(kit.Material(look.lit), {-hw, s / 2 - hh, 0}, {hw, s / 2 + hh, 0.012f});
        // The halo: a soft glow facing out, seen from in front of the lamp only.
        const Surface halo{kit.MaterialPath(look.halo), s};
        b.Polygon(halo,
                  {{-s / 2, 0, 0.02f}, {s / 2, 0, 0.02f}, {s / 2, s, 0.02f}, {-s / 2, s, 0.02f}},
                  {0, 0, 1});
      },
      /*castShadows=*/false);
}

Components ShadowMesh(TrafficKit& kit) {
  return kit.Mesh(
      "shadow",
      [&](MeshBuilder& b) {
        b.Polygon({kit.MaterialPath("shadow"), 1},
                  {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                  {0, 1, 0});
      },
      /*castShadows=*/false);
}

Components TrailerMesh(TrafficKit& kit) {
  return kit.Mesh("lorry_trailer", [&](MeshBuilder& b) { BuildTrailer(kit, b); });
}

EndRect TrailerTail() {
  const TrailerSpec& t = Trailer();
  return {0.86f, 1.16f, 1.04f, 1.2f, t.front - t.kingpin - t.length - 0.05f};
}

EndRect TrailerIndicator() {
  const TrailerSpec& t = Trailer();
  return {0.6f, 0.82f, 1.04f, 1.2f, t.front - t.kingpin - t.length - 0.05f};
}

}  // namespace content::traffic

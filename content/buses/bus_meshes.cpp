#include "content/buses/bus_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace content::buses {
namespace {

std::string Cm(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100.0f)));
}

bool NearDoor(float z, const Section& s, float doorWidth, float margin) {
  for (const float d : s.doors)
    if (std::fabs(z - d) < doorWidth / 2 + margin) return true;
  return false;
}

// Window pillars along the glazing, about every 1.6 m, leaving the doorways clear on the
// kerb side.
std::vector<float> PillarsOf(const Section& s) {
  std::vector<float> z;
  const float length = s.front - s.rear;
  const int bays = std::max(2, static_cast<int>(std::lround(length / 1.6f)));
  for (int i = 1; i < bays; ++i) z.push_back(s.rear + length * static_cast<float>(i) / bays);
  return z;
}

// One deck's glazing with its pillars between y0 and y1.
void Glazing(BusKit& kit, MeshBuilder& b, const BusSpec& bus, const BusLayout& l, const Section& s,
             float y0, float y1) {
  const float w = bus.width / 2;
  const Surface main = kit.Main(bus);
  b.BevelBox(kit.Glass(), {-w + 0.02f, y0, s.rear + 0.02f}, {w - 0.02f, y1, s.front - 0.02f},
             0.12f);
  for (const float z : PillarsOf(s)) {
    b.Box(main, {-w - 0.004f, y0, z - 0.07f}, {-w + 0.03f, y1, z + 0.07f});
    if (!NearDoor(z, s, l.doorWidth, 0.1f))
      b.Box(main, {w - 0.03f, y0, z - 0.07f}, {w + 0.004f, y1, z + 0.07f});
  }
}

void BuildBody(BusKit& kit, MeshBuilder& b, const BusSpec& bus, const BusLayout& l,
               const Section& s) {
  const float w = bus.width / 2, h = bus.height;
  const Surface main = kit.Main(bus), band = kit.Band(bus), accent = kit.Accent(bus);
  const Surface trim = kit.Trim();
  const bool dd = bus.kind == BusKind::DoubleDecker;
  const float upperBottom = l.windowTop + 0.45f, upperTop = h - 0.3f;

  // Lower panels, glazing, roof. The livery's main colour comes first: it is the slot the
  // body's colour component tints.
  b.BevelBox(main, {-w, kSkirt, s.rear}, {w, l.beltline, s.front}, 0.14f);
  Glazing(kit, b, bus, l, s, l.beltline, l.windowTop);
  if (dd) {
    b.BevelBox(main, {-w, l.windowTop, s.rear}, {w, upperBottom, s.front}, 0.14f);
    Glazing(kit, b, bus, l, s, upperBottom, upperTop);
    b.BevelBox(main, {-w, upperTop, s.rear}, {w, h - 0.06f, s.front}, 0.14f);
  } else {
    b.BevelBox(main, {-w, l.windowTop, s.rear}, {w, h - 0.06f, s.front}, 0.14f);
  }
  b.BevelBox(accent, {-w + 0.12f, h - 0.06f, s.rear + 0.2f}, {w - 0.12f, h, s.front - 0.2f}, 0.1f);

  // Livery: a wide band under the windows and a thin accent stripe low down.
  b.Box(band, {-w - 0.006f, l.beltline - 0.3f, s.rear + 0.25f},
        {w + 0.006f, l.beltline - 0.06f, s.front - 0.25f});
  b.Box(accent, {-w - 0.007f, 0.5f, s.rear + 0.3f}, {w + 0.007f, 0.6f, s.front - 0.3f});
  if (dd)
    b.Box(band, {-w - 0.006f, l.windowTop + 0.1f, s.rear + 0.25f},
          {w + 0.006f, l.windowTop + 0.3f, s.front - 0.25f});

  // Wheel arches (dark, so the wheels read), doorways on the kerb side.
  for (const float a : s.axles)
    b.Box(trim, {-w - 0.009f, kSkirt, a - 0.64f}, {w + 0.009f, kWheelRadius * 2 + 0.1f, a + 0.64f});
  for (const float d : s.doors)
    b.Box(trim, {w - 0.01f, kSkirt + 0.04f, d - l.doorWidth / 2},
          {w + 0.005f, l.windowTop - 0.02f, d + l.doorWidth / 2});

  if (s.cab) {
    // Windscreen down to the bumper line, bumper, grille badge, destination display above.
    const float screenTop = l.windowTop - 0.02f;
    b.Box(kit.Glass(), {-w + 0.08f, 0.92f, s.front - 0.05f},
          {w - 0.08f, screenTop, s.front + 0.006f});
    b.Box(trim, {-w + 0.05f, kSkirt, s.front - 0.1f}, {w - 0.05f, 0.6f, s.front + 0.06f});
    b.Box(kit.Material("chrome"), {-0.25f, 0.66f, s.front}, {0.25f, 0.74f, s.front + 0.012f});
    const float dy = l.windowTop + 0.05f;
    b.Box(kit.Material("display_back"), {-w + 0.3f, dy, s.front - 0.03f},
          {w - 0.3f, dy + 0.3f, s.front + 0.012f});
    b.Box(kit.Display(), {-w + 0.38f, dy + 0.05f, s.front},
          {w - 0.38f, dy + 0.25f, s.front + 0.016f});
    // The side display by the front door.
    b.Box(kit.Display(), {w, l.windowTop - 0.32f, s.front - 2.3f},
          {w + 0.012f, l.windowTop - 0.1f, s.front - 1.5f});
  }
  if (s.tail) {
    b.Box(trim, {-w + 0.05f, kSkirt, s.rear - 0.06f}, {w - 0.05f, 0.6f, s.rear + 0.1f});
    if (bus.kind != BusKind::Electric)
      b.Box(trim, {-w + 0.3f, 0.7f, s.rear - 0.008f}, {w - 0.3f, l.beltline - 0.1f, s.rear});
    b.Box(kit.Display(), {-0.5f, l.windowTop + 0.08f, s.rear - 0.016f},
          {0.5f, l.windowTop + 0.26f, s.rear});
  }
  switch (bus.kind) {
    case BusKind::Electric:  // battery pods and a charging rail on the roof
      b.BevelBox(kit.Material("battery"), {-w + 0.3f, h, s.rear + 1.5f},
                 {w - 0.3f, h + 0.3f, s.front - 3.0f}, 0.12f);
      if (s.cab)
        b.Box(kit.Material("chrome"), {-0.6f, h, s.front - 2.5f},
              {0.6f, h + 0.45f, s.front - 2.3f});
      break;
    case BusKind::Coach:  // luggage bay doors between the axles
      for (float z = s.axles.back() + 0.9f; z < s.axles.front() - 1.5f; z += 1.4f)
        for (const float x : {-w - 0.008f, w})
          b.Box(trim, {x, 0.45f, z}, {x + 0.008f, l.beltline - 0.36f, z + 0.03f});
      break;
    default:
      break;
  }
}

void Slab(MeshBuilder& b, const Surface& s, const Vec3& lo, const Vec3& hi) {
  b.Box(s, lo, hi, true);
}

void BuildInterior(BusKit& kit, MeshBuilder& b, const BusSpec& bus, const BusLayout& l,
                   const Section& s) {
  const float w = bus.width / 2;
  const Surface panel = kit.Material("panel"), floor = kit.Material("floor");
  const Surface ceiling = kit.Material("ceiling"), dash = kit.Material("dash");
  const Surface seat = kit.Material("seat"), frame = kit.Material("seat_frame");
  const Surface pole = kit.Material("pole");
  const bool dd = bus.kind == BusKind::DoubleDecker;
  const float f = l.floor;

  Slab(b, floor, {-w + 0.06f, f - 0.06f, s.rear + 0.08f}, {w - 0.06f, f, s.front - 0.08f});
  // Side walls up to the windows (the kerb side broken by the doorways), ceiling, rear wall.
  Slab(b, panel, {-w + 0.04f, f, s.rear + 0.06f}, {-w + 0.09f, l.beltline, s.front - 0.06f});
  float from = s.rear + 0.06f;
  for (const float d : s.doors) {
    if (d - l.doorWidth / 2 > from)
      Slab(b, panel, {w - 0.09f, f, from}, {w - 0.04f, l.beltline, d - l.doorWidth / 2});
    from = d + l.doorWidth / 2;
  }
  if (s.front - 0.06f > from)
    Slab(b, panel, {w - 0.09f, f, from}, {w - 0.04f, l.beltline, s.front - 0.06f});
  for (const float z : PillarsOf(s))
    for (const float x : {-w + 0.04f, w - 0.1f})
      if (x < 0 || !NearDoor(z, s, l.doorWidth, 0.1f))
        Slab(b, panel, {x, l.beltline, z - 0.05f}, {x + 0.06f, l.windowTop, z + 0.05f});
  Slab(b, ceiling, {-w + 0.04f, l.windowTop + 0.02f, s.rear + 0.06f},
       {w - 0.04f, l.windowTop + 0.08f, s.front - 0.06f});
  if (s.tail)
    Slab(b, panel, {-w + 0.05f, f, s.rear + 0.06f}, {w - 0.05f, l.beltline, s.rear + 0.12f});
  if (dd) {  // the upper deck's floor on the lower ceiling, its own ceiling under the roof
    Slab(b, floor, {-w + 0.06f, l.windowTop + 0.08f, s.rear + 0.08f},
         {w - 0.06f, l.windowTop + 0.14f, s.front - 0.08f});
    Slab(b, ceiling, {-w + 0.04f, bus.height - 0.3f, s.rear + 0.06f},
         {w - 0.04f, bus.height - 0.24f, s.front - 0.06f});
  }

  // Poles by the doorways and along the aisle.
  const float poleTop = l.windowTop + 0.02f - f;
  for (const float d : s.doors) {
    b.Frustum(pole, {w - 0.3f, f, d - l.doorWidth / 2 - 0.05f}, 0.02f, 0.02f, poleTop, 6, false);
    b.Frustum(pole, {w - 0.3f, f, d + l.doorWidth / 2 + 0.05f}, 0.02f, 0.02f, poleTop, 6, false);
  }
  int n = 0;
  for (float z = s.rear + 1.6f; z < s.front - 2.5f; z += 2.4f, ++n)
    b.Frustum(pole, {(n % 2 ? 0.3f : -0.3f), f, z}, 0.02f, 0.02f, poleTop, 6, false);

  for (const Seat& st : Seats(bus, l, s)) {
    const Vec3 p = st.position;
    // Cushion on a plinth to the floor, and the back: two boxes, so a full saloon stays light.
    b.Box(seat, {p.x - 0.21f, f, p.z - 0.2f}, {p.x + 0.21f, p.y, p.z + 0.22f});
    b.Box(seat, {p.x - 0.21f, p.y, p.z - 0.27f}, {p.x + 0.21f, p.y + 0.58f, p.z - 0.19f});
  }

  if (!s.cab) return;
  // The cab: dashboard across the front, A-pillars, the header over the windscreen, the
  // windscreen itself, the driver's seat on its raised platform, the steering wheel and the
  // screen behind the driver.
  const float dashTop = std::max(l.beltline - 0.12f, 1.05f);
  b.BevelBox(dash, {-w + 0.08f, f, s.front - 0.75f}, {w - 0.08f, dashTop, s.front - 0.1f}, 0.06f);
  for (const float x : {-w + 0.04f, w - 0.16f})
    Slab(b, dash, {x, l.beltline, s.front - 0.3f}, {x + 0.12f, l.windowTop, s.front - 0.06f});
  Slab(b, dash, {-w + 0.04f, l.windowTop - 0.04f, s.front - 0.5f},
       {w - 0.04f, l.windowTop + 0.08f, s.front - 0.06f});
  Slab(b, kit.Material("windscreen"), {-w + 0.08f, 0.92f, s.front - 0.07f},
       {w - 0.08f, l.windowTop - 0.02f, s.front - 0.06f});
  const float dx = -0.62f, dz = l.driverSeat, platform = f + 0.22f;
  Slab(b, floor, {-w + 0.06f, f, dz - 0.7f}, {-0.05f, platform, s.front - 0.75f});
  b.Box(seat, {dx - 0.26f, platform + 0.35f, dz - 0.25f},
        {dx + 0.26f, platform + 0.47f, dz + 0.25f});
  b.Box(seat, {dx - 0.26f, platform + 0.47f, dz - 0.34f},
        {dx + 0.26f, platform + 1.25f, dz - 0.24f});
  b.Box(frame, {dx - 0.08f, platform, dz - 0.08f}, {dx + 0.08f, platform + 0.35f, dz + 0.08f});
  Slab(b, panel, {-w + 0.06f, f, dz - 0.62f}, {-0.1f, platform + 1.2f, dz - 0.56f});
  // Wheel and column, the wheel tilted back towards the driver.
  const Vec3 hub{dx, platform + 0.95f, dz + 0.55f};
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), hub);
  m = glm::rotate(m, glm::radians(-55.0f), engine::Vec3(1, 0, 0));
  b.SetFrame(m);
  b.Frustum(dash, {0, -0.02f, 0}, 0.24f, 0.24f, 0.035f, 14);
  b.Frustum(frame, {0, -0.5f, 0}, 0.035f, 0.035f, 0.48f, 6);
  b.ResetFrame();
}

}  // namespace

std::vector<Seat> Seats(const BusSpec& bus, const BusLayout& l, const Section& s) {
  std::vector<Seat> seats;
  const bool coach = bus.kind == BusKind::Coach;
  const float pitch = coach ? 0.85f : 0.78f;
  const float first = s.cab ? l.driverSeat - 1.3f : s.front - 0.6f;
  auto rows = [&](float floor, float top, bool stairs) {
    for (float z = top; z > s.rear + 0.6f; z -= pitch)
      for (const float x : {-0.95f, -0.5f, 0.5f, 0.95f}) {
        if (x > 0 && NearDoor(z, s, l.doorWidth, 0.45f)) continue;
        // Stairs to the upper deck behind the front door.
        if (stairs && x > 0 && z > s.front - 3.4f) continue;
        seats.push_back({{x, floor + 0.45f, z}});
      }
  };
  rows(l.floor, first, false);
  if (bus.kind == BusKind::DoubleDecker) rows(l.windowTop + 0.14f, s.front - 0.7f, true);
  return seats;
}

const std::vector<Json>& BodyMesh(BusKit& kit, const BusSpec& bus, const BusLayout& layout,
                                  const Section& section) {
  return kit.Mesh("bus" + std::to_string(bus.number) + "_" + section.name,
                  [&](MeshBuilder& b) { BuildBody(kit, b, bus, layout, section); });
}

const std::vector<Json>& InteriorMesh(BusKit& kit, const BusSpec& bus, const BusLayout& layout,
                                      const Section& section) {
  // The interior carries no livery: buses of one kind and size share it.
  // A battery bus is laid out as the city bus; only a double-decker's height shows inside.
  const BusKind kind = bus.kind == BusKind::Electric ? BusKind::City : bus.kind;
  const std::string key = std::string("interior_") + std::to_string(static_cast<int>(kind)) + "_" +
                          Cm(bus.length) + "_" +
                          (kind == BusKind::DoubleDecker ? Cm(bus.height) : "") + section.name;
  return kit.Mesh(key, [&](MeshBuilder& b) { BuildInterior(kit, b, bus, layout, section); });
}

const std::vector<Json>& WheelMesh(BusKit& kit) {
  return kit.Mesh("wheel", [&](MeshBuilder& b) {
    // Built about the vertical axis, then laid on its side: the axle runs along x.
    b.SetFrame(glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), engine::Vec3(0, 0, 1)));
    b.Frustum(kit.Material("rubber"), {0, -0.15f, 0}, kWheelRadius, kWheelRadius, 0.3f, 16);
    b.Frustum(kit.Material("hub"), {0, -0.158f, 0}, 0.3f, 0.3f, 0.316f, 10);
    b.Frustum(kit.Trim(), {0, -0.162f, 0}, 0.08f, 0.08f, 0.324f, 8);
  });
}

const std::vector<Json>& LampMesh(BusKit& kit, const std::string& kind) {
  struct Size {
    const char* kind;
    const char* material;
    float w, h;
  };
  static constexpr Size kSizes[] = {{"head", "lamp_head_off", 0.34f, 0.18f},
                                    {"high", "lamp_head_off", 0.18f, 0.18f},
                                    {"brake", "lamp_brake_off", 0.16f, 0.32f},
                                    {"ind", "lamp_ind_off", 0.14f, 0.12f},
                                    {"rev", "lamp_rev_off", 0.14f, 0.12f}};
  const Size* size = &kSizes[0];
  for (const Size& s : kSizes)
    if (kind == s.kind) size = &s;
  return kit.Mesh(std::string("lamp_") + size->kind, [&](MeshBuilder& b) {
    b.BevelBox(kit.Material(size->material), {-size->w / 2, -size->h / 2, -0.025f},
               {size->w / 2, size->h / 2, 0.025f}, 0.02f);
  });
}

const std::vector<Json>& MirrorGlassMesh(BusKit& kit) {
  // One pane facing back (-z) towards the driver: its normal is the mesh's first, which the
  // planar reflection takes as the mirror's plane.
  return kit.Mesh("mirror_glass", [&](MeshBuilder& b) {
    b.Polygon(kit.Material("mirror"),
              {{-0.12f, -0.2f, 0}, {0.12f, -0.2f, 0}, {0.12f, 0.2f, 0}, {-0.12f, 0.2f, 0}},
              {0, 0, -1});
  });
}

const std::vector<Json>& MirrorArmMesh(BusKit& kit) {
  return kit.Mesh("mirror_arm", [&](MeshBuilder& b) {
    b.Box(kit.Trim(), {-0.14f, -0.24f, 0.002f}, {0.14f, 0.24f, 0.05f});  // housing, in front
    b.Box(kit.Trim(), {-0.02f, 0.2f, 0.01f}, {0.02f, 0.5f, 0.04f});      // arm to the roof
  });
}

const std::vector<Json>& WiperMesh(BusKit& kit, bool left) {
  return kit.Mesh(left ? "wiper_l" : "wiper_r", [&](MeshBuilder& b) {
    const float x0 = left ? 0.0f : -0.85f, x1 = left ? 0.85f : 0.0f;
    b.Box(kit.Trim(), {x0, -0.015f, 0}, {x1, 0.015f, 0.025f});
  });
}

const std::vector<Json>& DoorLeafMesh(BusKit& kit, float width, float bottom, float top,
                                      bool frontLeaf) {
  const std::string name = std::string("door_") + (frontLeaf ? "front_" : "rear_") + Cm(width) +
                           "_" + Cm(bottom) + "_" + Cm(top);
  return kit.Mesh(name, [&](MeshBuilder& b) {
    const float z0 = frontLeaf ? -width : 0.0f, z1 = frontLeaf ? 0.0f : width;
    b.Box(kit.Trim(), {0, bottom, z0}, {0.04f, top, z1});
    b.Box(kit.Glass(), {0.04f, bottom + 0.18f, z0 + 0.06f}, {0.05f, top - 0.08f, z1 - 0.06f});
  });
}

const std::vector<Json>& NeedleMesh(BusKit& kit) {
  return kit.Mesh("needle", [&](MeshBuilder& b) {
    b.Box(kit.Material("needle"), {-0.004f, 0, -0.012f}, {0.004f, 0.06f, -0.006f});
  });
}

const std::vector<Json>& DialMesh(BusKit& kit) {
  return kit.Mesh("dial", [&](MeshBuilder& b) {
    b.SetFrame(glm::rotate(engine::Mat4(1.0f), glm::radians(-90.0f), engine::Vec3(1, 0, 0)));
    b.Frustum(kit.Material("dial"), {0, 0, 0}, 0.075f, 0.075f, 0.006f, 16);
  });
}

const std::vector<Json>& BellowsMesh(BusKit& kit, const BusSpec& bus) {
  return kit.Mesh("bellows_" + Cm(bus.width) + "_" + Cm(bus.height), [&](MeshBuilder& b) {
    const float w = bus.width / 2 - 0.08f;
    const int ribs = 7;
    for (int i = 0; i < ribs; ++i) {
      const float z0 = -kHingeGap / 2 - 0.2f + (kHingeGap + 0.4f) * i / ribs;
      const float z1 = z0 + (kHingeGap + 0.4f) / ribs;
      const float in = i % 2 ? 0.05f : 0.0f;
      b.Box(kit.Material("bellows"), {-w + in, kSkirt + 0.1f + in, z0},
            {w - in, bus.height - 0.12f - in, z1});
    }
  });
}

}  // namespace content::buses

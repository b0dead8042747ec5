#pragma once
// The meshes of a bus: the bodywork of a section (bevelled panels, dark glazing, livery
// stripes, wheel arches, doorways, destination displays), its interior (floor, walls, seats,
// poles, and in the driven section the driver's cab with dashboard, seat, wheel and
// windscreen), and the small parts every bus shares (wheels, lamps, mirrors, wipers, door
// leaves, instrument needles, the bellows of an articulated bus).
#include <vector>

#include "content/buses/bus_kit.h"

namespace content::buses {

// One body section along z from rear to front, in the section's own frame.
struct Section {
  float front = 6, rear = -6;
  std::vector<float> axles;   // z of each axle
  std::vector<float> doors;   // z of each doorway centre on the +x (kerb) side
  bool cab = true;            // the driven front end: windscreen, front display, headlamps
  bool tail = true;           // the rear end: rear bumper and display, engine grille
  const char* name = "body";  // distinguishes the sections of one bus in mesh names
};

// A seat's cushion centre (where a figure's origin sits), facing +z.
struct Seat {
  Vec3 position;
};

const std::vector<Json>& BodyMesh(BusKit& kit, const BusSpec& bus, const BusLayout& layout,
                                  const Section& section);
const std::vector<Json>& InteriorMesh(BusKit& kit, const BusSpec& bus, const BusLayout& layout,
                                      const Section& section);
// The seats of a section, front to back; the same seats InteriorMesh draws.
std::vector<Seat> Seats(const BusSpec& bus, const BusLayout& layout, const Section& section);

const std::vector<Json>& WheelMesh(BusKit& kit);
// Lamp kinds: "head", "high", "brake", "ind", "rev" (each drawn unlit).
const std::vector<Json>& LampMesh(BusKit& kit, const std::string& kind);
const std::vector<Json>& MirrorGlassMesh(BusKit& kit);
const std::vector<Json>& MirrorArmMesh(BusKit& kit);
const std::vector<Json>& WiperMesh(BusKit& kit, bool left);
// A door leaf of width and height, hinged at its origin: it extends towards -z (front leaf)
// or +z (rear leaf) and stands out of the body towards +x.
const std::vector<Json>& DoorLeafMesh(BusKit& kit, float width, float bottom, float top,
                                      bool frontLeaf);
const std::vector<Json>& NeedleMesh(BusKit& kit);
const std::vector<Json>& DialMesh(BusKit& kit);
const std::vector<Json>& BellowsMesh(BusKit& kit, const BusSpec& bus);

// The lowest edge of the bodywork, just above the road.
inline constexpr float kSkirt = 0.32f;
// Wheel radius of every bus.
inline constexpr float kWheelRadius = 0.5f;

}  // namespace content::buses

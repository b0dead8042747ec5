#pragma once
// The twenty buses of the fleet, numbered in the order the garage unlocks them: what kind of
// bus each is, its size, livery, engine and gearing, and the figures the garage shows. Power,
// mass and gearing rise along the table, so a bus unlocked later pulls harder.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/names/fleet.h"

namespace content::buses {

inline constexpr int kBusCount = game::fleet::kBusCount;

enum class BusKind {
  Midi,          // a short town bus, two doors
  City,          // the 12 m low-floor city bus, three doors
  Electric,      // a 12 m battery bus: no exhaust, roof battery pods
  DoubleDecker,  // two decks, 4.3 m tall
  Coach,         // high floor, two doors, luggage bays
  Articulated,   // front section and a hinged rear section
};

struct Livery {
  engine::Color main;    // the body
  engine::Color band;    // the window band and the skirt stripe
  engine::Color accent;  // the roof, bumpers and a thin stripe
};

struct BusSpec {
  int number = 0;
  BusKind kind = BusKind::City;
  const char* model = "";        // for the reader and the destination display
  const char* destination = "";  // shown on the front display
  float length = 12;             // m, of the driven section
  float width = 2.55f;
  float height = 3.1f;
  Livery livery;
  // Engine and gearbox.
  float powerKw = 170;
  float torqueNm = 1000;
  float maxRpm = 2600;
  std::vector<float> gearRatios;  // reverse, neutral, forward gears
  float finalDrive = 5.4f;
  float massKg = 12000;
  int maxPassengers = 90;

  bool articulated() const { return kind == BusKind::Articulated; }
  // The garage's figure: metric horsepower of the rated power.
  int horsepower() const;
};

// The bus of a number 0..19.
const BusSpec& Bus(int number);
const std::array<BusSpec, kBusCount>& Fleet();

// Where a bus's parts sit along its body (local z, +z forward, 0 at the middle of the
// driven section; y up from the road).
struct BusLayout {
  float front = 6, rear = -6;  // bumper faces
  float frontAxle = 3.2f, rearAxle = -2.5f;
  float floor = 0.45f;       // the saloon floor
  float beltline = 1.15f;    // bottom of the side windows
  float windowTop = 2.55f;   // top of the side windows
  std::vector<float> doors;  // centres of the door openings, front first
  float doorWidth = 1.2f;
  float driverSeat = 4.7f;  // z of the driver's seat
};
BusLayout LayoutOf(const BusSpec& bus);

// The rear section of an articulated bus, in its own frame.
inline constexpr float kRearLength = 7.0f;
inline constexpr float kRearAxle = -1.6f;
inline constexpr float kHingeGap = 1.3f;  // between the two bodies, bridged by the bellows

}  // namespace content::buses

#include "content/buses/bus_catalog.h"

#include <algorithm>
#include <cmath>

namespace content::buses {
namespace {

using engine::Color;

// Gearboxes: reverse, neutral, then the forward gears. Later buses get more, closer gears.
const std::vector<float> kFiveSpeed = {-4.2f, 0, 3.4f, 1.9f, 1.35f, 1.0f, 0.75f};
const std::vector<float> kSixSpeed = {-4.0f, 0, 3.4f, 1.9f, 1.4f, 1.0f, 0.78f, 0.64f};
const std::vector<float> kSevenSpeed = {-4.0f, 0, 3.5f, 2.4f, 1.7f, 1.3f, 1.0f, 0.8f, 0.65f};
// A battery bus's motor spins faster and needs only a short gearbox.
const std::vector<float> kElectric = {-3.0f, 0, 2.6f, 1.5f, 1.0f};

BusSpec Make(int n, BusKind kind, const char* model, const char* destination, float length,
             float height, Livery livery, float kw, float nm, float mass, int pax) {
  BusSpec b;
  b.number = n;
  b.kind = kind;
  b.model = model;
  b.destination = destination;
  b.length = length;
  b.height = height;
  b.livery = livery;
  b.powerKw = kw;
  b.torqueNm = nm;
  b.massKg = mass;
  b.maxPassengers = pax;
  if (kind == BusKind::Electric) {
    b.gearRatios = kElectric;
    b.finalDrive = 6.5f;
    b.maxRpm = 4500;
  } else if (n < 5) {
    b.gearRatios = kFiveSpeed;
    b.finalDrive = 5.6f;
  } else if (n < 13) {
    b.gearRatios = kSixSpeed;
    b.finalDrive = 5.4f;
  } else {
    b.gearRatios = kSevenSpeed;
    b.finalDrive = 5.2f;
  }
  return b;
}

constexpr Color C(float r, float g, float b) {
  return {r, g, b, 1};
}

// Liveries of two or three colours: body, window band, accent.
constexpr Livery kCream{C(0.93f, 0.9f, 0.8f), C(0.15f, 0.45f, 0.3f), C(0.85f, 0.7f, 0.2f)};
constexpr Livery kRed{C(0.78f, 0.1f, 0.1f), C(0.95f, 0.95f, 0.93f), C(0.2f, 0.2f, 0.22f)};
constexpr Livery kBlue{C(0.12f, 0.35f, 0.7f), C(0.95f, 0.95f, 0.95f), C(0.98f, 0.75f, 0.1f)};
constexpr Livery kYellow{C(0.97f, 0.78f, 0.12f), C(0.2f, 0.2f, 0.22f), C(0.9f, 0.9f, 0.9f)};
constexpr Livery kGreenWhite{C(0.95f, 0.96f, 0.95f), C(0.2f, 0.62f, 0.35f), C(0.1f, 0.35f, 0.6f)};
constexpr Livery kOrange{C(0.95f, 0.5f, 0.12f), C(0.95f, 0.95f, 0.92f), C(0.25f, 0.25f, 0.28f)};
constexpr Livery kTeal{C(0.1f, 0.55f, 0.6f), C(0.9f, 0.95f, 0.95f), C(0.55f, 0.8f, 0.25f)};
constexpr Livery kNavySilver{C(0.12f, 0.16f, 0.32f), C(0.72f, 0.74f, 0.78f), C(0.8f, 0.15f, 0.2f)};
constexpr Livery kPurple{C(0.45f, 0.2f, 0.55f), C(0.95f, 0.92f, 0.95f), C(0.95f, 0.75f, 0.2f)};
constexpr Livery kMaroon{C(0.5f, 0.1f, 0.15f), C(0.9f, 0.85f, 0.7f), C(0.2f, 0.2f, 0.2f)};
constexpr Livery kLime{C(0.6f, 0.8f, 0.2f), C(0.15f, 0.3f, 0.2f), C(0.95f, 0.95f, 0.95f)};
constexpr Livery kSilverBlue{C(0.78f, 0.8f, 0.83f), C(0.15f, 0.3f, 0.65f), C(0.1f, 0.12f, 0.16f)};
constexpr Livery kWhiteRed{C(0.96f, 0.96f, 0.96f), C(0.8f, 0.12f, 0.12f), C(0.3f, 0.3f, 0.32f)};
constexpr Livery kBlackGold{C(0.1f, 0.1f, 0.12f), C(0.55f, 0.56f, 0.6f), C(0.85f, 0.68f, 0.25f)};

std::array<BusSpec, kBusCount> MakeFleet() {
  using K = BusKind;
  return {{
      Make(0, K::Midi, "Townhopper 86", "14 OLD TOWN", 8.6f, 3.0f, kCream, 130, 650, 8000, 55),
      Make(1, K::Midi, "Townhopper 95", "22 MARKET", 9.5f, 3.0f, kTeal, 140, 720, 8600, 62),
      Make(2, K::City, "Metro 12", "3 CENTRAL", 12.0f, 3.1f, kRed, 155, 850, 11000, 90),
      Make(3, K::City, "Metro 12 Plus", "7 STATION", 12.0f, 3.1f, kBlue, 165, 920, 11300, 92),
      Make(4, K::Electric, "Volta 12", "E1 HARBOUR", 12.0f, 3.2f, kGreenWhite, 180, 1600, 12000,
           85),
      Make(5, K::Articulated, "Metro 18", "40 AIRPORT", 10.5f, 3.1f, kYellow, 195, 1250, 18000,
           150),
      Make(6, K::City, "Metro 12 Line", "9 UNIVERSITY", 12.0f, 3.1f, kOrange, 200, 1100, 12000, 95),
      Make(7, K::DoubleDecker, "Skyline 11", "15 RIVERSIDE", 11.5f, 4.3f, kMaroon, 210, 1200, 12800,
           95),
      Make(8, K::Coach, "Voyager 12", "X5 EXPRESS", 12.2f, 3.6f, kSilverBlue, 220, 1300, 12500, 53),
      Make(9, K::Electric, "Volta 12 Long", "E4 PARK", 12.0f, 3.2f, kLime, 230, 2000, 12800, 88),
      Make(10, K::City, "Metro 12 Sport", "11 STADIUM", 12.0f, 3.1f, kPurple, 235, 1400, 12800, 96),
      Make(11, K::Coach, "Voyager 12 Star", "X9 COAST", 12.5f, 3.6f, kWhiteRed, 250, 1600, 13000,
           55),
      Make(12, K::DoubleDecker, "Skyline 12", "24 CASTLE", 11.8f, 4.3f, kRed, 255, 1650, 13500,
           100),
      Make(13, K::Articulated, "Metro 18 Max", "50 BUSINESS", 11.0f, 3.1f, kNavySilver, 280, 1800,
           19000, 160),
      Make(14, K::Electric, "Volta 12 Max", "E7 SCIENCE", 12.2f, 3.2f, kTeal, 285, 2400, 13300, 90),
      Make(15, K::Coach, "Voyager 13", "X12 MOUNTAIN", 13.0f, 3.7f, kBlue, 295, 1900, 13500, 57),
      Make(16, K::City, "Metro 12 Max", "1 CITY HALL", 12.2f, 3.1f, kGreenWhite, 305, 1950, 13600,
           100),
      Make(17, K::Coach, "Voyager 13 Star", "X20 LAKES", 13.5f, 3.7f, kOrange, 315, 2000, 13800,
           59),
      Make(18, K::DoubleDecker, "Skyline 12 Max", "88 SKYLINE", 12.0f, 4.4f, kPurple, 325, 2050,
           14000, 105),
      Make(19, K::Coach, "Voyager 14 Royal", "X1 GRAND TOUR", 14.0f, 3.8f, kBlackGold, 340, 2200,
           14200, 63),
  }};
}

}  // namespace

int BusSpec::horsepower() const {
  return static_cast<int>(std::lround(powerKw * 1.36f));
}

const std::array<BusSpec, kBusCount>& Fleet() {
  static const std::array<BusSpec, kBusCount> fleet = MakeFleet();
  return fleet;
}

const BusSpec& Bus(int number) {
  return Fleet().at(static_cast<size_t>(std::clamp(number, 0, kBusCount - 1)));
}

BusLayout LayoutOf(const BusSpec& bus) {
  BusLayout l;
  l.front = bus.length / 2;
  l.rear = -bus.length / 2;
  l.driverSeat = l.front - 1.45f;
  switch (bus.kind) {
    case BusKind::Midi:
      l.frontAxle = l.front - 2.1f;
      l.rearAxle = l.rear + 2.3f;
      l.doors = {l.front - 0.95f, l.rearAxle + 1.55f};
      break;
    case BusKind::City:
    case BusKind::Electric:
      l.frontAxle = l.front - 2.6f;
      l.rearAxle = l.rear + 3.3f;
      l.doors = {l.front - 0.95f, l.rearAxle + 2.5f, l.rear + 1.5f};
      break;
    case BusKind::DoubleDecker:
      l.frontAxle = l.front - 2.5f;
      l.rearAxle = l.rear + 2.9f;
      l.doors = {l.front - 0.95f, l.rearAxle + 2.4f};
      l.windowTop = 2.1f;
      break;
    case BusKind::Coach:
      l.frontAxle = l.front - 2.7f;
      l.rearAxle = l.rear + 3.4f;
      l.doors = {l.front - 0.95f, l.rearAxle + 2.3f};
      l.floor = 1.2f;
      l.beltline = 1.75f;
      l.windowTop = bus.height - 0.4f;
      l.doorWidth = 1.0f;
      break;
    case BusKind::Articulated:
      l.frontAxle = l.front - 2.6f;
      l.rearAxle = l.rear + 2.8f;
      // The third door is on the rear section (see the articulated layout).
      l.doors = {l.front - 0.95f, l.rearAxle + 2.3f};
      break;
  }
  return l;
}

}  // namespace content::buses

#include "content/traffic/traffic_catalog.h"

#include "game/traffic/ai_car.h"

namespace content::traffic {
namespace {

constexpr engine::Color kTaxiYellow{0.96f, 0.74f, 0.08f, 1};

struct Row {
  CarKind kind;
  const char* name;
  float length, width, height, wheelRadius, tyreWidth, frontAxle, rearAxle, rearAxle2, massKg;
  int colour;  // the template's colour among the body colours; -1: the taxi's own yellow
};

// One row per car, in pool order.
constexpr Row kRows[kCarCount] = {
    {CarKind::Saloon, "saloon", 4.65f, 1.8f, 1.45f, 0.32f, 0.21f, 1.42f, -1.36f, 0, 1300, 1},
    {CarKind::Hatchback, "hatchback", 4.1f, 1.76f, 1.47f, 0.31f, 0.2f, 1.33f, -1.22f, 0, 1150, 0},
    {CarKind::Estate, "estate", 4.75f, 1.82f, 1.5f, 0.32f, 0.21f, 1.45f, -1.38f, 0, 1450, 9},
    {CarKind::Taxi, "taxi", 4.7f, 1.8f, 1.47f, 0.32f, 0.21f, 1.43f, -1.38f, 0, 1400, -1},
    {CarKind::Van, "van", 5.0f, 1.98f, 2.08f, 0.34f, 0.22f, 1.72f, -1.5f, 0, 2100, 6},
    {CarKind::Pickup, "pickup", 5.3f, 1.86f, 1.8f, 0.38f, 0.25f, 1.78f, -1.62f, 0, 2000, 8},
    {CarKind::Minibus, "minibus", 6.0f, 2.02f, 2.5f, 0.36f, 0.22f, 2.02f, -1.78f, 0, 3200, 2},
    {CarKind::DeliveryTruck, "delivery", 7.2f, 2.3f, 3.25f, 0.45f, 0.26f, 2.5f, -1.9f, 0, 6000, 4},
    {CarKind::Lorry, "lorry", 6.2f, 2.5f, 3.5f, 0.5f, 0.3f, 1.9f, -1.25f, -2.6f, 9000, 0},
    {CarKind::Sports, "sports", 4.45f, 1.9f, 1.22f, 0.34f, 0.25f, 1.32f, -1.28f, 0, 1450, 8},
    {CarKind::CityCar, "citycar", 3.0f, 1.64f, 1.55f, 0.28f, 0.18f, 0.98f, -0.98f, 0, 900, 5},
};

std::array<CarSpec, kCarCount> MakeCars() {
  std::array<CarSpec, kCarCount> cars;
  for (int n = 0; n < kCarCount; ++n) {
    const Row& r = kRows[n];
    CarSpec& c = cars[static_cast<size_t>(n)];
    c.number = n;
    c.kind = r.kind;
    c.name = r.name;
    c.length = r.length, c.width = r.width, c.height = r.height;
    c.wheelRadius = r.wheelRadius, c.tyreWidth = r.tyreWidth;
    c.frontAxle = r.frontAxle, c.rearAxle = r.rearAxle, c.rearAxle2 = r.rearAxle2;
    c.massKg = r.massKg;
    // From the AI car's own body colours, so that a car seen before its first start looks
    // like the others; the taxi keeps its yellow and is never repainted.
    c.takesColour = r.colour >= 0;
    c.paint = c.takesColour ? BodyColours()[static_cast<size_t>(r.colour)] : kTaxiYellow;
  }
  return cars;
}

}  // namespace

const std::array<engine::Color, 10>& BodyColours() {
  // The cars' own table: the generator paints its pictures with the colours the game draws.
  return game::AI_Car::BodyColors();
}

const std::array<CarSpec, kCarCount>& Cars() {
  static const std::array<CarSpec, kCarCount> cars = MakeCars();
  return cars;
}

const CarSpec& Car(int number) {
  return Cars().at(static_cast<size_t>(number));
}

const TrailerSpec& Trailer() {
  static const TrailerSpec trailer{-1.9f, 0.25f, 10.5f, {-8.2f, -9.5f}, 2.5f, 3.9f, 1.25f, 6000};
  return trailer;
}

std::string TemplatePath(int number) {
  return "Traffic/" + PoolName(number);
}

std::string PoolName(int number) {
  return "traffic" + std::to_string(number);
}

}  // namespace content::traffic

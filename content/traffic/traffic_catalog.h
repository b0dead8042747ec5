#pragma once
// The eleven cars of the city's traffic ("Traffic/traffic0" .. "traffic10"): what kind each
// is, its size, axles, mass and the colour its template carries until the AI car paints it
// with one of its random body colours.
#include <array>
#include <string>

#include "engine/core/math.h"

namespace content::traffic {

inline constexpr int kCarCount = 11;

enum class CarKind {
  Saloon,
  Hatchback,
  Estate,
  Taxi,  // a saloon in the taxi's own yellow, with a roof sign; never repainted
  Van,
  Pickup,
  Minibus,
  DeliveryTruck,  // a cab with a box body
  Lorry,          // a three-axle tractor unit with a two-axle semi-trailer
  Sports,
  CityCar,
};

struct CarSpec {
  int number = 0;
  CarKind kind = CarKind::Saloon;
  const char* name = "";  // for mesh and material names
  // Bodywork (of the tractor unit, for the lorry): bumper to bumper, widest, road to roof.
  float length = 4.6f, width = 1.8f, height = 1.45f;
  float wheelRadius = 0.32f, tyreWidth = 0.21f;
  float frontAxle = 1.4f, rearAxle = -1.35f;
  float rearAxle2 = 0;  // a third axle behind the second, 0 when there is none
  float massKg = 1300;
  engine::Color paint{1, 1, 1, 1};  // the template's own colour
  bool takesColour = true;          // the body takes the AI car's random colour
};

// The trailer of the lorry, in the tractor's frame (+z forward, 0 at the tractor's middle).
struct TrailerSpec {
  float kingpin = -1.6f;  // z of the coupling, over the tractor's rear axles
  float front = -0.5f;    // z of the trailer's front wall
  float length = 10.5f;   // front wall to rear doors
  float axles[2] = {-8.6f, -9.9f};
  float width = 2.5f, height = 3.9f, deck = 1.25f;  // deck: the floor's height
  float massKg = 6000;
};

// The AI car's ten body colours, in its order; the templates' own colours are taken from it.
const std::array<engine::Color, 10>& BodyColours();

const std::array<CarSpec, kCarCount>& Cars();
const CarSpec& Car(int number);
const TrailerSpec& Trailer();

// "Traffic/trafficN" and the pool's name for it, "trafficN".
std::string TemplatePath(int number);
std::string PoolName(int number);

}  // namespace content::traffic

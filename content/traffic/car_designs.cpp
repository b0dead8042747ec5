#include "content/traffic/car_designs.h"

namespace content::traffic {
namespace {

// A station with an open glasshouse.
Station S(float z, float w, float sill, float shoulder, float wWaist, float waist, float wRoof,
          float roof) {
  return {z, w, sill, shoulder, wWaist, waist, wRoof, roof};
}
Station C(float z, float w, float sill, float shoulder, float wWaist, float waist) {
  return Closed(z, w, sill, shoulder, wWaist, waist);
}

EndRect Rect(float x0, float x1, float y0, float y1, float z) {
  return {x0, x1, y0, y1, z};
}

// A three-box saloon; the taxi is the same body a little longer.
CarDesign Saloon(float length) {
  const float k = length / 4.65f;
  CarDesign d;
  d.body.stations = {C(2.325f * k, 0.8f, 0.3f, 0.5f, 0.74f, 0.66f),
                     C(2.2f * k, 0.88f, 0.26f, 0.64f, 0.84f, 0.76f),
                     C(1.0f * k, 0.9f, 0.26f, 0.7f, 0.86f, 0.9f),
                     S(0.08f * k, 0.9f, 0.26f, 0.7f, 0.85f, 0.94f, 0.67f, 1.43f),
                     S(-0.95f * k, 0.9f, 0.26f, 0.7f, 0.85f, 0.96f, 0.67f, 1.42f),
                     C(-1.72f * k, 0.89f, 0.27f, 0.7f, 0.84f, 0.99f),
                     C(-2.2f * k, 0.86f, 0.3f, 0.68f, 0.8f, 0.97f),
                     C(-2.325f * k, 0.8f, 0.32f, 0.58f, 0.74f, 0.88f)};
  d.body.glazedTops = {2, 4};
  d.body.windows = {{0.62f * k, -0.42f * k}, {-0.5f * k, -0.93f * k}};
  const float f = 2.325f * k, r = -2.325f * k;
  d.head = Rect(0.4f, 0.71f, 0.5f, 0.62f, f);
  d.grille = Rect(-0.34f, 0.34f, 0.47f, 0.6f, f);
  d.indicatorFront = Rect(0.58f, 0.72f, 0.36f, 0.41f, f + 0.03f);
  d.plateFront = Rect(-0.25f, 0.25f, 0.26f, 0.37f, f + 0.03f);
  d.frontBumperY0 = 0.22f, d.frontBumperY1 = 0.44f;
  d.tail = Rect(0.46f, 0.74f, 0.66f, 0.8f, r);
  d.indicatorRear = Rect(0.46f, 0.74f, 0.6f, 0.655f, r);
  d.plateRear = Rect(-0.26f, 0.26f, 0.58f, 0.7f, r);
  d.rearBumperY0 = 0.26f, d.rearBumperY1 = 0.5f;
  d.mirrorZ = 0.9f * k, d.mirrorY = 0.95f;
  d.doorLines = {1.0f * k, -0.46f * k, -0.96f * k};
  return d;
}

CarDesign Hatchback() {
  CarDesign d;
  d.body.stations = {C(2.05f, 0.78f, 0.3f, 0.5f, 0.72f, 0.66f),
                     C(1.93f, 0.86f, 0.26f, 0.64f, 0.82f, 0.76f),
                     C(0.95f, 0.88f, 0.26f, 0.7f, 0.84f, 0.92f),
                     S(0.1f, 0.88f, 0.26f, 0.7f, 0.83f, 0.96f, 0.66f, 1.46f),
                     S(-1.55f, 0.87f, 0.27f, 0.7f, 0.82f, 0.98f, 0.64f, 1.42f),
                     C(-1.98f, 0.84f, 0.3f, 0.68f, 0.78f, 1.0f),
                     C(-2.05f, 0.8f, 0.32f, 0.6f, 0.74f, 0.92f)};
  d.body.glazedTops = {2, 4};
  d.body.windows = {{0.58f, -0.52f}, {-0.6f, -1.1f}, {-1.16f, -1.5f}};
  d.head = Rect(0.4f, 0.69f, 0.5f, 0.62f, 2.05f);
  d.grille = Rect(-0.3f, 0.3f, 0.47f, 0.58f, 2.05f);
  d.indicatorFront = Rect(0.56f, 0.7f, 0.36f, 0.41f, 2.08f);
  d.plateFront = Rect(-0.25f, 0.25f, 0.26f, 0.37f, 2.08f);
  d.frontBumperY0 = 0.22f, d.frontBumperY1 = 0.44f, d.frontBumperDepth = 0.2f;
  d.tail = Rect(0.5f, 0.74f, 0.66f, 0.86f, -2.05f);
  d.indicatorRear = Rect(0.5f, 0.74f, 0.6f, 0.655f, -2.05f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.58f, 0.7f, -2.05f);
  d.mirrorZ = 0.86f, d.mirrorY = 0.97f;
  d.doorLines = {0.92f, -0.56f, -0.86f};
  return d;
}

CarDesign Estate() {
  CarDesign d;
  d.body.stations = {C(2.375f, 0.81f, 0.3f, 0.5f, 0.75f, 0.66f),
                     C(2.25f, 0.89f, 0.26f, 0.64f, 0.85f, 0.77f),
                     C(1.05f, 0.91f, 0.26f, 0.7f, 0.87f, 0.91f),
                     S(0.15f, 0.91f, 0.26f, 0.7f, 0.86f, 0.95f, 0.69f, 1.46f),
                     S(-2.05f, 0.9f, 0.27f, 0.7f, 0.85f, 0.98f, 0.68f, 1.45f),
                     C(-2.33f, 0.86f, 0.3f, 0.68f, 0.81f, 1.0f),
                     C(-2.375f, 0.82f, 0.32f, 0.6f, 0.76f, 0.92f)};
  d.body.glazedTops = {2, 4};
  d.body.windows = {{0.66f, -0.4f}, {-0.48f, -1.02f}, {-1.1f, -1.95f}};
  d.head = Rect(0.41f, 0.72f, 0.5f, 0.62f, 2.375f);
  d.grille = Rect(-0.34f, 0.34f, 0.47f, 0.6f, 2.375f);
  d.indicatorFront = Rect(0.58f, 0.72f, 0.36f, 0.41f, 2.405f);
  d.plateFront = Rect(-0.25f, 0.25f, 0.26f, 0.37f, 2.405f);
  d.frontBumperY0 = 0.22f, d.frontBumperY1 = 0.44f;
  d.tail = Rect(0.52f, 0.76f, 0.62f, 0.9f, -2.375f);
  d.indicatorRear = Rect(0.52f, 0.76f, 0.555f, 0.61f, -2.375f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.56f, 0.68f, -2.375f);
  d.rearBumperY0 = 0.26f, d.rearBumperY1 = 0.5f;
  d.mirrorZ = 0.95f, d.mirrorY = 0.97f;
  d.doorLines = {1.02f, -0.44f, -0.98f};
  return d;
}

CarDesign Sports() {
  CarDesign d;
  d.body.stations = {C(2.225f, 0.82f, 0.24f, 0.42f, 0.78f, 0.56f),
                     C(2.08f, 0.92f, 0.2f, 0.58f, 0.9f, 0.66f),
                     C(0.62f, 0.95f, 0.2f, 0.66f, 0.9f, 0.82f),
                     S(-0.18f, 0.95f, 0.2f, 0.68f, 0.88f, 0.86f, 0.64f, 1.21f),
                     S(-0.7f, 0.95f, 0.2f, 0.68f, 0.88f, 0.87f, 0.63f, 1.19f),
                     C(-1.85f, 0.94f, 0.21f, 0.68f, 0.88f, 0.92f),
                     C(-2.15f, 0.9f, 0.24f, 0.66f, 0.84f, 0.9f),
                     C(-2.225f, 0.84f, 0.26f, 0.56f, 0.78f, 0.82f)};
  d.body.glazedTops = {2, 4};
  d.body.windows = {{0.25f, -0.95f}};
  d.body.windowBottomInset = 0.03f, d.body.windowTopInset = 0.035f;
  d.head = Rect(0.46f, 0.76f, 0.44f, 0.52f, 2.225f);
  d.indicatorFront = Rect(0.62f, 0.76f, 0.385f, 0.42f, 2.225f);
  d.grille = Rect(-0.4f, 0.4f, 0.19f, 0.27f, 2.255f);
  d.plateFront = Rect(-0.22f, 0.22f, 0.28f, 0.37f, 2.255f);
  d.frontBumperY0 = 0.17f, d.frontBumperY1 = 0.4f, d.frontBumperDepth = 0.2f;
  d.tail = Rect(0.42f, 0.78f, 0.64f, 0.74f, -2.225f);
  d.indicatorRear = Rect(0.62f, 0.78f, 0.58f, 0.625f, -2.225f);
  d.plateRear = Rect(-0.24f, 0.24f, 0.47f, 0.58f, -2.225f);
  d.rearBumperY0 = 0.22f, d.rearBumperY1 = 0.45f;
  d.mirrorZ = 0.52f, d.mirrorY = 0.86f;
  d.doorLines = {0.66f, -0.96f};
  return d;
}

CarDesign CityCar() {
  CarDesign d;
  d.body.stations = {C(1.5f, 0.74f, 0.3f, 0.5f, 0.7f, 0.68f),
                     C(1.4f, 0.8f, 0.26f, 0.62f, 0.78f, 0.78f),
                     C(0.85f, 0.82f, 0.26f, 0.66f, 0.79f, 0.92f),
                     S(0.18f, 0.82f, 0.26f, 0.66f, 0.79f, 0.98f, 0.64f, 1.54f),
                     S(-1.28f, 0.81f, 0.27f, 0.66f, 0.78f, 1.0f, 0.63f, 1.5f),
                     C(-1.44f, 0.78f, 0.3f, 0.64f, 0.74f, 1.02f),
                     C(-1.5f, 0.75f, 0.32f, 0.58f, 0.71f, 0.94f)};
  d.body.glazedTops = {2, 4};
  d.body.windows = {{0.56f, -0.58f}, {-0.64f, -1.2f}};
  d.head = Rect(0.38f, 0.66f, 0.52f, 0.64f, 1.5f);
  d.grille = Rect(-0.26f, 0.26f, 0.47f, 0.58f, 1.5f);
  d.indicatorFront = Rect(0.5f, 0.64f, 0.37f, 0.42f, 1.53f);
  d.plateFront = Rect(-0.22f, 0.22f, 0.26f, 0.36f, 1.53f);
  d.frontBumperY0 = 0.22f, d.frontBumperY1 = 0.45f, d.frontBumperDepth = 0.15f;
  d.tail = Rect(0.48f, 0.7f, 0.7f, 0.9f, -1.5f);
  d.indicatorRear = Rect(0.48f, 0.7f, 0.64f, 0.695f, -1.5f);
  d.plateRear = Rect(-0.24f, 0.24f, 0.56f, 0.68f, -1.5f);
  d.rearBumperY0 = 0.26f, d.rearBumperY1 = 0.52f, d.rearBumperDepth = 0.15f;
  d.mirrorZ = 0.8f, d.mirrorY = 0.98f;
  d.doorLines = {0.86f, -0.62f};
  return d;
}

CarDesign Van() {
  CarDesign d;
  d.body.stations = {C(2.5f, 0.9f, 0.34f, 0.55f, 0.86f, 0.78f),
                     C(2.36f, 0.97f, 0.3f, 0.7f, 0.94f, 0.92f),
                     C(1.62f, 0.99f, 0.3f, 0.76f, 0.96f, 1.08f),
                     S(0.92f, 0.99f, 0.3f, 0.78f, 0.95f, 1.14f, 0.86f, 2.02f),
                     S(0.8f, 0.99f, 0.3f, 0.78f, 0.95f, 1.14f, 0.88f, 2.07f),
                     S(-2.44f, 0.99f, 0.3f, 0.78f, 0.96f, 1.14f, 0.9f, 2.08f),
                     S(-2.5f, 0.97f, 0.32f, 0.74f, 0.94f, 1.12f, 0.88f, 2.04f)};
  d.body.glazedTops = {2};
  d.body.windows = {{0.86f, 0.06f}};
  d.head = Rect(0.52f, 0.84f, 0.6f, 0.74f, 2.5f);
  d.grille = Rect(-0.46f, 0.46f, 0.56f, 0.75f, 2.5f);
  d.indicatorFront = Rect(0.7f, 0.84f, 0.4f, 0.46f, 2.53f);
  d.plateFront = Rect(-0.26f, 0.26f, 0.3f, 0.42f, 2.53f);
  d.frontBumperY0 = 0.26f, d.frontBumperY1 = 0.5f, d.frontBumperDepth = 0.18f;
  d.tail = Rect(0.8f, 0.93f, 0.72f, 1.1f, -2.5f);
  d.indicatorRear = Rect(0.8f, 0.92f, 1.12f, 1.22f, -2.5f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.56f, 0.68f, -2.5f);
  d.rearBumperY0 = 0.28f, d.rearBumperY1 = 0.52f, d.rearBumperDepth = 0.15f;
  d.mirrorZ = 1.52f, d.mirrorY = 1.22f;
  d.doorLines = {1.6f, 0.02f, -1.08f};
  return d;
}

CarDesign Minibus() {
  CarDesign d;
  d.body.stations = {C(3.0f, 0.92f, 0.34f, 0.55f, 0.88f, 0.8f),
                     C(2.86f, 0.99f, 0.3f, 0.72f, 0.96f, 0.95f),
                     C(2.1f, 1.01f, 0.3f, 0.78f, 0.98f, 1.12f),
                     S(1.3f, 1.01f, 0.3f, 0.8f, 0.97f, 1.18f, 0.9f, 2.44f),
                     S(1.15f, 1.01f, 0.3f, 0.8f, 0.97f, 1.18f, 0.92f, 2.5f),
                     S(-2.94f, 1.01f, 0.3f, 0.8f, 0.98f, 1.18f, 0.94f, 2.5f),
                     S(-3.0f, 0.99f, 0.32f, 0.76f, 0.96f, 1.16f, 0.92f, 2.46f)};
  d.body.glazedTops = {2};
  d.body.windows = {
      {1.24f, 0.45f}, {0.35f, -0.55f}, {-0.63f, -1.53f}, {-1.61f, -2.51f}, {-2.59f, -2.88f}};
  d.head = Rect(0.54f, 0.86f, 0.6f, 0.76f, 3.0f);
  d.grille = Rect(-0.46f, 0.46f, 0.58f, 0.77f, 3.0f);
  d.indicatorFront = Rect(0.72f, 0.86f, 0.4f, 0.46f, 3.03f);
  d.plateFront = Rect(-0.26f, 0.26f, 0.3f, 0.42f, 3.03f);
  d.frontBumperY0 = 0.26f, d.frontBumperY1 = 0.52f, d.frontBumperDepth = 0.18f;
  d.tail = Rect(0.82f, 0.95f, 0.72f, 1.12f, -3.0f);
  d.indicatorRear = Rect(0.82f, 0.94f, 1.16f, 1.26f, -3.0f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.56f, 0.68f, -3.0f);
  d.rearBumperY0 = 0.28f, d.rearBumperY1 = 0.52f, d.rearBumperDepth = 0.15f;
  d.mirrorZ = 2.0f, d.mirrorY = 1.3f;
  d.doorLines = {2.04f, 0.4f, -0.6f};
  return d;
}

CarDesign Pickup() {
  CarDesign d;
  d.body.stations = {C(2.65f, 0.84f, 0.4f, 0.62f, 0.8f, 0.86f),
                     C(2.5f, 0.91f, 0.36f, 0.8f, 0.89f, 1.0f),
                     C(1.2f, 0.93f, 0.36f, 0.86f, 0.9f, 1.12f),
                     S(0.42f, 0.93f, 0.36f, 0.86f, 0.89f, 1.16f, 0.74f, 1.79f),
                     S(-0.95f, 0.93f, 0.36f, 0.86f, 0.89f, 1.17f, 0.74f, 1.78f),
                     C(-1.0f, 0.93f, 0.36f, 0.86f, 0.89f, 1.17f),
                     C(-2.6f, 0.93f, 0.36f, 0.86f, 0.91f, 1.12f),
                     C(-2.65f, 0.9f, 0.4f, 0.8f, 0.88f, 1.08f)};
  d.body.glazedTops = {2, 4};
  d.body.coveredTops = {5};
  d.body.windows = {{0.86f, -0.22f}, {-0.3f, -0.9f}};
  d.head = Rect(0.5f, 0.8f, 0.66f, 0.8f, 2.65f);
  d.grille = Rect(-0.44f, 0.44f, 0.5f, 0.82f, 2.65f);
  d.indicatorFront = Rect(0.66f, 0.8f, 0.44f, 0.5f, 2.68f);
  d.plateFront = Rect(-0.26f, 0.26f, 0.31f, 0.43f, 2.68f);
  d.frontBumperY0 = 0.28f, d.frontBumperY1 = 0.54f, d.frontBumperDepth = 0.2f;
  d.tail = Rect(0.74f, 0.87f, 0.7f, 1.02f, -2.65f);
  d.indicatorRear = Rect(0.74f, 0.87f, 0.62f, 0.68f, -2.65f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.36f, 0.5f, -2.68f);
  d.rearBumperY0 = 0.3f, d.rearBumperY1 = 0.56f, d.rearBumperDepth = 0.15f;
  d.mirrorZ = 1.14f, d.mirrorY = 1.2f;
  d.doorLines = {1.18f, -0.26f, -0.98f};
  return d;
}

CarDesign DeliveryTruck() {
  CarDesign d;
  d.body.stations = {C(3.6f, 1.06f, 0.5f, 0.72f, 1.04f, 1.05f),
                     C(3.5f, 1.12f, 0.46f, 0.9f, 1.1f, 1.2f),
                     C(3.05f, 1.13f, 0.46f, 1.1f, 1.1f, 1.4f),
                     S(2.62f, 1.13f, 0.46f, 1.1f, 1.08f, 1.45f, 1.0f, 2.55f),
                     S(2.48f, 1.13f, 0.46f, 1.1f, 1.08f, 1.45f, 1.02f, 2.62f),
                     S(1.55f, 1.13f, 0.46f, 1.1f, 1.08f, 1.45f, 1.02f, 2.62f)};
  d.body.glazedTops = {2};
  d.body.windows = {{2.58f, 1.72f}};
  d.head = Rect(0.66f, 1.0f, 0.76f, 0.92f, 3.6f);
  d.grille = Rect(-0.56f, 0.56f, 0.74f, 1.02f, 3.6f);
  d.indicatorFront = Rect(0.86f, 1.0f, 0.54f, 0.6f, 3.63f);
  d.plateFront = Rect(-0.26f, 0.26f, 0.45f, 0.58f, 3.63f);
  d.frontBumperY0 = 0.4f, d.frontBumperY1 = 0.66f, d.frontBumperDepth = 0.15f;
  // The rear lamps sit low on the back of the box body, the plate on the under-run bar.
  d.tail = Rect(0.78f, 1.04f, 1.12f, 1.28f, -3.6f);
  d.indicatorRear = Rect(0.78f, 1.04f, 1.3f, 1.4f, -3.6f);
  d.plateRear = Rect(-0.26f, 0.26f, 0.47f, 0.6f, -3.64f);
  d.rearBumperY0 = 0, d.rearBumperY1 = 0;  // drawn with the box body instead
  d.mirrorZ = 2.55f, d.mirrorY = 1.9f;
  d.doorLines = {2.62f, 1.62f};
  return d;
}

CarDesign LorryTractor() {
  CarDesign d;
  d.body.stations = {C(3.1f, 1.18f, 0.55f, 0.85f, 1.18f, 1.4f),
                     C(3.02f, 1.24f, 0.52f, 1.3f, 1.22f, 1.58f),
                     S(2.84f, 1.25f, 0.52f, 1.3f, 1.22f, 1.62f, 1.16f, 2.8f),
                     S(2.72f, 1.25f, 0.52f, 1.3f, 1.22f, 1.62f, 1.16f, 3.05f),
                     S(1.0f, 1.25f, 0.52f, 1.3f, 1.22f, 1.62f, 1.14f, 3.5f),
                     S(0.95f, 1.22f, 0.55f, 1.28f, 1.2f, 1.6f, 1.12f, 3.45f)};
  d.body.glazedTops = {1};
  d.body.windows = {{2.7f, 1.85f}};
  d.head = Rect(0.78f, 1.1f, 0.7f, 0.84f, 3.1f);
  d.grille = Rect(-0.66f, 0.66f, 0.72f, 1.34f, 3.1f);
  d.indicatorFront = Rect(0.92f, 1.1f, 0.88f, 0.98f, 3.1f);
  d.plateFront = Rect(-0.26f, 0.26f, 0.42f, 0.56f, 3.13f);
  d.frontBumperY0 = 0.38f, d.frontBumperY1 = 0.64f, d.frontBumperDepth = 0.12f;
  d.rearBumperY0 = 0, d.rearBumperY1 = 0;  // the trailer carries the rear lamps
  d.mirrorZ = 2.66f, d.mirrorY = 2.2f;
  d.doorLines = {2.8f, 1.1f};
  return d;
}

}  // namespace

CarDesign DesignOf(const CarSpec& car) {
  switch (car.kind) {
    case CarKind::Saloon:
    case CarKind::Taxi:
      return Saloon(car.length);
    case CarKind::Hatchback:
      return Hatchback();
    case CarKind::Estate:
      return Estate();
    case CarKind::Van:
      return Van();
    case CarKind::Pickup:
      return Pickup();
    case CarKind::Minibus:
      return Minibus();
    case CarKind::DeliveryTruck:
      return DeliveryTruck();
    case CarKind::Lorry:
      return LorryTractor();
    case CarKind::Sports:
      return Sports();
    case CarKind::CityCar:
      return CityCar();
  }
  return Saloon(car.length);
}

}  // namespace content::traffic

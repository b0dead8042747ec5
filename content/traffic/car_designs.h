#pragma once
// The look of each car: the loft of its painted body, where its lamps, bumpers, grille and
// number plates sit, and which extras it carries (roof sign, load bed, box body, cab-over
// chassis). Coordinates are the car's own: +z forward, x to the right, y up from the road,
// z = 0 halfway between the bumpers.
#include <vector>

#include "content/traffic/car_body.h"
#include "content/traffic/traffic_catalog.h"

namespace content::traffic {

// A lamp or panel on an end of the car: the right-hand one's x range (the left one is its
// mirror; a centred panel has x0 = -x1) and its height range, on the face at z.
struct EndRect {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float z = 0;
  bool present() const { return x1 > x0 && y1 > y0; }
};

struct CarDesign {
  BodyShape body;
  // Bumpers across each end, in the body colour: height range, and how far each reaches
  // back from the end face (front) or forward (rear).
  float frontBumperY0 = 0.22f, frontBumperY1 = 0.46f, frontBumperDepth = 0.22f;
  float rearBumperY0 = 0.24f, rearBumperY1 = 0.5f, rearBumperDepth = 0.2f;
  EndRect head, tail, indicatorFront, indicatorRear;
  EndRect grille, plateFront, plateRear;
  // Side mirrors: the front edge of the door glass they stand by, and the height.
  float mirrorZ = 1.0f, mirrorY = 0.95f;
  // Door shut lines on the lower side, as z positions.
  std::vector<float> doorLines;
};

CarDesign DesignOf(const CarSpec& car);

}  // namespace content::traffic

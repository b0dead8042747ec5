#pragma once
// The bodywork of a car as a loft: cross-sections ("stations") from the front bumper to the
// rear one, joined by flat faces. Each section is an octagon, symmetric about x = 0: the
// vertical lower side from the sill up to the shoulder, the flank leaning in to the waist
// (the bottom of the windows), the glasshouse leaning in further to the roof edge, and the
// roof across. Where the glasshouse is closed (bonnet, boot) the roof edge lies on the waist.
// The glazing is laid over the painted shell as panes set in from its edges, so that the
// pillars and window frames show in the body colour.
#include <vector>

#include "content/pieces/mesh_builder.h"

namespace content::traffic {

using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec3;

struct Station {
  float z;              // along the car, +z forward
  float w;              // half width of the lower side
  float sill;           // bottom of the bodywork
  float shoulder;       // top of the vertical lower side
  float wWaist, waist;  // half width and height of the waist
  float wRoof, roof;    // half width and height of the roof edge (= the waist where closed)
};

// A station whose glasshouse is closed: bonnet, boot, or a load bed's edge.
Station Closed(float z, float w, float sill, float shoulder, float wWaist, float waist);

struct BodyShape {
  std::vector<Station> stations;  // front to rear
  // Segments (between stations i and i + 1) whose roof face is glazed: windscreen, rear
  // window.
  std::vector<int> glazedTops;
  // Side windows as z ranges (front, rear), each laid over whatever glasshouse faces it spans.
  struct Window {
    float front, rear;
  };
  std::vector<Window> windows;
  float windowBottomInset = 0.035f, windowTopInset = 0.045f;
  float screenSideInset = 0.075f;  // the pillars beside a glazed roof face
  // Segments whose roof face carries a dark cover instead (a pickup's load bed).
  std::vector<int> coveredTops;
};

// The painted shell: every face of the loft and its two end caps, in one material.
void BuildShell(MeshBuilder& b, const Surface& paint, const BodyShape& shape);
// The glazing of the shape: the panes of the glazed roof faces and of the side windows.
void BuildGlazing(MeshBuilder& b, const Surface& glass, const BodyShape& shape);
// The covers of coveredTops, set in from the body's edges like a pane.
void BuildCovers(MeshBuilder& b, const Surface& cover, const BodyShape& shape);

// The outline of a section: the right side's four points from the sill up to the roof edge.
struct SectionPoints {
  Vec3 p[4];
};
SectionPoints RightSide(const Station& s);
// The station's outline interpolated at z (between the two stations around it); the end
// stations outside the body's length.
Station StationAt(const BodyShape& shape, float z);

}  // namespace content::traffic

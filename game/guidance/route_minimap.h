#pragma once
// A small round map of the road around the bus, turned so that the bus heads up: the route
// to the next stop in the accent colour, its continuation beyond the stop fainter, the next
// stop (held on the rim while it is out of range) and the bus at the centre.
//
//   {"type": "RouteMinimap", "anchorX": "Center", "anchorY": "Bottom", "size": [168, 168],
//    "range": 140, "color": [0.95, 0.7, 0.12, 1]}
//
// color is the route's; the route guidance hands it the path and the bus each frame, and
// zooms it in (range) as the stop comes near.
#include <memory>

#include "engine/assets/reflection.h"
#include "engine/core/math.h"
#include "engine/ui/widget.h"
#include "game/guidance/route_path.h"

namespace game {

class RouteMinimap : public engine::Widget {
 public:
  float range = 140;  // metres from the centre to the rim
  float routeWidth = 7;
  float beyond = 300;  // metres of route drawn past the next stop
  engine::Color discColor{0.02f, 0.03f, 0.05f, 0.72f};
  engine::Color beyondColor{1, 1, 1, 0.35f};
  engine::Color busColor{1, 1, 1, 1};
  engine::Color stopColor{1, 1, 1, 1};

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("range", &RouteMinimap::range);
    f.Field("routeWidth", &RouteMinimap::routeWidth);
    f.Field("beyond", &RouteMinimap::beyond);
    f.Field("discColor", &RouteMinimap::discColor);
    f.Field("beyondColor", &RouteMinimap::beyondColor);
    f.Field("busColor", &RouteMinimap::busColor);
    f.Field("stopColor", &RouteMinimap::stopColor);
  }

  // What to draw: the route, the bus (where it is along the route, s, and its pose) and the
  // next stop. A null path draws the empty disc.
  void SetView(const std::shared_ptr<const RoutePath>& path, float busS,
               const engine::Vec3& busPosition, const engine::Vec3& busForward, int stop);

  // Where a world point lies on the map, in the widget's own space (y down), and whether it
  // is inside the rim.
  engine::Vec2 MapPoint(const engine::Vec3& world) const;
  float radius() const;

  void Draw(engine::QuadBuilder& out) const override;

 private:
  void DrawRoute(engine::QuadBuilder& out, float from, float to, float width,
                 const engine::Color& c) const;
  void DrawSegment(engine::QuadBuilder& out, engine::Vec2 a, engine::Vec2 b, float width,
                   const engine::Color& c) const;

  std::shared_ptr<const RoutePath> path_;
  float busS_ = 0;
  engine::Vec3 busPosition_{0, 0, 0};
  engine::Vec3 busForward_{0, 0, 1};
  int stop_ = -1;
};

}  // namespace game

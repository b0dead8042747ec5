#pragma once
// Route guidance on the driving HUD: the way along the route's road to the next stop, for a
// driver who does not know the city. An arrow turns toward the road a little way ahead, a
// label gives the distance left along the road in the speed label's unit, and a small map
// shows the bus, the route to the stop and its turns.
//
// It reads the route's road path ("RoutePaths/" + route name) once, follows the bus along it
// every frame (near where it last was, so a loop or a parallel street does not make it jump)
// and shows itself only on a career drive that is going on, while the driving HUD is up and
// a stop is left to serve; the player can switch it off on the pause panel (GuidanceToggle),
// and the profile keeps that choice.
#include <memory>
#include <optional>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/guidance/route_path.h"
#include "game/guidance/route_tracker.h"
#include "game/guidance/stop_guidance.h"

namespace engine {
class Object;
class UiLabel;
}  // namespace engine

namespace game {

class GuidanceArrow;
class RouteMinimap;

class RouteGuidance : public engine::Component {
 public:
  engine::Ref<engine::Object> main;   // the object that runs the drive
  engine::Ref<engine::Object> panel;  // everything shown, hidden as one
  engine::Ref<GuidanceArrow> arrow;
  engine::Ref<engine::UiLabel> distance, caption;
  engine::Ref<RouteMinimap> minimap;
  float lookahead = 35;  // metres along the road of the point the arrow aims at
  float arrowRate = 8;   // how fast the arrow swings to a new direction (per second)
  // The map's reach (metres to its rim): far while the stop is far, closer as it nears, so
  // that the last turns before it stand apart.
  float mapRangeFar = 150, mapRangeNear = 60;

  template <class F>
  static void Reflect(F& f) {
    f.Field("main", &RouteGuidance::main);
    f.Field("panel", &RouteGuidance::panel);
    f.Field("arrow", &RouteGuidance::arrow);
    f.Field("distance", &RouteGuidance::distance);
    f.Field("caption", &RouteGuidance::caption);
    f.Field("minimap", &RouteGuidance::minimap);
    f.Field("lookahead", &RouteGuidance::lookahead);
    f.Field("arrowRate", &RouteGuidance::arrowRate);
    f.Field("mapRangeFar", &RouteGuidance::mapRangeFar);
    f.Field("mapRangeNear", &RouteGuidance::mapRangeNear);
  }

  // The player's choice, read from the profile at the start.
  bool switchedOn() const { return switchedOn_; }
  void SwitchOn(bool on);

  // Whether it is on screen, and what it shows: the route-order index of the stop it leads
  // to (-1 for none) and the arrow's present angle.
  bool shown() const;
  int stop() const { return stop_; }
  float arrowAngle() const { return arrowAngle_; }

  void Start() override;
  void LateUpdate() override;

 private:
  // The path of the route driven, read once; false when there is none to follow.
  bool HavePath();
  void Show(bool on);
  void ShowTexts();
  void TurnArrow(float heading);
  void ZoomMap(RouteMinimap& map, const RoutePathStop& stop, const engine::Vec3& bus);

  std::shared_ptr<const RoutePath> path_;
  std::optional<RouteTracker> tracker_;
  bool pathTried_ = false;
  bool switchedOn_ = true;
  bool imperial_ = false;
  int stop_ = -1;
  int captionKey_ = -1;  // the stop and direction the caption was written for
  StopGuidance guide_;
  float arrowAngle_ = 0;
  // False: the next frame sets the arrow and the map's zoom at once rather than easing them.
  bool arrowSet_ = false;
  bool mapSet_ = false;
};

}  // namespace game

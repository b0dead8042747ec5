#include "game/guidance/route_guidance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "game/guidance/distance_text.h"
#include "game/guidance/drive_progress.h"
#include "game/guidance/guidance_arrow.h"
#include "game/guidance/route_minimap.h"
#include "game/profile/level.h"

namespace game {

void RouteGuidance::Start() {
  switchedOn_ = Level::GetGuidance() != 0;
  imperial_ = Level::GetSpeed() != 0;
  Show(false);
}

void RouteGuidance::SwitchOn(bool on) {
  switchedOn_ = on;
  // Where the bus went while it was off is not known: the next fix searches the leg.
  if (tracker_) tracker_->Reset();
  if (!on) Show(false);
}

bool RouteGuidance::shown() const {
  const engine::Object* p = panel.get();
  return p && p->activeSelf();
}

void RouteGuidance::Show(bool on) {
  if (engine::Object* p = panel.get(); p && p->activeSelf() != on) p->SetActive(on);
  // What comes up again starts where the bus is heading, not where it was.
  if (!on) arrowSet_ = mapSet_ = false;
}

bool RouteGuidance::HavePath() {
  if (pathTried_) return path_ != nullptr;
  pathTried_ = true;
  const std::string route = DrivenRouteName();
  auto path = LoadRoutePath(route);
  if (!path || path->stops.empty()) {
    engine::Log::Error("route guidance: off for this drive: " +
                       std::string(path ? "the road path of " + route + " has no stops"
                                        : "no road path for " + route));
    return false;
  }
  path_ = std::make_shared<const RoutePath>(std::move(*path));
  tracker_.emplace(*path_);
  return true;
}

void RouteGuidance::LateUpdate() {
  const engine::Object* m = main.get();
  if (!m || !switchedOn_) {
    stop_ = -1;
    Show(false);
    return;
  }
  const DriveProgress d = ReadDriveProgress(*m);
  if (!d.found || !d.career || !d.running || !d.has_bus || !HavePath() || d.next_stop < 0 ||
      d.next_stop >= static_cast<int>(path_->stops.size())) {
    stop_ = -1;
    Show(false);
    return;
  }
  stop_ = d.next_stop;
  // Followed while hidden at a stop too, so that it is where the bus is when it comes back.
  const float legFrom = stop_ > 0 ? path_->stops[stop_ - 1].path_s : 0.0f;
  const RoutePathStop& next = path_->stops[stop_];
  tracker_->Track(d.bus_position, legFrom, next.path_s);
  guide_ = GuideToStop(*tracker_, next, d.bus_position, d.bus_forward, lookahead);
  if (!d.driving) {
    Show(false);
    return;
  }
  Show(true);
  TurnArrow(guide_.heading);
  ShowTexts();
  if (RouteMinimap* map = minimap.get()) {
    ZoomMap(*map, next, d.bus_position);
    map->SetView(path_, tracker_->s(), d.bus_position, d.bus_forward, stop_);
  }
}

void RouteGuidance::ZoomMap(RouteMinimap& map, const RoutePathStop& stop, const engine::Vec3& bus) {
  // The stop about two thirds of the way to the rim, by the straight line; off the route,
  // far enough out (up to twice the usual reach) to show the road to go back to. Eased like
  // the arrow, and set at once when the map comes up.
  const engine::Vec3 way{stop.lane_pos.x - bus.x, 0, stop.lane_pos.z - bus.z};
  const float lo = std::min(mapRangeNear, mapRangeFar), hi = std::max(mapRangeNear, mapRangeFar);
  float want = std::clamp(1.5f * glm::length(way), lo, hi);
  if (tracker_->offset() > kOnRoad)
    want = std::max(want, std::min(1.5f * tracker_->offset(), 2 * hi));
  const float k = mapSet_ ? std::min(1.0f, engine::Time::deltaTime() * 2.0f) : 1.0f;
  map.range += (want - map.range) * k;
  mapSet_ = true;
}

void RouteGuidance::TurnArrow(float heading) {
  if (!arrowSet_) {
    arrowAngle_ = heading;
    arrowSet_ = true;
  } else {
    // The short way round, eased so that a jolt of the body does not shake it.
    const float delta = std::remainder(heading - arrowAngle_, 360.0f);
    const float k = std::min(1.0f, engine::Time::deltaTime() * arrowRate);
    arrowAngle_ = std::remainder(arrowAngle_ + delta * k, 360.0f);
  }
  if (GuidanceArrow* a = arrow.get()) a->angle = arrowAngle_;
}

void RouteGuidance::ShowTexts() {
  if (engine::UiLabel* l = distance.get()) {
    // Short enough to stay in the string's own storage: no allocation a frame.
    std::string text = FormatDistance(guide_.distance, imperial_);
    if (l->text != text) l->text = std::move(text);
  }
  // Written when the stop, or the way to it, changes.
  const int key = 2 * stop_ + (guide_.behind ? 1 : 0);
  if (engine::UiLabel* l = caption.get(); l && captionKey_ != key) {
    captionKey_ = key;
    const int count = static_cast<int>(path_->stops.size());
    const std::string number = std::to_string(stop_ + 1);
    if (guide_.behind)
      l->text = stop_ + 1 == count ? "BACK TO LAST STOP" : "BACK TO STOP " + number;
    else
      l->text =
          stop_ + 1 == count ? "LAST STOP" : "STOP " + number + " OF " + std::to_string(count);
  }
}

KB_COMPONENT(RouteGuidance)

}  // namespace game

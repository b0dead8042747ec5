// The drive as an onlooker reads it: the tally and the state of the screen.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "game/bus/vehicle.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/popup.h"
#include "game/gameplay/route.h"

namespace game {
namespace {

bool OnScreen(const engine::Ref<engine::Object>& o) {
  return o && o->activeInHierarchy();
}

}  // namespace

DriveTally MainGameplay::Tally() const {
  DriveTally t;
  t.xp = xp_points;
  t.stops_served = current_bus_station;
  t.stops_total = route ? static_cast<int>(route->stations_time.size()) : 0;
  t.on_time = tot_routes_on_time;
  t.mistakes = tot_mistakes;
  t.passengers = tot_passengers;
  t.km = vehicle ? vehicle->distance * 0.001f : 0.0f;
  return t;
}

bool MainGameplay::EndButtonsShown() const {
  return OnScreen(winfail_withnext) || OnScreen(winfail_withoutnext);
}

bool MainGameplay::EndPanelShown() const {
  return OnScreen(Panel_WinFail);
}

std::string MainGameplay::EndTitle() const {
  return wf_title ? wf_title->text : std::string();
}

bool MainGameplay::AsksSteering() const {
  return OnScreen(Panel_DrivingMode);
}

bool MainGameplay::ShowsTutorial() const {
  return OnScreen(Panel_Tutorial);
}

bool MainGameplay::OffersDoorsButton() const {
  return OnScreen(Panel_Doors);
}

bool MainGameplay::DrivingPanelsShown() const {
  // A scene without a dashboard has only the pause to go by.
  return !paused && (!Panel_Dashboard || OnScreen(Panel_Dashboard));
}

std::string MainGameplay::LastMessage() const {
  const Popup* p = popup.get();
  if (!p) return "";
  if (p->isNext) return p->next_msg;
  return p->popup ? p->popup->text : std::string();
}

}  // namespace game

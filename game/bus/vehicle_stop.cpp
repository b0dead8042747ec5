// The bus-stop cycle from the bus's side: the zone, arrival at rest, the doors button (open,
// then close), boarding into the seat groups, alighting one figure a second through the
// "exitpass" pool, and the departure once door 0 is nearly shut.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "game/ads/ads_manager.h"
#include "game/bus/alighting_figure.h"
#include "game/bus/bus_reports.h"
#include "game/bus/door.h"
#include "game/bus/level_crossing.h"
#include "game/bus/stop_zone.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_detail.h"
#include "game/profile/level.h"

namespace game {

using vehicle_detail::Guarded;
using vehicle_detail::Now;
using vehicle_detail::SetShown;

namespace {

constexpr int kBoardingGroup = 3;  // passengers that board at an ordinary stop
constexpr int kMostAboardWithoutExit = 5;
constexpr float kAlightingInterval = 1;  // seconds between two alighting passengers
constexpr float kLightZoneInterval = 3;  // seconds between two traffic-light reports

}  // namespace

void Vehicle::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Bus_Stop")) {
    entered_bus_collider = true;
    bus_stop = &other.object();
  } else if (other.CompareTag("initiate_caleferata") && Level::multiplayer == 0) {
    if (const engine::Transform* parent = other.transform().parent())
      if (LevelCrossing* crossing = parent->object().GetComponent<LevelCrossing>())
        Guarded(*this, "CaleFerata.Initiate", [crossing] { crossing->Initiate(); });
  }
}

void Vehicle::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Bus_Stop")) {
    entered_bus_collider = false;
    if (BusReports* m = main.get()) m->ShowDoorsButton(false, false);
    bus_stop.reset();
    entered_bus_stop = false;
  }
  if (Level::free_ride != 0) return;
  BusReports* const m = main.get();
  if (!m) return;
  const bool red = other.CompareTag("semaforOff");
  const bool green = other.CompareTag("semaforOn");
  if (!red && !green) return;
  const float now = Now();
  // Red and green share one timer: a junction's heads sit close together.
  if (now - last_update_red <= kLightZoneInterval) return;
  if (red)
    Guarded(*this, "MainGameplay.PopupXP", [m] { m->PopupXP("RED TRAFFIC LIGHT!", 0, -50); });
  else
    Guarded(*this, "MainGameplay.PopupXP", [m] { m->PopupXP("GREEN TRAFFIC LIGHT!", 1, 50); });
  last_update_red = now;
}

StopZone* Vehicle::CurrentStop() const {
  return bus_stop ? bus_stop->GetComponentInParent<StopZone>() : nullptr;
}

void Vehicle::CheckArrival() {
  // At rest going either way: rolling backwards through a zone is not arriving.
  if (!entered_bus_collider || std::abs(Speed()) >= 1) return;
  BusReports* const m = main.get();
  // A served stop, or one that is not next on the route, offers nothing; the bus may still
  // come to rest there, so it is asked again while the bus stays in the zone.
  if (const StopZone* stop = CurrentStop(); m && stop && !m->OffersDoors(*stop)) return;
  entered_bus_collider = false;
  if (m) m->ShowDoorsButton(true, true);
  entered_bus_stop = true;
}

void Vehicle::BusDoors() {
  if (!entered_bus_stop) return;
  if (!bus_doors_opened)
    OpenDoorsAtStop();
  else
    CloseDoorsAtStop();
}

void Vehicle::OpenDoorsAtStop() {
  BusReports* const m = main.get();
  if (m) Guarded(*this, "MainGameplay.BusStop(true)", [m] { m->BusStop(true); });
  bus_doors_opened = true;

  // The next leg's allowance; past the last entry the previous one stays.
  if (m)
    if (const std::optional<int> next = m->LegAllowance(m->AdvanceStop())) sec_to_next = *next;

  for (const auto& d : doors)
    if (Door* door = d.get()) door->Open();
  suspensions_dir = -1;
  vehicle_detail::Play(sound_door_open);

  StopZone* const stop = CurrentStop();
  const bool final_stop = stop && stop->IsFinalStop();
  if (stop) stop->MarkServed();
  if (stop && !final_stop)
    Guarded(*this, "BusStop.PassengersGo", [&] { stop->PassengersGo(this); });

  if (m) m->CountBoarding(kBoardingGroup);

  // The first figure steps off a second after the doors start to open, not at once.
  if (final_stop) {
    SetShown(bus_stop, false);
    pass_to_exit = passengers_onboard;
    pass_exiting = true;
    pass_exit_lateupdate = Now();
    if (m) Guarded(*this, "MainGameplay.WinFail", [m] { m->WinFail(true, "ROUTE COMPLETE!"); });
  } else if (passengers_onboard > kMostAboardWithoutExit) {
    pass_to_exit = 1;
    pass_exiting = true;
    pass_exit_lateupdate = Now();
  }

  vehicle_detail::Play(sound_passengers);
  if (m) m->ShowLetterbox(true);
}

void Vehicle::CloseDoorsAtStop() {
  for (const auto& d : doors)
    if (Door* door = d.get()) door->Close();
  suspensions_dir = 1;
  BusReports* const m = main.get();
  if (m) m->ShowDoorsButton(false, false);
  vehicle_detail::Play(sound_door_close);
  engine::Log::Info("Door close..............");
  engine::Log::Info("Current :" + std::to_string(m ? m->StopsReached() : 0));

  // No advert on the very first route of the first map.
  if (Level::map != 0 || Level::route != 0) {
    bool asked = false;
    Guarded(*this, "AdsManager.ShowInterstial", [&] {
      AdsManager* const ads = AdsManager::Instance();
      if (!ads || !ads->IsInterstialAvaiable()) return;
      const engine::Ref<Vehicle> self(this);
      ads->ShowInterstial([self] {
        if (Vehicle* v = self.get()) v->closedoors = true;
      });
      asked = true;
    });
    if (asked) {
      awaiting_interstitial_ = true;
      return;
    }
  }
  closedoors = true;
}

void Vehicle::CheckDeparture() {
  if (awaiting_interstitial_ && !closedoors) {
    const AdsManager* ads = AdsManager::Instance();
    if (!ads || (!ads->onInterstialComplete && !ads->isShowAds)) closedoors = true;
  }
  if (!closedoors) return;
  awaiting_interstitial_ = false;
  const Door* door0 = doors.empty() ? nullptr : doors.front().get();
  if (door0 && door0->doors_open) return;
  closedoors = false;
  entered_bus_stop = false;
  bus_doors_opened = false;
  if (BusReports* m = main.get()) {
    // The stop is judged on the leg just finished; only then does the next leg start.
    Guarded(*this, "MainGameplay.BusStop(false)", [m] { m->BusStop(false); });
    m->StartLeg(sec_to_next);
  }
}

void Vehicle::AddPassengerSitDown(int tip) {
  ++passengers_onboard;
  ++temp_entered;
  if (temp_entered >= kBoardingGroup) {
    temp_entered = 0;
    if (BusReports* m = main.get()) {
      m->ShowDoorsFace(true);
      m->ShowDoorsButton(true, false);
    }
    vehicle_detail::Stop(sound_passengers);
  }
  if (tip < 0 || tip >= kSeatGroups) return;
  auto& group = SeatGroup(tip);
  std::int32_t& index = SeatIndex(tip);
  if (index < 0 || index >= static_cast<int>(group.size())) return;
  SetShown(group[static_cast<size_t>(index)], true);
  ++index;
}

int Vehicle::GetPassengerToExit() {
  for (int t = 0; t < kSeatGroups; ++t) {
    std::int32_t& index = SeatIndex(t);
    if (index <= 0) continue;
    const auto& group = SeatGroup(t);
    // Only the first three figures of a group are ever hidden, last shown first.
    for (int i = std::min<int>(3, static_cast<int>(group.size())) - 1; i >= 0; --i) {
      engine::Object* figure = group[static_cast<size_t>(i)].get();
      if (figure && figure->activeSelf()) {
        figure->SetActive(false);
        break;
      }
    }
    --index;
    return t;
  }
  return 0;
}

void Vehicle::PassengerExitBus(bool all) {
  pass_to_exit = all ? passengers_onboard : 1;
  pass_exiting = true;
  pass_exit_lateupdate = Now();
}

void Vehicle::HideSitPassengers() {
  for (int t = 0; t < kSeatGroups; ++t)
    for (const auto& figure : SeatGroup(t)) SetShown(figure, false);
}

void Vehicle::StepAlighting() {
  if (!pass_exiting) return;
  if (pass_to_exit <= 0) {
    pass_exiting = false;
    return;
  }
  const float now = Now();
  if (now - pass_exit_lateupdate <= kAlightingInterval) return;
  SpawnAlightingFigure(GetPassengerToExit());
  pass_exit_lateupdate = now;
  --passengers_onboard;
  --pass_to_exit;
}

void Vehicle::SpawnAlightingFigure(int tip) {
  engine::SpawnPool* const pool = engine::PoolManager::Pools("exitpass");
  if (!pool) return;  // the registry has said which pool is missing
  const engine::Object* spawnAt = exit_spawn_point.get();
  const engine::Transform& at = spawnAt ? spawnAt->transform() : transform();
  engine::Transform* const figure =
      pool->Spawn("exitpasager" + std::to_string(tip), at.position(), at.rotation());
  if (!figure) return;  // the pool has said why
  // The pooled object is the figure's root; the passenger itself may sit on a child.
  AlightingFigure* const p = figure->object().GetComponentInChildren<AlightingFigure>(true);
  if (!p) {
    engine::Log::Warningf("Vehicle '{}': alighting figure '{}' has no Pasager", name(),
                          figure->object().name());
    return;
  }
  std::vector<engine::Vec3> steps;
  for (size_t i = 0; i < 4 && i < exit_steps.size(); ++i)
    if (const engine::Object* step = exit_steps[i].get())
      steps.push_back(step->transform().position());
  Guarded(*this, "Pasager.ExitBus", [p, &steps] { p->ExitAlong(steps); });
}

}  // namespace game

#include "game/frontend/vehicle_chooser.h"

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/bus_unlock.h"
#include "game/profile/level.h"
#include "game/telemetry/analytics_logger.h"

namespace game {

KB_COMPONENT(VehicleChooser)

namespace {

const engine::Color kLocked{1, 0, 0, 1};
const engine::Color kUnlocked{0, 1, 0, 1};

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

void SetText(const engine::Ref<engine::UiLabel>& l, const std::string& text) {
  if (engine::UiLabel* label = l.get()) label->text = text;
}

}  // namespace

void VehicleChooser::Start() {
  currVehicle = Level::GetVehicle();
  ShowBus();
  // The buttons follow the lock rule from the first screen on, not only after the first
  // step: otherwise the unlock button could show on a bus already usable.
  ApplyButtons();
  ChangeVehiclePrice();
  UpdateInfoPanel();
  FBCheck();
}

void VehicleChooser::ShowBus() {
  if (engine::Object* old = vehicle.get()) engine().DestroyImmediate(*old);
  vehicle = nullptr;
  showroom_vehicle = nullptr;
  const std::string path = "VehiclesGarage/bus" + std::to_string(currVehicle);
  const auto t = engine::Resources::Load<engine::ObjectTemplate>(path);
  if (!t) {
    engine::Log::Error("VehicleChooser on '" + object().name() + "': no display bus " + path);
    return;
  }
  engine::Transform* spot = vehicle_spawn_pos ? &vehicle_spawn_pos->transform() : nullptr;
  engine::Object* copy =
      spot ? engine::Instantiate(*t, spot->position(), spot->rotation(), spot)
           : engine::Instantiate(*t);
  if (!copy) return;
  vehicle = copy;
  showroom_vehicle = copy->GetComponent<ShowroomVehicle>();
}

bool VehicleChooser::ShownBusUsable() const {
  return Level::GetTotalXP() >= XpToUnlock(currVehicle);
}

void VehicleChooser::ApplyButtons() {
  const bool usable = ShownBusUsable();
  SetShown(btn_select, usable);
  SetShown(btn_purchase, !usable);
}

void VehicleChooser::ChangeVehicle(bool direction_right) {
  const int n = totVehicles > 0 ? totVehicles : 1;
  currVehicle = direction_right ? (currVehicle + 1) % n : (n + (currVehicle - 1) % n) % n;
  ShowBus();
  ApplyButtons();
  UpdateInfoPanel();
  FBCheck();
  ChangeVehiclePrice();
}

void VehicleChooser::SelectVehicle() {
  Level::SetVehicle(currVehicle);
}

void VehicleChooser::ChangeVehiclePrice() {
  engine::UiLabel* label = vehicle_price.get();
  if (!label) return;
  const int need = XpToUnlock(currVehicle);
  if (Level::GetTotalXP() < need) {
    label->text = "UNLOCK AT\n" + GroupThousands(need) + " XP";
    label->color = kLocked;
  } else {
    label->text = "UNLOCKED";
    label->color = kUnlocked;
  }
}

void VehicleChooser::UpdateInfoPanel() {
  if (const ShowroomVehicle* s = showroom_vehicle.get()) {
    SetText(val_horsepower, std::to_string(s->horsepower) + " HP");
    SetText(val_torque, std::to_string(s->torque) + " NM");
    SetText(val_maxpassengers, std::to_string(s->max_passengers));
    SetText(val_model, s->model);
  }
  SetText(txt_UnlockAds,
          std::to_string(AdsManager::AdsCar()) + "/" + std::to_string(AdsToUnlock(currVehicle)));
}

void VehicleChooser::FBCheck() {
  const bool offered = Level::GetFbShareUnlockVehicle() == 0 && currVehicle == 1 &&
                       Level::GetTotalXP() < XpToUnlock(1);
  if (!offered) SetShown(btn_share_unlock, false);
}

void VehicleChooser::FbSharedToUnlock() {
  SetShown(btn_share_unlock, false);
  Level::SetFbShareUnlockVehicle(1);
  Level::SetPurchasedVehicle(1, 1);
  ChangeVehiclePrice();
  SetShown(btn_select, true);
  SetShown(btn_purchase, false);
}

void VehicleChooser::UnlockCarAds() {
  Level::SetPurchasedVehicle(currVehicle, 1);
  ChangeVehiclePrice();
  SetShown(btn_select, true);
  SetShown(btn_purchase, false);
  UpdateInfoPanel();
  if (AnalyticsLogger* log = AnalyticsLogger::Instance()) log->UnlockCarAds(currVehicle);
}

}  // namespace game

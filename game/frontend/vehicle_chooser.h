#pragma once
// The garage: one bus of the fleet at a time as a display copy on the turntable, stepped
// through with wrap-around, with its figures, what unlocks it, and the buttons to choose it,
// unlock it by rewarded adverts, or (bus 1) by a share. Stepping changes nothing in the
// profile until the bus is selected.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "game/frontend/showroom_vehicle.h"

namespace game {

class VehicleChooser : public engine::Component {
 public:
  engine::Ref<engine::Object> btn_select;
  engine::Ref<engine::Object> btn_purchase;
  engine::Ref<engine::Object> btn_share_unlock;
  std::int32_t totVehicles = 20;
  std::int32_t currVehicle = 0;
  engine::Ref<engine::UiLabel> vehicle_price;
  engine::Ref<engine::Object> vehicle;
  engine::Ref<ShowroomVehicle> showroom_vehicle;
  // Where the display copy stands; the copy is placed under it, so a turntable carrying
  // this object turns the bus.
  engine::Ref<engine::Object> vehicle_spawn_pos;
  engine::Ref<engine::Object> Panel_BusInfo;
  engine::Ref<engine::UiLabel> val_horsepower;
  engine::Ref<engine::UiLabel> val_torque;
  engine::Ref<engine::UiLabel> val_maxpassengers;
  engine::Ref<engine::UiLabel> txt_UnlockAds;
  engine::Ref<engine::UiLabel> val_model;  // the model's name

  void Start() override;

  void ChangeVehicle(bool direction_right);
  void SelectVehicle();
  void ChangeVehiclePrice();
  void UpdateInfoPanel();
  void FBCheck();
  void FbSharedToUnlock();
  void UnlockCarAds();
  // Whether the bus on show may be chosen now.
  bool ShownBusUsable() const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("btn_select", &VehicleChooser::btn_select);
    f.Field("btn_purchase", &VehicleChooser::btn_purchase);
    f.Field("btn_share_unlock", &VehicleChooser::btn_share_unlock);
    f.Field("totVehicles", &VehicleChooser::totVehicles);
    f.Field("vehicle_price", &VehicleChooser::vehicle_price);
    f.Field("vehicle_spawn_pos", &VehicleChooser::vehicle_spawn_pos);
    f.Field("Panel_BusInfo", &VehicleChooser::Panel_BusInfo);
    f.Field("val_horsepower", &VehicleChooser::val_horsepower);
    f.Field("val_torque", &VehicleChooser::val_torque);
    f.Field("val_maxpassengers", &VehicleChooser::val_maxpassengers);
    f.Field("txt_UnlockAds", &VehicleChooser::txt_UnlockAds);
    f.Field("val_model", &VehicleChooser::val_model);
  }

 private:
  void ShowBus();
  void ApplyButtons();
};

}  // namespace game

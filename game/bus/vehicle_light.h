#pragma once
// One lamp (or lamp group sharing a mesh) of the bus or of a traffic-light head: it switches
// its mesh between a lit and an unlit material and shows its flares while lit. An interior
// lamp changes its material's colour instead.
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class VehicleLight : public engine::Component {
 public:
  engine::AssetRef<engine::Material> matOn;   // lit
  engine::AssetRef<engine::Material> matOff;  // unlit
  bool doubleMat = false;                     // the mesh has two material slots, both switched
  bool halo = false;                          // no material to switch, only flares
  bool has_flares = false;
  std::vector<engine::Ref<engine::Object>> flares;  // shown while lit
  bool interior_light = false;  // changes its material's colour instead of the material
  engine::Color interior_color_normal{0.1f, 0.1f, 0.1f, 1};
  engine::Color interior_color_on{0.1f, 0.1f, 0.1f, 1};

  void TurnLight(bool on);
  // As the last TurnLight left it (a multiplayer room reports the brake lights from it).
  bool lit() const { return lit_; }

  template <class F>
  static void Reflect(F& f) {
    f.Field("matOn", &VehicleLight::matOn);
    f.Field("matOff", &VehicleLight::matOff);
    f.Field("doubleMat", &VehicleLight::doubleMat);
    f.Field("halo", &VehicleLight::halo);
    f.Field("has_flares", &VehicleLight::has_flares);
    f.Field("flares", &VehicleLight::flares);
    f.Field("interior_light", &VehicleLight::interior_light);
    f.Field("interior_color_normal", &VehicleLight::interior_color_normal);
    f.Field("interior_color_on", &VehicleLight::interior_color_on);
  }

 private:
  bool warnedNoRenderer_ = false;
  bool lit_ = false;
};

}  // namespace game

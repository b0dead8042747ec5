#pragma once
// One mirror surface: shows a fixed exterior texture, or the live rear-view image while the
// driver's views are in use.
#include <memory>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class Mirror : public engine::Component {
 public:
  engine::AssetRef<engine::Texture> exterior;
  // The rear-view image. Empty in data means the rear camera's render texture, taken from the
  // bus's RearCam when the mirror is first switched.
  engine::AssetRef<engine::Texture> interior;

  void SwitchMirrors(bool on);

  template <class F>
  static void Reflect(F& f) {
    f.Field("exterior", &Mirror::exterior);
    f.Field("interior", &Mirror::interior);
  }

 private:
  // The texture shown when on: `interior`, else the rear camera's image (made on first use).
  std::shared_ptr<engine::Texture> LiveImage();
  bool warned_ = false;  // a content problem is reported once
};

}  // namespace game

#pragma once
// One mirror surface of the bus. Seen from outside it shows a fixed exterior texture. From
// inside, a mirror with a planar reflection shows the road behind through it while it is
// close enough to be worth its own pass (the driver's seat); otherwise, and for a mirror
// without one, it shows the live image of the bus's rear camera.
#include <memory>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MirrorReflection;

class Mirror : public engine::Component {
 public:
  engine::AssetRef<engine::Texture> exterior;
  // The rear-view image. Empty in data means the rear camera's render texture, taken from the
  // bus's RearCam when the mirror is first switched.
  engine::AssetRef<engine::Texture> interior;
  // The planar reflection on this object (disabled in data) and the material that shows it;
  // both empty for a mirror that only ever shows the rear camera.
  engine::Ref<MirrorReflection> reflection;
  engine::AssetRef<engine::Material> reflectionMaterial;

  // on: seen from inside the bus; planar: near enough for its own reflection. True when the
  // mirror now shows its own reflection (and so needs nothing of the rear camera).
  bool SwitchMirrors(bool on, bool planar = false);

  template <class F>
  static void Reflect(F& f) {
    f.Field("exterior", &Mirror::exterior);
    f.Field("interior", &Mirror::interior);
    f.Field("reflection", &Mirror::reflection);
    f.Field("reflectionMaterial", &Mirror::reflectionMaterial);
  }

 private:
  // The texture shown when on: `interior`, else the rear camera's image (made on first use).
  std::shared_ptr<engine::Texture> LiveImage();
  void Warn(const char* what);
  std::shared_ptr<engine::Material> glass_;  // the renderer's own copy of its first material
  std::shared_ptr<engine::Material> live_;   // this mirror's own copy of reflectionMaterial
  bool warned_ = false;                      // a content problem is reported once
};

}  // namespace game

#pragma once
// The logo scene: the Kerbside logo fades in over 1.5 s, holds until 3 s, fades out by 4 s
// and the main menu loads at 5 s, all counted from the start of the fade-in. At its start it
// keeps the screen awake, writes the device class and brings up the adverts and the
// analytics (harmless when the loading screen already did).
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/widget.h"

namespace game {

class Intro : public engine::Component {
 public:
  engine::Ref<engine::Widget> logo;
  float last_update = 0;  // engine time at which the fade-in started
  // 0 waiting, 1 fading in and holding, 2 fading out, 3 done; never goes back.
  std::int32_t state = 0;

  void Start() override;
  void LateUpdate() override;

  // Alpha from 0 to 1 over d seconds, whatever it was before.
  engine::Routine FadeIn(engine::Ref<engine::Widget> w, float d);
  // Alpha from where it is to 0 over d seconds.
  engine::Routine FadeOuter(engine::Ref<engine::Widget> w, float d);

  template <class F>
  static void Reflect(F& f) {
    f.Field("logo", &Intro::logo);
  }
};

}  // namespace game

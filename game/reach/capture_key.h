#pragma once
// Tiled captures asked for from outside a scene's content: the F10 key, in any scene, and the
// app's request at the end of a run. Lives on an object that outlives scene loads. A capture
// is taken by the HiResScreenshot of the camera that draws the screen (the main camera, else
// the last screen camera drawn), which is added to that camera when it has none.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace game {

class HiResScreenshot;

class CaptureKey : public engine::Component {
 public:
  std::int32_t scale = 2;  // tiles per side of an F10 capture

  void Update() override;

  // Asks the screen's camera for a capture of scale × scale tiles. Null, with a warning, when
  // no camera draws the screen.
  static HiResScreenshot* Request(int scale);

  template <class F>
  static void Reflect(F& f) {
    f.Field("scale", &CaptureKey::scale);
  }
};

// Creates the key's object, kept across scene loads; returns its component.
CaptureKey& CreateCaptureKey(engine::Engine& engine, int scale);

}  // namespace game

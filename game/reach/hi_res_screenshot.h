#pragma once
// A picture at a multiple of the screen's resolution, taken as a grid of tiles. Placed on a
// camera: when asked (takeScreenshot), it stops the game's clock, renders the view once per
// tile with an off-centre projection that covers only that tile's share of the view, and has
// the engine write each tile as its own PNG, "screenshot_<column>_<row>.png" (column 0 at the
// left, row 0 at the bottom, the bottom row first) in the engine's capture folder. The
// kerbside-join-tiles tool puts the tiles together into one picture.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
}

namespace game {

class HiResScreenshot : public engine::Component {
 public:
  std::int32_t scale = 2;  // tiles per side
  bool takeScreenshot = false;
  // The near-plane window of the tile being rendered, in camera units.
  float left = 0, right = 0, top = 0, bottom = 0;
  // The whole near-plane window of the camera.
  float w = 0, h = 0;
  float timeScaleReset = 1;  // the time scale from before the capture
  bool takingScreenshot = false;

  void Update() override;
  void OnDisable() override;

  // w and h from the camera's projection and near plane (a symmetric perspective).
  void LimitsFromCameraProjectionMatrix();
  // The OpenGL frustum (glFrustum) of the given near-plane window.
  static engine::Mat4 PerspectiveOffCenter(float left, float right, float bottom, float top,
                                           float nearPlane, float farPlane);
  engine::Routine TakeLargeScreenshot();

  struct TileWindow {
    float left, right, bottom, top;
  };
  // Tile (x, y) of a scale × scale grid over a near-plane window w × h centred on the axis.
  static TileWindow WindowOfTile(int x, int y, int scale, float w, float h);
  // "screenshot_" + column + "_" + row + ".png".
  static std::string TileFileName(int x, int y);
  // Captures finished since this component was made (cut short ones not counted).
  int capturesDone() const { return capturesDone_; }

  template <class F>
  static void Reflect(F& f) {
    f.Field("scale", &HiResScreenshot::scale);
    f.Field("takeScreenshot", &HiResScreenshot::takeScreenshot);
  }

 private:
  // Puts back what the capture changed; does nothing when no capture runs.
  void EndCapture();

  engine::RoutineId routine_ = 0;
  std::optional<engine::Mat4> customProjection_;  // the camera's own, when it had one set
  bool pausedAtStart_ = false;
  int capturesDone_ = 0;
};

}  // namespace game

#pragma once
// Tiled captures in a run of the game: the F10 key asks for one in any scene, and
// --screenshot-tiles N takes one of N x N tiles when the run has reached its end. The tiles
// are written into the data folder (the engine's capture folder) as screenshot_C_R.png;
// kerbside-join-tiles joins them.
#include <optional>

namespace engine {
class Engine;
}

namespace app {

class TileCapture {
 public:
  // The key's captures have tilesAtEnd tiles per side when given, else two.
  TileCapture(engine::Engine& engine, std::optional<int> tilesAtEnd, bool hasWindow);

  // The --screenshot-tiles capture, once the run is over: asks the screen's camera for it
  // and runs the frames it takes. Nothing when the option was not given.
  void TakeAtEnd();

 private:
  engine::Engine& engine_;
  std::optional<int> tilesAtEnd_;
  bool hasWindow_;
};

}  // namespace app

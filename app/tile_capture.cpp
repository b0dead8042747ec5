#include "app/tile_capture.h"

#include "app/runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/render_system.h"
#include "game/reach/capture_key.h"
#include "game/reach/hi_res_screenshot.h"

namespace app {
namespace {

constexpr int kKeyTiles = 2;
// Frames a capture may take beyond its tiles before the run stops waiting for it.
constexpr int kSpareFrames = 4;

}  // namespace

TileCapture::TileCapture(engine::Engine& engine, std::optional<int> tilesAtEnd, bool hasWindow)
    : engine_(engine), tilesAtEnd_(tilesAtEnd), hasWindow_(hasWindow) {
  game::CreateCaptureKey(engine, tilesAtEnd.value_or(kKeyTiles));
}

void TileCapture::TakeAtEnd() {
  if (!tilesAtEnd_ || engine_.quitRequested()) return;
  if (!hasWindow_) {
    engine::Log::Warning("--screenshot-tiles: not taken, a headless run draws no pictures");
    return;
  }
  const int n = *tilesAtEnd_;
  const engine::Ref<game::HiResScreenshot> capture = game::CaptureKey::Request(n);
  if (!capture) return;
  const int before = capture->capturesDone();
  RunLimits limits;
  limits.frames = static_cast<long long>(n) * n + kSpareFrames;
  limits.until = [&] { return !capture || capture->capturesDone() > before; };
  RunFixedStep(engine_, limits);
  if (!capture || capture->capturesDone() == before) {
    engine::Log::Warning(
        "--screenshot-tiles: the capture did not finish; its tiles are incomplete");
    return;
  }
  const engine::RenderSystem* renderer = engine::RenderSystem::Current();
  engine::Log::Info("screenshot tiles: " + std::to_string(n * n) + " tiles in " +
                    (renderer ? renderer->options().captureFolder : std::string("?")));
}

}  // namespace app

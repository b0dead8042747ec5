// kerbside: the game. With no display (or --headless) it runs without a window or sound on a
// fixed frame time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "app/build_list.h"
#include "app/command_line.h"
#include "app/demo_session.h"
#include "app/drive_options.h"
#include "app/drive_result.h"
#include "app/input_files.h"
#include "app/room_session.h"
#include "app/runner.h"
#include "app/screenshot_schedule.h"
#include "app/soak_session.h"
#include "app/stage_report.h"
#include "app/start_camera.h"
#include "app/stop_signal.h"
#include "app/tile_capture.h"
#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replay.h"
#include "engine/net/room_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/services/house_ad_screen.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/profile/device_class.h"
#include "game/profile/level.h"

namespace {

namespace fs = std::filesystem;

// Game seconds a demo may take before the run gives up on it.
constexpr double kDemoSecondsCap = 3600;

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// A window can be made on X, on Wayland, or on SDL's offscreen driver (software GL).
bool CanOpenWindow() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "offscreen";
}

// Writes the frame just shown; says where it went or why it did not.
void SaveScreenshot(engine::RenderSystem& renderer, const std::string& path) {
  std::string why;
  if (renderer.SaveLastFrame(path, why))
    engine::Log::Info("screenshot: " + path);
  else
    engine::Log::Error("screenshot: " + path + " not saved: " + why);
}

}  // namespace

int main(int argc, char** argv) {
  app::Options opts;
  if (auto code = app::ParseCommandLine(argc, argv, opts)) return *code;
  app::InputFiles inputFiles;
  if (auto code = app::OpenInputFiles(opts, argc, argv, inputFiles)) return *code;
  // A room's run ends well on Ctrl+C or SIGTERM (a room server has no window to close); set up
  // before any thread starts, so that every thread holds the two signals back.
  std::optional<app::StopSignal> stopSignal;
  if (opts.inRoom()) stopSignal.emplace();

  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(opts.logLevel, level);
  engine::Log::SetLevel(level);

  engine::EngineOptions engineOptions;
  engineOptions.seed = opts.seed;
  engine::Engine engine(engineOptions);

  auto& platform = engine.AddModule<engine::PlatformModule>(opts.dataDir);
  const std::string dataDir = platform.dataFolder();
  if (platform.EnsureDataFolder())
    engine::Log::AddFile((fs::path(dataDir) / "kerbside.log").string());
  const std::string assetRoot =
      opts.assets.empty()
          ? (fs::path(ExecutableDir()) / ".." / "assets").lexically_normal().string()
          : opts.assets;
  const auto& assets = engine.AddModule<engine::AssetDatabase>(assetRoot);
  const std::string profile =
      opts.profile.empty() ? (fs::path(dataDir) / "profile.sqlite").string() : opts.profile;
  engine.AddModule<engine::PreferenceStore>(profile);
  game::WriteDeviceClass();

  // A drive asked for on the command line: its content must exist, then the drive
  // parameters are set as the menu would set them.
  if (app::WantsDrive(opts) || opts.scene == "Gameplay" || opts.inRoom()) {
    const std::string missing = app::MissingDriveContent(opts, [&](const std::string& path) {
      return assets.Exists(path, typeid(engine::ObjectTemplate));
    });
    if (!missing.empty()) {
      std::fprintf(stderr, "kerbside: %s (asset tree %s)\n", missing.c_str(), assetRoot.c_str());
      return 2;
    }
    if (opts.weather && !opts.freeRide)
      engine::Log::Warning("--weather applies to free rides; a career route keeps its own weather");
  }
  app::ApplyDriveOptions(opts);

  if (!opts.headless && !CanOpenWindow()) {
    engine::Log::Info("no display: running headless");
    opts.headless = true;
  }
  engine::Window* window = nullptr;
  if (!opts.headless) {
    engine::WindowOptions wo;
    wo.fullscreen = opts.fullscreen;
    std::string why;
    window = engine::AddWindow(engine, wo, why);
    if (!window) {
      engine::Log::Warning("no window (" + why + "): running headless");
      opts.headless = true;
    } else {
      engine::Log::Info("window: " + window->description());
      engine::Screen::SetSize(window->width(), window->height());
      window->AddResizeListener([](int w, int h) { engine::Screen::SetSize(w, h); });
    }
  }

  if (opts.headless) {
    // A headless run never opens a browser; it says what it would have opened.
    platform.openUrlHook = [](const std::string& url) {
      engine::Log::Info("OpenURL (headless, not opened): " + url);
    };
  }

  // --settings, else the player's own settings.json, else the defaults of the asset tree.
  // The player's file is optional; the one asked for and the tree's own must be there.
  std::string settingsPath = opts.settings;
  bool settingsMustExist = !opts.settings.empty();
  if (settingsPath.empty()) {
    settingsPath = (fs::path(dataDir) / "settings.json").string();
    std::error_code ec;
    if (!fs::exists(settingsPath, ec)) {
      settingsPath = (fs::path(assetRoot) / "Settings" / "default_settings.json").string();
      settingsMustExist = true;
    }
  }
  auto& services = engine.AddModule<engine::ServicesModule>(
      engine, engine::LoadServiceSettings(settingsPath, settingsMustExist));
  // In a demo drive no one is at the controls either, so full-screen adverts close themselves
  // as they do headless; a windowed attract drive would otherwise wait on an advert forever.
  services.InstallLocalServices(dataDir,
                                {.headless = opts.headless || opts.demo, .seed = opts.seed});

  // Module order is frame order: the window's events, then input; the UI's overlay before
  // the renderer, which presents the frame.
  // A replay queues each frame's recorded events just before the input module applies them;
  // a recorder reads what it applied.
  auto& rooms = engine.AddModule<engine::net::RoomService>();
  engine::InputReplay* replay =
      inputFiles.replay ? &engine.AddModule<engine::InputReplay>(std::move(*inputFiles.replay))
                        : nullptr;
  auto& input = engine.AddModule<engine::InputModule>();
  engine::InputRecorder* recorder = nullptr;
  if (!opts.record.empty()) {
    auto file = app::CreateRecordFile(opts.record);
    if (!file) return 2;
    recorder = &engine.AddModule<engine::InputRecorder>(input, std::move(file), inputFiles.header);
  }
  if (window) window->AddEventListener(input.SdlListener());
  engine.AddModule<engine::PhysicsWorld>();
  engine.AddModule<engine::PoolManager>();
  engine::AudioOptions audio;
  audio.enabled = !opts.headless;
  engine.AddModule<engine::AudioModule>(audio);
  engine::UiModule& ui = engine.AddModule<engine::UiModule>();
  // Both faces are rasterised now rather than by the first label that needs one: the first
  // menu opens without that stall, and the memory they take is there from the start.
  ui.fonts().regular();
  ui.fonts().bold();
  engine::CreateHouseAdScreen(engine);
  engine::RenderOptions ro;
  ro.captureFolder = dataDir;
  ro.visibilityOnly = window == nullptr;  // headless: cull for what the scene asks, draw nothing
  engine::RenderSystem& renderer = engine::AddRenderSystem(engine, window, ro);

  app::RegisterBuildList(engine);

  std::unique_ptr<app::RoomSession> room;
  if (opts.inRoom()) {
    std::string why;
    room = app::RoomSession::Open(engine, rooms, opts, why);
    if (!room) {
      std::fprintf(stderr, "kerbside: %s: %s\n", opts.hosting() ? "--host" : "--join", why.c_str());
      return 1;
    }
  }
  const bool roomServer = room && room->dedicated();

  // A relative screenshot path is taken from where the command was given, not the data folder.
  if (!opts.screenshot.empty()) opts.screenshot = fs::absolute(opts.screenshot).string();
  app::ScreenshotSchedule shots(opts.screenshot, opts.screenshotAt);
  app::TileCapture tiles(engine, opts.screenshotTiles, window != nullptr);
  std::optional<app::StartCamera> startCamera;
  if (opts.camera) startCamera.emplace(engine, *opts.camera);

  std::optional<app::SoakSession> soak;
  if (opts.soak)
    soak.emplace(engine, game::Level::map, game::Level::freeride_weather, opts.soakMinutes * 60);
  app::RunLimits limits{opts.frames, opts.seconds, {}, {}};
  limits.afterFrame = [&](double gameSeconds) {
    if (soak) soak->AfterFrame(gameSeconds);
    if (room) room->AfterFrame();
    if (startCamera) startCamera->AfterFrame();
    for (const std::string& path : shots.TakeDue(gameSeconds)) SaveScreenshot(renderer, path);
  };
  std::optional<app::DemoSession> demo;
  app::DriveResult driveResult(engine);
  if (opts.demo) {
    // --demo alone plays the game from its first scene, through the menus; with a window and
    // no limit it goes on from route to route (the attract mode).
    const bool throughMenus =
        !app::WantsDrive(opts) && !opts.inRoom() && opts.scene.empty() && opts.replay.empty();
    const bool attract = throughMenus && !opts.headless && !limits.frames && !limits.seconds;
    demo.emplace(engine, !throughMenus ? app::DemoSession::Mode::Drive
                         : attract     ? app::DemoSession::Mode::Attract
                                       : app::DemoSession::Mode::ThroughMenus);
    // A demo drive ends by itself; the cap only stops a driver that never gets there. The
    // attract mode runs until the window is closed.
    if (!attract && !limits.frames && !limits.seconds) limits.seconds = kDemoSecondsCap;
  }
  // A replay ends where the recorded run ended.
  const bool replayEnds = replay && replay->hasEnd();
  if (demo || replayEnds || room)
    limits.until = [&demo, replay, &room, &stopSignal] {
      return (demo && demo->finished()) || (replay && replay->ended()) ||
             (room && room->EndsRun()) || (stopSignal && stopSignal->Requested());
    };
  // Headless without limits: a short attract run; a room server runs until it is stopped.
  // With a window: until it is closed.
  if (opts.headless && !limits.frames && !limits.seconds && !replayEnds && !roomServer)
    limits.seconds = 10.0;
  // The others in a room drive in real time.
  limits.realTime = room != nullptr;

  // A room server builds no scene: it only relays.
  if (!roomServer) {
    const std::string startScene = app::StartScene(opts);
    if (startScene.empty())
      engine.scenes().LoadScene(0);
    else if (!engine.scenes().LoadScene(startScene))
      return 2;
  }
  engine.Tick(0);  // the first load happens at the end of this frame

  const app::RunStats stats = opts.headless || opts.fixedStep ? app::RunFixedStep(engine, limits)
                                                              : app::RunRealTime(engine, limits, 0);
  if (soak) soak->Finish(stats.gameSeconds);
  if (!shots.empty()) {
    for (const std::string& missed : shots.Missed())
      engine::Log::Warning("screenshot at " + missed + " not taken: the run ended first");
  } else if (!opts.screenshot.empty()) {
    SaveScreenshot(renderer, opts.screenshot);
  }
  tiles.TakeAtEnd();
  if (startCamera && startCamera->waiting())
    engine::Log::Warning("--camera: the drive's camera never became ready; the view is unchanged");
  // The room is left before anything is reported, so a guest's replicas stand where the others'
  // buses stopped.
  const std::vector<std::string> roomLines =
      room ? room->Finish(opts.stats, stats.wallSeconds) : std::vector<std::string>{};
  int status = 0;
  if (recorder && !recorder->Finish()) {
    std::fprintf(stderr, "kerbside: --record: %s was not written in full\n", opts.record.c_str());
    status = 1;
  }
  if (demo && room && !demo->finished()) {
    // A room's route has no end panel: its demo drives until the run or the room ends.
    if (const std::string line = demo->ResultLine(); !line.empty())
      std::printf("%s\n", line.c_str());
  } else if (demo) {
    if (demo->finished()) {
      std::printf("%s\n", demo->ResultLine().c_str());
      if (const std::string menu = demo->MenuLine(); !menu.empty())
        std::printf("%s\n", menu.c_str());
      // A driver that gave up did not show the drive working: not a success.
      if (demo->gaveUp()) status = 3;
    } else {
      // Said as it is: a demo that did not get to its end is a failed run.
      std::fprintf(stderr,
                   "kerbside: the demo drive did not finish (%s after %.0f s of game time)\n",
                   demo->started() ? "stopped" : "no drive started", stats.gameSeconds);
      if (const std::string wait = demo->WaitingFor(); !wait.empty())
        std::fprintf(stderr, "kerbside: the demo was waiting for %s\n", wait.c_str());
      if (const std::string line = demo->ResultLine(); !line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
      status = 3;
    }
  } else if (const std::string line = driveResult.Line(); !line.empty()) {
    std::printf("%s\n", line.c_str());
  } else {
    std::printf("run: scene=%s frames=%lld game_s=%.2f\n",
                engine.scenes().activeSceneName().c_str(), stats.frames, stats.gameSeconds);
  }
  if (opts.stats || opts.headless)
    for (const std::string& line : roomLines) std::printf("%s\n", line.c_str());
  if (opts.stats) {
    const double avgMs = stats.frames > 0 ? stats.wallSeconds * 1000.0 / stats.frames : 0;
    const double rate = stats.wallSeconds > 0 ? stats.gameSeconds / stats.wallSeconds : 0;
    std::printf(
        "stats: frames=%lld wall_s=%.3f avg_frame_ms=%.3f worst_frame_ms=%.3f sim_rate=%.1fx\n",
        stats.frames, stats.wallSeconds, avgMs, stats.worstFrameMs, rate);
    for (const std::string& line : app::StageReport(engine.stageTimes()))
      std::printf("%s\n", line.c_str());
    std::printf("%s\n", app::TrafficLine(game::AI_Traffic::RunTotals()).c_str());
  }
  std::fflush(stdout);
  return status;
}

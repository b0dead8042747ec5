// RemoteConfig against a small HTTP server on loopback, over several runs of the game that
// share one data folder: defaults first, fetched values reach Level in the next run, and
// every failure leaves Level as it started.
#include "game/telemetry/remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_module.h"
#include "engine/services/http_remote_config.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/services_module.h"
#include "game/profile/level.h"
#include "tests/services/service_test_support.h"

namespace {

using game::Level;

struct RunResult {
  engine::LogCapture* log;
  int bonusXp;
  int playTimeRate;
  int dependencyStatus;
};

// A served document, changeable by the test.
class ConfigServer {
 public:
  explicit ConfigServer(std::string body, int status = 200, std::string retryAfter = "")
      : body_(std::move(body)),
        status_(status),
        retryAfter_(std::move(retryAfter)),
        server_([this](const httplib::Request&, httplib::Response& r) {
          const std::lock_guard lock(mutex_);
          r.status = status_;
          if (!retryAfter_.empty()) r.set_header("Retry-After", retryAfter_);
          r.set_content(body_, "application/json");
        }) {}
  void Serve(std::string body) {
    const std::lock_guard lock(mutex_);
    body_ = std::move(body);
  }
  std::string url() const { return server_.url("/config.json"); }
  int hits() const { return server_.hits(); }

 private:
  std::mutex mutex_;
  std::string body_;
  int status_;
  std::string retryAfter_;
  kbtest::LoopbackServer server_;
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  // One start of the game: Level as a new process has it, the remote configuration and its
  // fetch, then a few frames for the activation that follows.
  RunResult Run(const std::string& url) {
    Level::bonusXp = 2;
    Level::playTimeRate = 3;
    log_.Clear();
    engine::Engine engine;
    engine.AddModule<engine::PlatformModule>(dir_.path());
    engine::ServiceSettings settings;
    settings.remoteConfigUrl = url;
    auto& services = engine.AddModule<engine::ServicesModule>(engine, settings);
    services.SetRemoteConfig(std::make_unique<engine::HttpRemoteConfig>(
        url, dir_.path(), services.queue(), services.http()));
    auto& config = engine.CreateObject("RemoteConfig").AddComponent<game::RemoteConfig>();
    EXPECT_TRUE(kbtest::TickUntil(engine, [&] {
      return log_.Contains("Remote data loaded and ready") ||
             log_.Contains("Fetch encountered an error.") || log_.Contains("Could not resolve");
    }));
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
    return {&log_, Level::bonusXp, Level::playTimeRate, config.dependencyStatus};
  }

  void TearDown() override {
    Level::bonusXp = 2;
    Level::playTimeRate = 3;
  }

  kbtest::TempDir dir_;
  engine::LogCapture log_;
};

TEST_F(RemoteConfigTest, ChangedValueIsLoggedWhenFetchedAndReachesLevelInTheNextRun) {
  ConfigServer server(R"({"bonusXp": 5, "playTimeRate": 7, "DurationBetweenAds": 30})");

  const RunResult first = Run(server.url());
  for (const char* line : {"[info] Remote config ready!", "[info] Fetching data...",
                           "[info] Fetch completed successfully!", "[info] DurationBetweenAds:0",
                           "[info] Remote data loaded and ready (last fetch time "})
    EXPECT_TRUE(first.log->Contains(line)) << line;
  EXPECT_TRUE(first.log->Contains("fetched bonusXp = 5 (in use: 2;"));
  EXPECT_TRUE(first.log->Contains("fetched playTimeRate = 7 (in use: 3;"));
  // The first run copies the defaults: nothing changes.
  EXPECT_EQ(first.bonusXp, 2);
  EXPECT_EQ(first.playTimeRate, 3);
  EXPECT_EQ(first.dependencyStatus, static_cast<int>(engine::DependencyStatus::Available));
  EXPECT_EQ(server.hits(), 1) << "the activation uses the values just fetched";

  const RunResult second = Run(server.url());
  EXPECT_EQ(second.bonusXp, 5);
  EXPECT_EQ(second.playTimeRate, 7);
  EXPECT_TRUE(second.log->Contains("[info] DurationBetweenAds:30"));
  EXPECT_FALSE(second.log->Contains("fetched bonusXp"));

  // A server that has gone keeps the activated values away from Level for that run only.
  server.Serve(R"({"bonusXp": 9, "playTimeRate": 7, "DurationBetweenAds": 30})");
  const RunResult third = Run(server.url());
  EXPECT_EQ(third.bonusXp, 5);
  EXPECT_TRUE(third.log->Contains("fetched bonusXp = 9 (in use: 5;"));
  EXPECT_EQ(Run(server.url()).bonusXp, 9);
}

TEST_F(RemoteConfigTest, WithoutAServerTheFetchFailsAndLevelKeepsItsValues) {
  const RunResult run = Run(kbtest::UnusedLoopbackUrl());
  EXPECT_TRUE(run.log->Contains("[info] Fetch encountered an error."));
  EXPECT_TRUE(run.log->Contains("[info] Fetch failed for unknown reason"));
  EXPECT_FALSE(run.log->Contains("Remote data loaded and ready"));
  EXPECT_FALSE(run.log->Contains("DurationBetweenAds:"));
  EXPECT_EQ(run.bonusXp, 2);
  EXPECT_EQ(run.playTimeRate, 3);
}

TEST_F(RemoteConfigTest, ThrottledFetchLogsTheEndOfTheThrottlingAndWaitsForIt) {
  ConfigServer server("{}", 429, "120");
  const auto expectedEnd = std::chrono::system_clock::now() + std::chrono::seconds(120);
  const RunResult first = Run(server.url());
  EXPECT_TRUE(first.log->Contains("[info] Fetch encountered an error."));
  // The end, to the second, allowing for the second changing during the run.
  bool found = false;
  for (int slack = -1; slack <= 2; ++slack)
    found |= first.log->Contains("[info] Fetch throttled until " +
                                 engine::FormatUtc(expectedEnd + std::chrono::seconds(slack)));
  EXPECT_TRUE(found) << "no throttling end near " << engine::FormatUtc(expectedEnd);
  EXPECT_EQ(first.bonusXp, 2);

  const RunResult second = Run(server.url());
  EXPECT_TRUE(second.log->Contains("[info] Fetch throttled until "));
  EXPECT_EQ(server.hits(), 1) << "no request while throttled, even in the next run";
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheServiceIsUnavailableAndNothingIsFetched) {
  const RunResult run = Run("");
  EXPECT_TRUE(run.log->Contains(
      "[error] Could not resolve all remote configuration dependencies: UnavailableDisabled"));
  EXPECT_FALSE(run.log->Contains("Fetching data..."));
  EXPECT_EQ(run.dependencyStatus, static_cast<int>(engine::DependencyStatus::UnavailableDisabled));
}

TEST_F(RemoteConfigTest, DocumentsThatCannotBeTakenChangeNothing) {
  struct Case {
    std::string body;
    std::string why;
  };
  const Case cases[] = {
      {"[1, 2]", "expected a JSON object, found array"},
      {"{\"bonusXp\": ", "not valid JSON"},
      {std::string(100, '[') + std::string(100, ']'), "nested more than 32 levels deep"},
      {"{\"pad\": \"" + std::string(1 << 20, 'x') + "\"}", "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ConfigServer server(c.body);
    const RunResult first = Run(server.url());
    EXPECT_TRUE(first.log->Contains("[info] Fetch encountered an error."));
    EXPECT_TRUE(first.log->Contains(c.why));
    EXPECT_EQ(Run(server.url()).bonusXp, 2);
  }
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongKindAreLeftOutAndTheRestIsTaken) {
  ConfigServer server(R"({"bonusXp": "lots", "playTimeRate": 4, "menu": {"a": 1}})");
  const RunResult first = Run(server.url());
  EXPECT_TRUE(first.log->Contains(
      "[warning] remote configuration: key 'bonusXp': expected an integer like its default, "
      "found \"lots\"; ignored"));
  EXPECT_TRUE(first.log->Contains(
      "[warning] remote configuration: key 'menu': expected a number, a boolean or a text, "
      "found object; ignored"));
  EXPECT_TRUE(first.log->Contains("Fetch completed successfully!"));
  const RunResult second = Run(server.url());
  EXPECT_EQ(second.bonusXp, 2);
  EXPECT_EQ(second.playTimeRate, 4);
}

TEST(RemoteConfigScriptedTest, CancelledFetchIsLoggedAndChangesNothing) {
  engine::LogCapture log;
  engine::Engine engine;
  auto& services = engine.AddModule<engine::ServicesModule>(engine, engine::ServiceSettings{});
  auto scripted = std::make_unique<engine::ScriptedRemoteConfig>(services.queue());
  scripted->nextOutcome.kind = engine::FetchOutcome::Kind::Canceled;
  services.SetRemoteConfig(std::move(scripted));
  engine.CreateObject("RemoteConfig").AddComponent<game::RemoteConfig>();
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  EXPECT_TRUE(log.Contains("[info] Fetch canceled."));
  EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
  EXPECT_EQ(Level::bonusXp, 2);
}

// Kept times beyond what the clock can hold (hand-edited, or written by another program) make
// the kept file damaged, like any other bad entry: set aside, and the defaults used.
TEST(RemoteConfigStateTest, KeptTimesOutOfTheClocksRangeSetTheFileAside) {
  for (const char* times : {R"("fetchTime": 9000000000000000000, "throttledUntil": 0)",
                            R"("fetchTime": 0, "throttledUntil": -9000000000000000000)",
                            R"("fetchTime": 18446744073709551615, "throttledUntil": 0)"}) {
    kbtest::TempDir dir;
    const std::string file = dir / "remote_config.json";
    std::ofstream(file) << R"({"active": {"bonusXp": 7}, "fetchedActivated": true, )" << times
                        << "}";
    engine::LogCapture log;
    engine::MainThreadQueue queue;
    const engine::ScriptedRemoteConfig config(queue, file);
    EXPECT_TRUE(log.Contains("is damaged")) << times;
    EXPECT_EQ(config.GetValue("bonusXp").source(), engine::ValueSource::StaticValue) << times;
    EXPECT_FALSE(std::filesystem::exists(file)) << times;
  }
}

}  // namespace

// Traffic figures. Targets: the headless demo drive of map 1, route 0 runs with traffic at
// least 80 % of its rate without; the traffic costs at most 5 µs per car per physics step
// with about 60 cars on the road (spawners, cars, their rays and rigid bodies). The demo
// drives meet the content's own cars; the town of the per-car figure has the tests' stand-ins.
// Each drive also prints where its frames went, stage by stage, in microseconds a frame.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool_manager.h"
#include "game/demo/demo_driver.h"
#include "game/names/layers.h"
#include "game/traffic/ai_traffic.h"
#include "headless_game.h"
#include "test_cars.h"

namespace {

using engine::Vec3;

struct DriveFigures {
  double rate = 0, game = 0;
  bool finished = false;
  std::string result;
  game::AI_Traffic::Totals traffic;
  engine::FrameStageTimes stages;
};

// Processor seconds of this process: the machine's other work does not count against a run,
// as it would in wall-clock time.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

DriveFigures DemoDrive(bool traffic) {
  kbtest::HeadlessGame session;
  game::AI_Traffic::SetEnabled(traffic);
  session.StartDrive(1, 0);
  const double start = session.engine().clock().time();
  const double t0 = CpuSeconds();
  DriveFigures f;
  f.finished = session.RunUntilFinished(1500);
  const double cpu = CpuSeconds() - t0;
  f.game = session.engine().clock().time() - start;
  f.rate = cpu > 0 ? f.game / cpu : 0;
  if (session.driver()) f.result = session.driver()->ResultLine();
  f.traffic = game::AI_Traffic::RunTotals();
  f.stages = session.engine().stageTimes();
  return f;
}

// Where one drive's frames went, in microseconds a frame by stage.
void PrintStages(const char* what, const DriveFigures& f) {
  const double frames = f.stages.frames > 0 ? static_cast<double>(f.stages.frames) : 1;
  std::printf("%s:", what);
  for (size_t i = 0; i < engine::kFrameStageCount; ++i)
    std::printf(" %s=%.1f", engine::FrameStageName(static_cast<engine::FrameStage>(i)),
                f.stages.seconds[i] / frames * 1e6);
  std::printf(" (us/frame)\n");
}

// A drive's figures as the child process of a pair hands them over.
struct WireFigures {
  double rate = 0, game = 0;
  int finished = 0;
  char result[256] = {};
  game::AI_Traffic::Totals traffic;
  double seconds[engine::kFrameStageCount] = {};
  long long frames = 0;
};

WireFigures ToWire(const DriveFigures& f) {
  WireFigures w;
  w.rate = f.rate;
  w.game = f.game;
  w.finished = f.finished ? 1 : 0;
  std::snprintf(w.result, sizeof w.result, "%s", f.result.c_str());
  w.traffic = f.traffic;
  for (size_t i = 0; i < engine::kFrameStageCount; ++i) w.seconds[i] = f.stages.seconds[i];
  w.frames = f.stages.frames;
  return w;
}

DriveFigures FromWire(const WireFigures& w) {
  DriveFigures f;
  f.rate = w.rate;
  f.game = w.game;
  f.finished = w.finished != 0;
  f.result = std::string(w.result, strnlen(w.result, sizeof w.result));
  f.traffic = w.traffic;
  for (size_t i = 0; i < engine::kFrameStageCount; ++i) f.stages.seconds[i] = w.seconds[i];
  f.stages.frames = w.frames;
  return f;
}

// Threads of this process: forking is safe only with this one alone.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// The drive without traffic in a child process while this one drives with traffic, at the
// same time on one processor; each counts its own processor time. One after the other when
// a child cannot be made (another thread running, no pipe, no fork).
std::pair<DriveFigures, DriveFigures> WithoutAndWith(bool& sideBySide) {
  sideBySide = false;
  int fd[2];
  if (ThreadCount() != 1 || pipe(fd) != 0) return {DemoDrive(false), DemoDrive(true)};
  std::fflush(nullptr);
  // Both on the processor this one is on: they take turns on it through the same moments,
  // so what slows that processor down slows both alike. (On two processors each meets its
  // own neighbours' load, and the pairs spread as widely as one after the other.)
  cpu_set_t all, one;
  CPU_ZERO(&one);
  const bool pinned = sched_getaffinity(0, sizeof all, &all) == 0 && sched_getcpu() >= 0;
  if (pinned) {
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  struct Unpin {
    bool on;
    cpu_set_t& set;
    ~Unpin() {
      if (on) sched_setaffinity(0, sizeof set, &set);
    }
  } unpin{pinned, all};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fd[0]);
    close(fd[1]);
    return {DemoDrive(false), DemoDrive(true)};
  }
  if (pid == 0) {
    close(fd[0]);
    const WireFigures w = ToWire(DemoDrive(false));
    const char* p = reinterpret_cast<const char*>(&w);
    size_t left = sizeof w;
    while (left > 0) {
      const ssize_t n = write(fd[1], p, left);
      if (n <= 0) _exit(1);
      p += n;
      left -= static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fd[1]);
  DriveFigures with = DemoDrive(true);
  WireFigures w;
  char* p = reinterpret_cast<char*>(&w);
  size_t got = 0;
  while (got < sizeof w) {
    const ssize_t n = read(fd[0], p + got, sizeof w - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof w || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {DriveFigures{}, std::move(with)};  // not finished: the pair is reported as failed
  sideBySide = true;
  return {FromWire(w), std::move(with)};
}

// The same drive without and with traffic, side by side, five times in one run, in simulated
// seconds per processor second. This machine's speed drifts by up to a third within a minute
// as other work comes and goes: each pair is compared on its own, and the pair of the median
// ratio is the one reported. The stage figures are wall-clock time per frame, so while the
// two drives share the processor they are about twice what one drive alone takes.
void BM_DemoDriveWithAndWithoutTraffic(benchmark::State& state) {
  constexpr int kPairs = 5;
  struct Pair {
    DriveFigures without, with;
    double pct = 0;
  };
  std::vector<Pair> pairs;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      bool sideBySide = false;
      auto [without, with] = WithoutAndWith(sideBySide);
      Pair p{std::move(without), std::move(with)};
      if (!p.without.finished || !p.with.finished)
        state.SkipWithError("a demo drive did not finish");
      p.pct = p.without.rate > 0 ? 100 * p.with.rate / p.without.rate : 0;
      std::printf("pair %d (%s): without %.1fx, with %.1fx: %.1f %%\n", i + 1,
                  sideBySide ? "side by side" : "one after the other", p.without.rate, p.with.rate,
                  p.pct);
      pairs.push_back(std::move(p));
    }
  }
  if (pairs.empty()) return;
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.pct < b.pct; });
  const Pair& median = pairs[pairs.size() / 2];
  const DriveFigures& without = median.without;
  const DriveFigures& with = median.with;
  state.counters["rate_without_x"] = without.rate;
  state.counters["rate_with_x"] = with.rate;
  state.counters["with_over_without_pct"] = median.pct;
  state.counters["lowest_pair_pct"] = pairs.front().pct;
  state.counters["highest_pair_pct"] = pairs.back().pct;
  state.counters["game_s_without"] = without.game;
  state.counters["game_s_with"] = with.game;
  state.counters["cars_spawned"] = with.traffic.spawned;
  state.counters["cars_returned"] = with.traffic.returned;
  std::printf("without traffic: %s\nwith traffic:    %s\n", without.result.c_str(),
              with.result.c_str());
  PrintStages("without traffic", without);
  PrintStages("with traffic", with);
}
BENCHMARK(BM_DemoDriveWithAndWithoutTraffic)->Unit(benchmark::kSecond)->Iterations(1);

// One drive, with traffic (argument 1) or without (0), for profiling either alone.
void BM_DemoDrive(benchmark::State& state) {
  DriveFigures f;
  for (auto _ : state) f = DemoDrive(state.range(0) != 0);
  PrintStages(state.range(0) != 0 ? "with traffic" : "without traffic", f);
  state.counters["rate_x"] = f.rate;
  state.counters["game_s"] = f.game;
}
BENCHMARK(BM_DemoDrive)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// Six closed rectangular loops of 64 waypoints each (6 m apart, corners of 15 m radius)
// around the player, ten cars on each: sixty cars driving, braking for each other at the
// corners, casting their rays every frame.
struct Town {
  static constexpr int kLoops = 6, kCarsPerLoop = 10;

  engine::Engine engine{engine::EngineOptions{.fixedDeltaTime = 1.0f / 50}};
  engine::Object* player = nullptr;
  std::vector<game::AI_Traffic*> spawners;

  explicit Town(bool cars) {
    engine.AddModule<engine::PhysicsWorld>();
    engine.AddModule<engine::PoolManager>();
    engine::Object& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
    traffictest::BuildTrafficPool(engine, kCarsPerLoop);
    player = &engine.CreateObject("Bus");
    player->transform().SetPosition({0, 0, 5000});  // away while the spawners start
    player->SetTag("Car");
    player->SetLayer(game::layers::kPlayerBus);
    player->AddComponent<engine::BoxCollider>().SetSize({2.5f, 3, 12});
    player->AddComponent<engine::RigidBody>().SetKinematic(true);
    engine::Object& main = engine.CreateObject("Main");
    for (int l = 0; l < kLoops; ++l) {
      // Loops side by side, 30 m apart, the player in the middle of the town.
      const Vec3 o{static_cast<float>(l - kLoops / 2) * 30.0f + 5, 0, -30};
      std::vector<Vec3> pts = Loop(o);
      engine::Object& c = traffictest::BuildContainer(engine, pts, true, kCarsPerLoop);
      auto& s = main.AddComponent<game::AI_Traffic>();
      // A window nothing is in: the benchmark places the cars itself.
      s.Go(c, *player, 1e6f, 1e6f + 1, true, false, kCarsPerLoop, false, false);
      spawners.push_back(&s);
      if (!cars) continue;
      const int n = static_cast<int>(s.waypoints.size());
      for (int k = 0; k < kCarsPerLoop; ++k) {
        const int at = k * n / kCarsPerLoop;
        s.Spawn(s.waypoints[static_cast<size_t>(at)].get(), (at + 1) % n);
      }
    }
    player->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 100; ++i) engine.Tick(1.0 / 50);  // settled and under way
  }

  // A stadium turning right all the way round: 60 m straights 20 m apart joined by half
  // circles, a waypoint every 6 m or so.
  static std::vector<Vec3> Loop(const Vec3& o) {
    constexpr float kStraight = 60, kR = 10, kPi = 3.14159265f;
    const float perimeter = 2 * kStraight + 2 * kPi * kR;
    const int n = static_cast<int>(perimeter / 6);
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
      float s = perimeter * static_cast<float>(i) / static_cast<float>(n);
      Vec3 p;
      if (s < kStraight) {
        p = {0, 0, s};
      } else if ((s -= kStraight) < kPi * kR) {
        const float a = s / kR;
        p = {kR - kR * std::cos(a), 0, kStraight + kR * std::sin(a)};
      } else if ((s -= kPi * kR) < kStraight) {
        p = {2 * kR, 0, kStraight - s};
      } else {
        const float a = (s - kStraight) / kR;
        p = {kR + kR * std::cos(a), 0, -kR * std::sin(a)};
      }
      pts.push_back(o + p);
    }
    return pts;
  }

  int onRoad() const {
    int n = 0;
    for (const game::AI_Traffic* s : spawners) n += s->totalCars;
    return n;
  }
};

// One frame of one physics step, with and without the cars; the difference per car.
void BM_TrafficCostPerCarPerStep(benchmark::State& state) {
  Town empty(false), busy(true);
  const int cars = busy.onRoad();
  double emptySeconds = 0, busySeconds = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      empty.engine.Tick(1.0 / 50);
      auto t1 = std::chrono::steady_clock::now();
      busy.engine.Tick(1.0 / 50);
      auto t2 = std::chrono::steady_clock::now();
      emptySeconds += std::chrono::duration<double>(t1 - t0).count();
      busySeconds += std::chrono::duration<double>(t2 - t1).count();
      ++steps;
    }
  }
  const double perCar =
      cars > 0 ? (busySeconds - emptySeconds) / static_cast<double>(steps) / cars : 0;
  state.counters["cars"] = cars;
  state.counters["cars_at_end"] = busy.onRoad();
  state.counters["us_per_car_per_step"] = perCar * 1e6;
  state.counters["step_us_with_cars"] = busySeconds / static_cast<double>(steps) * 1e6;
  state.counters["step_us_without"] = emptySeconds / static_cast<double>(steps) * 1e6;
}
BENCHMARK(BM_TrafficCostPerCarPerStep)->Unit(benchmark::kMillisecond)->Iterations(200);

// A car taken from the pool, started, and given back: what the sweep and the lifetime check
// cost for each car they place and remove.
void BM_SpawnAndReturn(benchmark::State& state) {
  Town town(false);
  game::AI_Traffic& s = *town.spawners.front();
  for (auto _ : state) {
    s.Spawn(s.waypoints[5].get(), 6);
    for (game::AI_Car* car : town.engine.FindObjectsOfType<game::AI_Car>()) car->KillMe();
  }
}
BENCHMARK(BM_SpawnAndReturn)->Unit(benchmark::kMicrosecond);

}  // namespace

// Routines and delayed calls.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/core/engine.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Steps : public Component {
 public:
  std::vector<std::int64_t> marks;  // frame numbers at which the routine went on
  bool flag = false;
  Routine Child() {
    co_await WaitFrames{2};
    marks.push_back(Time::frameCount());
  }
  Routine Main() {
    marks.push_back(Time::frameCount());  // runs at once, inside StartRoutine
    co_await NextFrame{};
    marks.push_back(Time::frameCount());
    co_await Child();
    marks.push_back(Time::frameCount());
    co_await WaitUntil{[this] { return flag; }};
    marks.push_back(Time::frameCount());
  }
};

TEST(Routines, WaitKindsResumeOnTheRightFrames) {
  Engine engine;
  auto& s = engine.CreateObject("s").AddComponent<Steps>();
  engine.Tick(kFrame);  // frame 1
  s.StartRoutine(s.Main());
  EXPECT_EQ(s.marks, (std::vector<std::int64_t>{1}));
  for (int i = 0; i < 5; ++i) engine.Tick(kFrame);  // frames 2..6
  EXPECT_EQ(s.marks, (std::vector<std::int64_t>{1, 2, 4, 4}));
  s.flag = true;
  engine.Tick(kFrame);
  EXPECT_EQ(s.marks.back(), 7);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// A wait whose predicate owns memory: the shared token is held by the predicate while the
// routine waits and released exactly once when the wait ends.
class TokenWait : public Component {
 public:
  std::shared_ptr<int> token = std::make_shared<int>(0);
  bool resumed = false;
  Routine Main() {
    const auto ready = [held = token] { return *held > 0; };
    co_await WaitUntil{ready};
    resumed = true;
  }
};

// A predicate that owns state is named before the wait; as a temporary inside co_await it
// would be destroyed twice by g++ 12, so WaitUntil does not take one.
using OwningPredicate = decltype([token = std::make_shared<int>(0)] { return *token > 0; });
static_assert(!std::is_constructible_v<WaitUntil, OwningPredicate>);
static_assert(std::is_constructible_v<WaitUntil, OwningPredicate&>);
static_assert(std::is_constructible_v<WaitUntil, const OwningPredicate&>);
static_assert(std::is_constructible_v<WaitUntil, decltype([] { return true; })>);

TEST(Routines, WaitUntilOwnsItsPredicateOnce) {
  Engine engine;
  auto& w = engine.CreateObject("w").AddComponent<TokenWait>();
  engine.Tick(kFrame);
  w.StartRoutine(w.Main());
  engine.Tick(kFrame);
  EXPECT_FALSE(w.resumed);
  EXPECT_GT(w.token.use_count(), 1);  // the waiting predicate holds it
  *w.token = 1;
  engine.Tick(kFrame);
  EXPECT_TRUE(w.resumed);
  EXPECT_EQ(w.token.use_count(), 1);  // released with the routine, not twice
  EXPECT_EQ(engine.routines().runningCount(), 0u);

  // Ended while it waits: its object goes, the predicate goes with the routine's frame.
  Object& o = engine.CreateObject("o");
  auto& v = o.AddComponent<TokenWait>();
  const std::shared_ptr<int> token = v.token;
  v.StartRoutine(v.Main());
  engine.Tick(kFrame);
  engine.Destroy(o);
  engine.Tick(kFrame);
  EXPECT_EQ(token.use_count(), 1);
}

class Looper : public Component {
 public:
  int ticks = 0;
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

TEST(Routines, StopWithDeactivationAndDieWithTheirObject) {
  Engine engine;
  Object& o = engine.CreateObject("o");
  auto& l = o.AddComponent<Looper>();
  for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
  EXPECT_EQ(l.ticks, 3);
  o.SetActive(false);
  engine.Tick(kFrame);
  EXPECT_EQ(l.ticks, 3);
  EXPECT_EQ(engine.routines().runningCount(), 0u);

  Object& p = engine.CreateObject("p");
  p.AddComponent<Looper>();
  engine.Tick(kFrame);
  EXPECT_EQ(engine.routines().runningCount(), 1u);
  engine.Destroy(p);
  engine.Tick(kFrame);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

class Failing : public Component {
 public:
  Routine Boom() {
    co_await NextFrame{};
    throw std::runtime_error("lamp missing");
  }
};

TEST(Routines, ExceptionEndsTheRoutineAndIsLogged) {
  Engine engine;
  LogCapture log;
  auto& f = engine.CreateObject("f").AddComponent<Failing>();
  engine.Tick(kFrame);
  f.StartRoutine(f.Boom());
  engine.Tick(kFrame);
  EXPECT_TRUE(log.Contains("[error] Failing.routine on 'f': lamp missing"));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

class Caller : public Component {
 public:
  int once = 0, repeated = 0;
};

TEST(Invoke, OnceRepeatingAndCancel) {
  Engine engine;
  auto& c = engine.CreateObject("c").AddComponent<Caller>();
  c.Invoke([&] { ++c.once; }, 0.5f);
  c.InvokeRepeating([&] { ++c.repeated; }, 0.1f, 0.2f);
  EXPECT_TRUE(c.IsInvoking());
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);  // one second
  EXPECT_EQ(c.once, 1);
  EXPECT_EQ(c.repeated, 5);  // at 0.1, 0.3, 0.5, 0.7, 0.9
  c.CancelInvoke();
  EXPECT_FALSE(c.IsInvoking());
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
  EXPECT_EQ(c.repeated, 5);
}

TEST(Invoke, StandsStillAtTimeScaleZero) {
  Engine engine;
  auto& c = engine.CreateObject("c").AddComponent<Caller>();
  c.Invoke([&] { ++c.once; }, 0.1f);
  engine.clock().SetTimeScale(0);
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
  EXPECT_EQ(c.once, 0);
  engine.clock().SetTimeScale(1);
  for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
  EXPECT_EQ(c.once, 1);
}

}  // namespace
}  // namespace engine

// Singleton<T>: one instance per type, found or created on first read, kept across scene
// loads, and never recreated once destroyed in the same run of the engine. Each test still uses
// its own service type, so that one test's instance is not another's.
#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::Engine;
using engine::LogCapture;
using engine::Object;
using engine::Singleton;

constexpr double kFrame = 1.0 / 60;

int CountObjectsNamed(const Engine& engine, const std::string& name) {
  int n = 0;
  for (const Object* o : engine.rootObjects())
    if (o->name() == name) ++n;
  return n;
}

// Registers a scene and loads it, running the frame that performs the switch.
void LoadScene(Engine& engine, const std::string& name,
               std::function<void(Engine&)> build = nullptr) {
  engine.scenes().Add({name, nullptr, std::move(build)});
  ASSERT_TRUE(engine.scenes().LoadScene(name));
  engine.Tick(kFrame);
}

struct CreatedService : Singleton<CreatedService> {};

TEST(SingletonTest, FirstReadCreatesOneNamedObjectThatSurvivesSceneLoads) {
  Engine engine;
  CreatedService::debugThis = true;
  LogCapture log;

  CreatedService* first = CreatedService::Instance();
  CreatedService* second = CreatedService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(CountObjectsNamed(engine, "(singleton) CreatedService"), 1);
  EXPECT_EQ(engine.FindObjectsOfType<CreatedService>(true).size(), 1u);
  EXPECT_EQ(log.Count("[info] [Singleton] An instance of CreatedService is needed in the scene, "
                      "so '(singleton) CreatedService'"),
            1);

  LoadScene(engine, "Next");
  EXPECT_EQ(CreatedService::Instance(), first);
  EXPECT_FALSE(first->destroyed());
  EXPECT_EQ(CountObjectsNamed(engine, "(singleton) CreatedService"), 1);
  CreatedService::debugThis = false;
}

struct PlacedService : Singleton<PlacedService> {};

TEST(SingletonTest, InstancePlacedInTheSceneIsAdoptedAndSurvivesSceneLoads) {
  Engine engine;
  LoadScene(engine, "Boot", [](Engine& e) {
    e.CreateObject("Ads").AddComponent<PlacedService>();
    e.CreateObject("Scenery");
  });
  PlacedService* placed = engine.FindObjectOfType<PlacedService>();
  ASSERT_NE(placed, nullptr);

  PlacedService::debugThis = true;
  LogCapture log;
  EXPECT_EQ(PlacedService::Instance(), placed);
  EXPECT_TRUE(log.Contains("[info] [Singleton] Using instance already created: Ads"));
  EXPECT_EQ(CountObjectsNamed(engine, "(singleton) PlacedService"), 0);

  LoadScene(engine, "Menu");
  EXPECT_EQ(engine.Find("Scenery"), nullptr);  // the load really replaced the scene
  ASSERT_FALSE(placed->destroyed());
  EXPECT_EQ(PlacedService::Instance(), placed);
  EXPECT_EQ(engine.FindObjectsOfType<PlacedService>(true).size(), 1u);
  PlacedService::debugThis = false;
}

struct DuplicatedService : Singleton<DuplicatedService> {};

TEST(SingletonTest, TwoExistingInstancesLogTheErrorAndKeepOneWithoutCreating) {
  Engine engine;
  DuplicatedService& a = engine.CreateObject("A").AddComponent<DuplicatedService>();
  DuplicatedService& b = engine.CreateObject("B").AddComponent<DuplicatedService>();
  const size_t objects = engine.objectCount();

  DuplicatedService::debugThis = true;
  LogCapture log;
  DuplicatedService* kept = DuplicatedService::Instance();
  EXPECT_TRUE(kept == &a || kept == &b);
  EXPECT_EQ(log.Count("[error] [Singleton] Something went really wrong  - there should never be "
                      "more than 1 singleton! Reopening the scene might fix it."),
            1);
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_EQ(DuplicatedService::Instance(), kept);
  DuplicatedService::debugThis = false;
}

struct ShutdownService : Singleton<ShutdownService> {};

TEST(SingletonTest, AfterShutdownInstanceIsNullUntilANewEngineRunStarts) {
  {
    Engine engine;
    ASSERT_NE(ShutdownService::Instance(), nullptr);
  }
  ShutdownService::debugThis = true;
  {
    LogCapture log;
    EXPECT_EQ(ShutdownService::Instance(), nullptr);
    EXPECT_EQ(log.Count("[warning] [Singleton] Instance 'ShutdownService' already destroyed on "
                        "application quit. Won't create again - returning null."),
              1);
  }
  ShutdownService::debugThis = false;

  // The next run of the engine has a service of its own.
  Engine later;
  ShutdownService* const fresh = ShutdownService::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(&fresh->object().engine(), &later);
  EXPECT_EQ(CountObjectsNamed(later, "(singleton) ShutdownService"), 1);
}

struct PlacedTwiceService : Singleton<PlacedTwiceService> {};

TEST(SingletonTest, DestroyingADuplicateLeavesTheLiveInstanceAnswering) {
  Engine engine;
  PlacedTwiceService* const live = PlacedTwiceService::Instance();
  ASSERT_NE(live, nullptr);
  // A scene that carries its own copy of the service, destroyed with that scene.
  Object& duplicate = engine.CreateObject("duplicate");
  duplicate.AddComponent<PlacedTwiceService>();
  engine.Tick(kFrame);
  engine.DestroyImmediate(duplicate);
  engine.Tick(kFrame);
  EXPECT_EQ(PlacedTwiceService::Instance(), live);

  // The live instance's own end still means the service is gone for this run.
  engine.DestroyImmediate(live->object());
  EXPECT_EQ(PlacedTwiceService::Instance(), nullptr);
}

// A service whose own set-up reads Instance while the first read is still creating it.
struct ReentrantService : Singleton<ReentrantService> {
  void Awake() override { seenInAwake = Instance(); }
  ReentrantService* seenInAwake = nullptr;
};

TEST(SingletonTest, ReadingInstanceFromTheServicesAwakeGivesTheSameObject) {
  Engine engine;
  ReentrantService* service = ReentrantService::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->seenInAwake, service);
  EXPECT_EQ(engine.FindObjectsOfType<ReentrantService>(true).size(), 1u);
  EXPECT_EQ(ReentrantService::Instance(), service);
}

struct QuietCreated : Singleton<QuietCreated> {};
struct QuietPlaced : Singleton<QuietPlaced> {};
struct QuietDuplicated : Singleton<QuietDuplicated> {};

TEST(SingletonTest, WithoutDebugThisNoPathLogs) {
  LogCapture log;
  {
    Engine engine;
    engine.CreateObject("Placed").AddComponent<QuietPlaced>();
    engine.CreateObject("One").AddComponent<QuietDuplicated>();
    engine.CreateObject("Two").AddComponent<QuietDuplicated>();

    EXPECT_NE(QuietCreated::Instance(), nullptr);
    EXPECT_NE(QuietPlaced::Instance(), nullptr);
    EXPECT_NE(QuietDuplicated::Instance(), nullptr);
  }
  EXPECT_EQ(QuietCreated::Instance(), nullptr);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace

// --stats' stage lines: the time a frame spends in a stage is reported under that stage; and
// its traffic line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/stage_report.h"
#include "engine/core/engine.h"

namespace {

// An Update that takes a known while.
class SlowUpdate : public engine::Component {
 public:
  void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

TEST(StageReport, AFramesTimeIsFoundInTheStageThatSpentIt) {
  engine::Engine engine;
  engine.CreateObject("slow").AddComponent<SlowUpdate>();
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60.0);

  const engine::FrameStageTimes& t = engine.stageTimes();
  EXPECT_EQ(t.frames, 10);
  const double update = t.seconds[static_cast<size_t>(engine::FrameStage::Update)];
  EXPECT_GE(update, 0.027);  // nine Updates (the first frame only starts the component)
  EXPECT_GT(update, 0.5 * t.total());

  const std::vector<std::string> lines = app::StageReport(t);
  ASSERT_EQ(lines.size(), engine::kFrameStageCount);
  EXPECT_EQ(lines[0].rfind("stats: stage=input total_ms=", 0), 0u) << lines[0];
  const std::string& u = lines[static_cast<size_t>(engine::FrameStage::Update)];
  EXPECT_EQ(u.rfind("stats: stage=update total_ms=", 0), 0u) << u;
  const double mean = std::stod(u.substr(u.find("mean_ms=") + 8));
  EXPECT_NEAR(mean, update * 1000 / 10, 0.001) << u;
}

TEST(StageReport, TheTrafficLineCountsCarsOnTheRoadSpawnedAndReturned) {
  EXPECT_EQ(app::TrafficLine({.on_road = 3, .spawned = 10, .returned = 7}),
            "traffic: on_road=3 spawned=10 returned=7");
}

}  // namespace

// The device class: written from the machine's total memory at each start, and what the
// gameplay scene then reads back from the profile.
#include "game/profile/device_class.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DeviceClass, MemoryThresholdsWriteTheProfileAtEachStart) {
  kbtest::TempDir dir;
  engine::Engine engine;
  auto& platform = engine.AddModule<engine::PlatformModule>(dir.path());
  engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
  // From the top down, so that each start overwrites a higher class left by the one before.
  const struct {
    int memoryMB, deviceClass;
  } cases[] = {{16000, 2}, {1500, 2}, {1499, 1}, {800, 1}, {799, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.memoryMB) + " MB");
    EXPECT_EQ(game::DeviceClassFor(c.memoryMB), c.deviceClass);
    platform.systemMemoryMB = c.memoryMB;
    EXPECT_EQ(game::WriteDeviceClass(), c.deviceClass);
    EXPECT_EQ(game::Level::GetDeviceRange(), c.deviceClass);
  }
}

}  // namespace

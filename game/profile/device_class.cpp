#include "game/profile/device_class.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/system_info.h"
#include "game/profile/level.h"

namespace game {
namespace {

constexpr int kHighMemoryMB = 1500;
constexpr int kMidMemoryMB = 800;

}  // namespace

int DeviceClassFor(int memoryMB) {
  if (memoryMB >= kHighMemoryMB) return 2;
  if (memoryMB >= kMidMemoryMB) return 1;
  return 0;
}

int WriteDeviceClass() {
  const int memory = engine::SystemInfo::systemMemorySize();
  const int deviceClass = DeviceClassFor(memory);
  Level::SetDeviceRange(deviceClass);
  engine::Log::Info("device class " + std::to_string(deviceClass) + " (" + std::to_string(memory) +
                    " MB of memory)");
  return deviceClass;
}

}  // namespace game

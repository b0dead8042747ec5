#pragma once
// The device class the gameplay scene sizes its view by (far clip, scenery distances, fog),
// from the machine's total memory. Every process start writes it into the profile
// ("devicerange"), so a changed machine takes effect on the next start.
namespace game {

// 2 for 1500 MB and more, 1 for 800 MB up to 1499 MB, 0 below.
int DeviceClassFor(int memoryMB);
// Writes the class of this machine's total memory into the profile and returns it.
int WriteDeviceClass();

}  // namespace game

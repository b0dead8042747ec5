#include "game/demo/demo_driver.h"

namespace game {

KB_COMPONENT(DemoDriver)

// Placeholder bodies, replaced as each part is built.
std::string DemoDriver::ResultLine() const {
  return {};
}
void DemoDriver::Start() {}
void DemoDriver::Update() {}

}  // namespace game

#pragma once
// A railway crossing as the bus sees it: the component on the parent of a zone tagged
// "initiate_caleferata", whose sequence (barriers, train) the bus's approach starts.
#include "engine/core/component.h"

namespace game {

class LevelCrossing : public engine::Component {
 public:
  virtual void Initiate() = 0;
};

}  // namespace game

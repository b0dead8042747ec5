#pragma once
// A flat ground of 40 m tiles, a 12 t bus made from the vehicle suite's bus tuning with the
// controller of the caller's choice, and road paths made of straights and arcs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "game/guidance/route_path.h"

namespace kbtest {

// A path along +z from `start`: straight `before` metres, then an arc of `radius` turning
// right by `degrees` (left when negative), then straight `after` metres; points every metre.
game::RoutePath BendPath(const engine::Vec3& start, float before, float radius, float degrees,
                         float after);

class DemoFixture : public ::testing::Test {
 protected:
  DemoFixture();

  void Ground();
  // The bus with its "TestDriver" replaced by a component of type `controller`.
  engine::Object& SpawnBus(const std::string& controller, const engine::Vec3& position,
                           float yawDegrees = 0);
  // Runs 60 Hz frames for up to seconds; true when until stopped it early.
  bool Run(double seconds, const std::function<bool()>& until = {});

  engine::Engine engine;
};

}  // namespace kbtest

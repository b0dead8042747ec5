#include "game/traffic/bird_flight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"

namespace game {

KB_COMPONENT(BirdFlight)

namespace {

constexpr float kPi = 3.14159265358979f;

void CollectWings(engine::Transform& t, std::vector<engine::Transform*>& right,
                  std::vector<engine::Transform*>& left) {
  for (engine::Transform* c : t.children()) {
    const std::string& n = c->object().name();
    if (n == "WingR") right.push_back(c);
    if (n == "WingL") left.push_back(c);
    CollectWings(*c, right, left);
  }
}

}  // namespace

void BirdFlight::Start() {
  heading_ = transform().eulerAngles().y;
  int bird = 0;
  for (engine::Transform* child : transform().children()) {
    std::vector<engine::Transform*> right, left;
    CollectWings(*child, right, left);
    // Each bird beats a little out of step with its neighbours.
    const float phase = static_cast<float>(bird) * 2.1f;
    for (engine::Transform* w : right)
      wings_.push_back({&w->object(), w->localRotation(), 1, phase});
    for (engine::Transform* w : left)
      wings_.push_back({&w->object(), w->localRotation(), -1, phase});
    ++bird;
  }
}

void BirdFlight::Update() {
  const float dt = engine().clock().deltaTime();
  if (dt <= 0) return;
  flown += dt;
  if (flown >= Duration()) {
    engine().Destroy(object());
    return;
  }
  float forward_speed = speed, climb = 0, turn = 0, roll = 0;
  if (flown < rise_seconds) {
    // Lifting off: slow and steep, speeding up into the circle.
    const float k = flown / std::max(rise_seconds, 1e-3f);
    forward_speed = speed * (0.3f + 0.7f * k);
    climb = rise_climb * (1.0f - 0.6f * k);
  } else if (flown < rise_seconds + wheel_seconds) {
    // Wheeling: one full turn to the left, banked, gaining a little height.
    turn = -360.0f / std::max(wheel_seconds, 1e-3f);
    climb = 0.4f;
    roll = bank;
  } else {
    // Leaving: faster and climbing away.
    const float k = (flown - rise_seconds - wheel_seconds) / std::max(leave_seconds, 1e-3f);
    forward_speed = speed * (1.0f + 0.8f * k);
    climb = 1.5f;
  }
  heading_ += turn * dt;
  const float yaw = heading_ * kPi / 180.0f;
  const engine::Vec3 ahead{std::sin(yaw), 0, std::cos(yaw)};
  transform().SetPosition(transform().position() + ahead * (forward_speed * dt) +
                          engine::Vec3{0, climb * dt, 0});
  // Banked into the left turn: the right side up, a positive roll about the forward axis.
  transform().SetRotation(engine::QuatFromEuler({0, heading_, roll}));
  Flap();
}

void BirdFlight::Flap() {
  const float t = flown * flaps_per_second * 2 * kPi;
  for (const Wing& w : wings_) {
    engine::Object* o = w.wing.get();
    if (!o) continue;
    const float angle = w.side * flap_angle * std::sin(t + w.phase) * kPi / 180.0f;
    o->transform().SetLocalRotation(w.rest *
                                    engine::Quat(std::cos(angle / 2), 0, 0, std::sin(angle / 2)));
  }
}

}  // namespace game

#include "game/demo/bus_touch_log.h"

#include "engine/core/collision.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

KB_COMPONENT(BusTouchLog)

void BusTouchLog::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Object* other = collision.gameObject.get();
  // The ground and the road surface are touched all the time; only things standing up count.
  if (!other || collision.contacts.empty()) return;
  const engine::ContactPoint& c = collision.contacts.front();
  if (c.normal.y > 0.7f || c.normal.y < -0.7f) return;
  lastName_ = other->name();
  if (const engine::Transform* up = other->transform().parent())
    lastName_ = up->object().name() + "/" + lastName_;
  lastPoint_ = c.point;
  lastTime_ = engine::Time::time();
  engine::Log::Debug("demo driver: the bus touched " + lastName_ + " at (" +
                     std::to_string(c.point.x) + ", " + std::to_string(c.point.y) + ", " +
                     std::to_string(c.point.z) + ")");
}

}  // namespace game

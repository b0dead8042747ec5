// The traffic spawner's start, for programs built without the spawner's own definitions in
// game/traffic: it starts no cars and says so. The definition there is a strong one and
// replaces this weak one at link time, so this file goes once game/traffic defines Go.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/traffic/ai_traffic.h"

namespace game {

__attribute__((weak)) void AI_Traffic::Go(engine::Object& m_waypointContainer, engine::Object&,
                                          float, float, bool, bool, std::int32_t, bool, bool) {
  engine::Log::Warning("AI_Traffic: this build has no traffic spawner; '" +
                       m_waypointContainer.name() + "' gets no cars");
}

}  // namespace game

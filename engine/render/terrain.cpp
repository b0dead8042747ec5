#include "engine/render/terrain.h"

namespace engine {

KB_COMPONENT(Terrain)

}  // namespace engine

#include "game/frontend/future_ad.h"

namespace game {

KB_COMPONENT(FutureAd)

}  // namespace game

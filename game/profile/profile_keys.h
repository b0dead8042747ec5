#pragma once
// The preference keys of the player's profile: everything Level keeps (XP, distances, route
// states, bought and unlocked buses, options, sign-ins) and the keys the adverts and the age
// question keep. A key named from outside the game, such as a promotion's counter, must be
// none of these, or it could rewrite a save.
#include <string_view>

namespace game {

// True for a key of the profile, including every "routesinfo..." and "vehiclepurchased..."
// key whatever follows the prefix.
bool IsProfileKey(std::string_view key);

}  // namespace game

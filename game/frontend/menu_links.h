#pragma once
// The web addresses of the settings that menu buttons open.
#include <string>

namespace game {

enum class MenuLink { ShareSecondNetwork, VideoChannel, PrivacyPolicy };

// Hands the address to the system to open; one that is not configured is said in the log
// and opens nothing.
void OpenMenuLink(MenuLink link);

}  // namespace game

#include "game/frontend/privacy_policy.h"

#include "game/frontend/menu_links.h"

namespace game {

KB_COMPONENT(PrivacyPolicy)

void PrivacyPolicy::OnClick() {
  OpenMenuLink(MenuLink::PrivacyPolicy);
}

}  // namespace game

/*
 * Finds a menu link's address in the services settings and opens it, or logs a warning when there
 * is none.
 */
#include "game/frontend/menu_links.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/services/services_module.h"

namespace game {

void OpenMenuLink(MenuLink link) {
  const engine::ServicesModule* services = engine::CurrentServices();
  const char* entry = "";
  std::string url;
  switch (link) {
    case MenuLink::ShareSecondNetwork:
      entry = "shareSecondNetwork";
      if (services) url = services->settings().links.shareSecondNetwork;
      break;
    case MenuLink::VideoChannel:
      entry = "videoChannel";
      if (services) url = services->settings().links.videoChannel;
      break;
    case MenuLink::PrivacyPolicy:
      entry = "privacyPolicy";
      if (services) url = services->settings().links.privacyPolicy;
      break;
  }
  // A missing services module and an empty setting both end here, and entry tells the log which
  // setting to fill in.
  if (url.empty()) {
    engine::Log::Warningf("links.{} is not configured in the settings; nothing opened", entry);
    return;
  }
  engine::Application::OpenURL(url);
}

}  // namespace game

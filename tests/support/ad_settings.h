#pragma once
// Service settings that a scripted ad network accepts: a well-formed SDK key and the five
// advert units the ads manager asks for.
#include <string>

#include "engine/services/settings.h"

namespace kbtest {

inline engine::ServiceSettings ScriptedAdSettings() {
  engine::ServiceSettings s;
  s.adSdkKey = std::string(86, 'k');
  s.adUnits = {"00000000000000a0", "00000000000000a1", "00000000000000a2", "00000000000000a3",
               "00000000000000a4"};
  return s;
}

}  // namespace kbtest

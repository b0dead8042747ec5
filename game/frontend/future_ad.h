#pragma once
// The cross-promotion's data as the menu reads it: the promotion key (also the name of the
// preference that counts how often the promotion was shown), the promoted link and its
// picture. Until a downloader fills them they stay empty and the menu offers nothing.
#include <memory>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/assets/asset.h"

namespace game {

class FutureAd : public engine::Component {
 public:
  std::string variabila;  // the promotion key; empty while nothing arrived
  std::string link_app;   // the promoted link
  std::shared_ptr<engine::Texture> textura;  // the promotion picture; null until it arrived

  template <class F>
  static void Reflect(F&) {}
};

}  // namespace game

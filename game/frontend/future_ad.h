#pragma once
// The cross-promotion's data as the menu reads it: the promotion key (also the name of the
// preference that counts how often the promotion was shown), the promoted link and its
// picture. When the menu opens it downloads the promotion text ("key,link") from the
// settings' promotion address, then the picture; until both arrive the menu offers nothing.
//
// What comes from the network is checked before the menu sees it: a key that is empty, holds
// control characters or names a key of the player's profile is refused (so the menu's counter
// cannot rewrite a save), a link that is not a plain http or https address is dropped (the
// panel then opens nothing), and the picture must be a whole PNG or JPEG of a sensible size.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class FutureAd : public engine::Component {
 public:
  // What a download may bring at most.
  static constexpr size_t kMaxTextBytes = 4096;
  static constexpr size_t kMaxPictureBytes = 2 << 20;
  static constexpr int kMaxPictureSide = 2048;

  std::string variabila;                     // the promotion key; empty while nothing arrived
  std::string link_app;                      // the promoted link
  std::shared_ptr<engine::Texture> textura;  // the promotion picture; null until it arrived

  void Awake() override;

  // The text split at every comma, empty fields kept ("a,,b" is "a", "", "b").
  static std::vector<std::string> Split(std::string_view text);
  // Why a key may not name the promotion's counter; empty when it may.
  static std::string KeyProblem(std::string_view key);

  // Takes key and link from a downloaded text; false when the text gives no promotion.
  bool TakeText(std::string_view text);

  template <class F>
  static void Reflect(F&) {}

 private:
  engine::Routine Download(std::string textUrl, std::string imageUrl);
};

}  // namespace game

#pragma once
// A one-line field the player types into: a box with its text (or a dim placeholder while
// empty) and, while editing, an outline and a caret after the text. A tap starts and ends editing;
// while editing, the letter, digit, '.' and '-' keys type (letters in lower case), Backspace takes
// the last character back, and Enter or Escape end it. Nothing else is taken, and at most maxLength
// characters are kept: it is meant for names and addresses.
//
//   {"type": "UiTextField", "text": "", "placeholder": "192.168.1.20", "maxLength": 40}
#include <string>

#include "engine/ui/label.h"

namespace engine {

class UiTextField : public UiLabel {
 public:
  std::string placeholder;
  int maxLength = 40;
  bool editing = false;
  Color boxColor{0.08f, 0.09f, 0.12f, 0.95f};
  Color placeholderColor{1, 1, 1, 0.35f};

  UiTextField();

  template <class F>
  static void Reflect(F& f) {
    UiLabel::Reflect(f);
    f.Field("placeholder", &UiTextField::placeholder);
    f.Field("maxLength", &UiTextField::maxLength);
    f.Field("editing", &UiTextField::editing);
    f.Field("boxColor", &UiTextField::boxColor);
    f.Field("placeholderColor", &UiTextField::placeholderColor);
  }

  // Types what this frame's keys type (called every frame while editing).
  void Update() override;
  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
  void PointerUp(bool over) override;
};

}  // namespace engine

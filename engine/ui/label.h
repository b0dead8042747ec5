#pragma once
// A line or block of text in DejaVu Sans (bold on request), laid out inside the widget's
// rectangle by its alignment; "\n" breaks lines and wrap breaks them at the rectangle's
// width. Text that does not fit overflows the rectangle rather than being cut.
//
//   {"type": "UiLabel", "text": "ROUTE COMPLETE!", "fontSize": 56, "bold": true,
//    "color": [0.3, 0.9, 0.4, 1], "alignment": "MiddleCenter", "size": [800, 80]}
#include <string>

#include "engine/ui/text_layout.h"
#include "engine/ui/widget.h"

namespace engine {

class UiLabel : public Widget {
 public:
  std::string text;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  bool bold = false;
  float lineSpacing = 1;
  // A drop shadow behind the glyphs, for text over the 3D scene.
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.6f};
  Vec2 shadowOffset{2, 2};

  UiLabel();

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("text", &UiLabel::text);
    f.Field("fontSize", &UiLabel::fontSize);
    f.Field("alignment", &UiLabel::alignment);
    f.Field("wrap", &UiLabel::wrap);
    f.Field("bold", &UiLabel::bold);
    f.Field("lineSpacing", &UiLabel::lineSpacing);
    f.Field("shadow", &UiLabel::shadow);
    f.Field("shadowColor", &UiLabel::shadowColor);
    f.Field("shadowOffset", &UiLabel::shadowOffset);
  }

  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
  // The glyphs of the last drawing, in the label's own space (for measuring).
  const TextBlock& block() const { return block_; }

 protected:
  // Draws `shown` in `ink` as the label would draw its own text (a field shows its
  // placeholder so).
  void DrawText(QuadBuilder& out, const std::string& shown, Color ink) const;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    TextStyle style;
    UiRect box;
  };
  // Laying text out is the costly part: it is redone only when something it uses changed.
  mutable Key key_;
  mutable TextBlock block_;
};

}  // namespace engine

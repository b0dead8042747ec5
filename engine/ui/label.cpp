#include "engine/ui/label.h"

#include "engine/ui/draw_key.h"
#include "engine/ui/font.h"
#include "engine/ui/quad_builder.h"

namespace engine {

UiLabel::UiLabel() {
  size = {400, 60};
}

void UiLabel::Draw(QuadBuilder& out) const {
  DrawText(out, text, color);
}

void UiLabel::DrawText(QuadBuilder& out, const std::string& text, Color color) const {
  if (text.empty() || !out.resources().fonts) return;
  const Font* font = bold ? out.resources().fonts->bold() : out.resources().fonts->regular();
  if (!font) return;
  const TextStyle style{fontSize, alignment, wrap, lineSpacing};
  if (!(key_.font == font && key_.text == text && key_.box == localRect() &&
        key_.style.fontSize == style.fontSize && key_.style.alignment == style.alignment &&
        key_.style.wrap == style.wrap && key_.style.lineSpacing == style.lineSpacing)) {
    key_ = {text, font, style, localRect()};
    LayoutText(*font, text, localRect(), style, block_);
  }
  const auto& atlas = font->atlas();
  if (shadow) {
    for (const GlyphQuad& g : block_.glyphs) {
      UiRect r = g.rect;
      r.x += shadowOffset.x;
      r.y += shadowOffset.y;
      out.Textured(r, atlas, g.uvMin, g.uvMax, shadowColor);
    }
  }
  for (const GlyphQuad& g : block_.glyphs) out.Textured(g.rect, atlas, g.uvMin, g.uvMax, color);
}

bool UiLabel::DrawKey(DrawKeyWriter& key) const {
  key.Add(text).Add(fontSize).Add(alignment).Add(wrap).Add(bold).Add(lineSpacing).Add(shadow);
  key.Add(shadowColor).Add(shadowOffset).Add(color);
  return true;
}

KB_COMPONENT(UiLabel)

}  // namespace engine

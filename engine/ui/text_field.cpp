#include "engine/ui/text_field.h"

#include "engine/input/input.h"
#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"

namespace engine {
namespace {

// The character a key types in a field, or 0.
char Typed(KeyCode k) {
  const int c = static_cast<int>(k);
  if (c >= static_cast<int>(KeyCode::Alpha0) && c <= static_cast<int>(KeyCode::Alpha9))
    return static_cast<char>('0' + (c - static_cast<int>(KeyCode::Alpha0)));
  if (c >= static_cast<int>(KeyCode::A) && c <= static_cast<int>(KeyCode::Z))
    return static_cast<char>('a' + (c - static_cast<int>(KeyCode::A)));
  if (k == KeyCode::Period) return '.';
  if (k == KeyCode::Minus) return '-';
  return 0;
}

}  // namespace

UiTextField::UiTextField() {
  raycastTarget = true;
  alignment = TextAnchor::MiddleLeft;
}

void UiTextField::PointerUp(bool over) {
  if (over) editing = !editing;
}

void UiTextField::Update() {
  if (!editing || !isActiveAndEnabled()) return;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
    editing = false;
    return;
  }
  if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) text.pop_back();
  for (int c = 0; c < static_cast<int>(KeyCode::Count); ++c) {
    const auto k = static_cast<KeyCode>(c);
    const char ch = Typed(k);
    if (ch && Input::GetKeyDown(k) && static_cast<int>(text.size()) < maxLength) text.push_back(ch);
  }
}

void UiTextField::Draw(QuadBuilder& out) const {
  const UiRect box = localRect();
  out.Rounded(box, 10, boxColor);
  if (editing) out.RoundedOutline(box, 3, color);
  // An empty field shows what belongs in it; the caret stands after the text while editing.
  if (text.empty())
    DrawText(out, placeholder, placeholderColor);
  else
    DrawText(out, editing ? text + "_" : text, color);
}

bool UiTextField::DrawKey(DrawKeyWriter& key) const {
  UiLabel::DrawKey(key);
  key.Add(placeholder).Add(editing).Add(boxColor).Add(placeholderColor);
  return true;
}

KB_COMPONENT(UiTextField)

}  // namespace engine

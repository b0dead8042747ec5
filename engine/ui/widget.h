#pragma once
// The base of every widget: a component that places a rectangle on the virtual canvas
// (1280 × 720 at 16:9; the height is always 720 and the width follows the screen's aspect).
//
// Placement, relative to the rectangle of the nearest parent widget (or the whole canvas):
// - anchorX / anchorY pick the point of the parent it hangs from (Left, Center, Right /
//   Top, Middle, Bottom), or Stretch to span the parent less the margins (left, top, right,
//   bottom) on that axis.
// - offset moves the widget's pivot from that point (canvas units, x right, y down); size
//   is its extent on axes that do not stretch; pivot is where in the widget that point lies
//   (0, 0 top left, 1, 1 bottom right).
// - On top of that the object's own transform applies, about the pivot: localPosition in
//   canvas units (y up, like the 3D world), localScale x and y, rotation about z. Children
//   inherit all of it, so scaling a panel's object scales everything on it.
// - alpha multiplies into every widget below: a panel's (or any widget's) alpha reaches all
//   its children. color is the widget's own tint.
// Objects without a widget between widgets pass their parent's rectangle through and add
// their transform. Widgets draw in hierarchy order (parents first, then children in order),
// so later siblings lie on top.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class DrawKeyWriter;
class QuadBuilder;

enum class AnchorX { Left, Center, Right, Stretch };
enum class AnchorY { Top, Middle, Bottom, Stretch };

template <>
struct EnumNames<AnchorX> {
  static const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> n = {"Left", "Center", "Right", "Stretch"};
    return n;
  }
};
template <>
struct EnumNames<AnchorY> {
  static const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> n = {"Top", "Middle", "Bottom", "Stretch"};
    return n;
  }
};

class Widget : public Component {
 public:
  AnchorX anchorX = AnchorX::Center;
  AnchorY anchorY = AnchorY::Middle;
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec4 margins{0, 0, 0, 0};  // left, top, right, bottom, for stretched axes
  Color color = Color::White();
  float alpha = 1;
  // Whether touches stop here (and reach this object's handlers) rather than pass on to
  // what lies behind. Widgets with no visible alpha never take touches.
  bool raycastTarget = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("anchorX", &Widget::anchorX);
    f.Field("anchorY", &Widget::anchorY);
    f.Field("offset", &Widget::offset);
    f.Field("size", &Widget::size);
    f.Field("pivot", &Widget::pivot);
    f.Field("margins", &Widget::margins);
    f.Field("color", &Widget::color);
    f.Field("alpha", &Widget::alpha);
    f.Field("raycastTarget", &Widget::raycastTarget);
  }

  // Derived widgets that override these call them.
  void OnEnable() override;
  void OnDisable() override;

  // ---- placement as of the last layout (the last frame drawn, or the last touch handled) --
  // The rectangle in the widget's own space (origin at the pivot).
  const UiRect& localRect() const { return localRect_; }
  // From the widget's space to the canvas.
  const Affine2& toCanvas() const { return toCanvas_; }
  // The alpha it is drawn with: its own times every parent's.
  float finalAlpha() const { return finalAlpha_; }
  // The axis-aligned bounds of the widget on the canvas.
  UiRect canvasRect() const;
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;
  // True while a finger (or a bound key) holds the widget.
  bool pressed() const { return holder_ != kNoHolder; }

  // ---- for the toolkit ----
  // Places the widget in its parent's rectangle: the pivot's point there, and its own rect.
  void Place(const UiRect& parent, Vec2& pivotInParent, UiRect& local) const;
  virtual void Draw(QuadBuilder& /*out*/) const {}
  // Writes every input of Draw besides the placement, so that the quads of an unchanged
  // widget are kept from the last frame instead of being drawn again; false (the default)
  // means "draw me every frame". A widget that overrides Draw overrides this with it.
  virtual bool DrawKey(DrawKeyWriter& /*key*/) const { return false; }
  virtual bool HitTest(Vec2 local) const { return localRect_.Contains(local); }
  virtual bool BlocksTouches() const { return raycastTarget; }
  virtual bool Interactable() const { return true; }
  // A finger came down on the widget, moved while holding it, lifted (over it or not).
  virtual void PointerDown(Vec2 /*local*/) {}
  virtual void PointerDrag(Vec2 /*local*/, Vec2 /*delta*/) {}
  virtual void PointerUp(bool /*over*/) {}

  static constexpr int kNoHolder = -1000;
  int holder() const { return holder_; }
  void SetHolder(int holder) { holder_ = holder; }
  void SetLayout(const Affine2& toCanvas, const UiRect& local, float finalAlpha,
                 std::uint64_t stamp) {
    toCanvas_ = toCanvas;
    localRect_ = local;
    finalAlpha_ = finalAlpha;
    layoutStamp_ = stamp;
  }
  std::uint64_t layoutStamp() const { return layoutStamp_; }

 private:
  Affine2 toCanvas_;
  UiRect localRect_;
  float finalAlpha_ = 0;
  std::uint64_t layoutStamp_ = 0;
  int holder_ = kNoHolder;
};

}  // namespace engine

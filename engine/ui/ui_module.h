#pragma once
// The UI module: lays the widgets out on the canvas, routes touches and bound keys to them,
// moves the keyboard and gamepad focus between the buttons of navigating canvases, and
// builds the overlay frame, widgets first and the immediate GUI pass on top, that it hands
// to the renderer.
//
// Frame: PollEvents (after the input module's) routes this frame's touches, so that
// handlers run before any Update; RenderScene starts the GUI pass; RenderOverlay (after
// every OnGUI) builds the frame and submits it to the overlay sink: the one set with
// SetOverlaySink, else the engine's module that implements OverlaySink, else none (headless:
// the frame is built all the same and can be read with frame()).
//
// Screen size comes from Screen::width() and Screen::height(); touch positions are screen
// pixels with the origin at the bottom left, as the input module gives them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/render/overlay.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/quad_builder.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Object;
class UiButton;
class UiCanvas;
class Widget;

struct UiOptions {
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  float fontPixelHeight = 48;  // the size glyphs are rasterised at
};

class UiModule : public EngineModule {
 public:
  // Widgets fainter than this neither draw nor take touches.
  static constexpr float kInvisibleAlpha = 0.001f;

  explicit UiModule(UiOptions options = {});
  ~UiModule() override;

  void PollEvents(Engine& engine) override;
  void RenderScene(Engine& engine) override;
  void RenderOverlay(Engine& engine) override;

  // Null: look for an OverlaySink among the engine's modules each frame.
  void SetOverlaySink(OverlaySink* sink) { sink_ = sink; }
  // The last frame built.
  const OverlayFrame& frame() const { return frame_; }

  // Places every widget now (done every frame anyway).
  void Layout(Engine& engine);
  // The canvas as of the last layout.
  Vec2 canvasSize() const { return canvas_; }
  // From touch coordinates (pixels, origin bottom left) to the canvas (origin top left).
  Vec2 ScreenToCanvas(Vec2 screen) const;
  // And back: from the canvas to touch coordinates.
  Vec2 CanvasToScreen(Vec2 canvas) const;
  // The top-most touch target at a canvas point, or null.
  Widget* WidgetAt(Vec2 canvasPoint) const;
  // A finger that came down on a touch target, until it lifts.
  bool IsTouchOverUI(int fingerId) const { return router_.IsTouchOverUI(fingerId); }
  // Whether a touch target lies at this screen position (pixels, origin bottom left).
  bool IsPointerOverUI(Vec2 screenPosition) const;

  GuiState& gui() { return gui_; }
  FontLibrary& fonts() { return fonts_; }
  std::uint64_t layoutStamp() const { return stamp_; }
  const std::vector<Ref<UiButton>>& keyButtons() const { return keyButtons_.items; }
  // Navigable buttons under canvases with navigation on, in draw order, as of the last
  // layout: the ones that may take the focus.
  const std::vector<Ref<UiButton>>& navigableButtons() const { return navButtons_.items; }

  // The button the arrow keys and the gamepad have highlighted, or null.
  UiButton* focused() const { return navigator_.focused(); }
  // Moves the focus there; it stays while the button is a candidate (see FocusNavigator).
  void SetFocus(UiButton* button) { navigator_.SetFocus(button); }

  void Register(Widget& widget);
  void Unregister(Widget& widget);
  void Register(UiCanvas& canvas);
  void Unregister(UiCanvas& canvas);

 private:
  // What the layout walk learnt about the object it met at one step of the walk; the walk
  // visits the same objects in the same order while the hierarchy stays as it is, so each
  // step checks its entry and redoes the lookups only for what changed.
  struct LayoutNode {
    Ref<Object> object;              // the entry's object (null when it went away)
    unsigned componentsVersion = 0;  // the object's component set the lookups below saw
    unsigned transformVersion = 0;   // the pose `local` was made from
    bool localValid = false;
    Widget* widget = nullptr;    // the object's widget, if any
    UiButton* button = nullptr;  // the same widget as a button, if it is one
    UiCanvas* canvas = nullptr;  // the object's canvas, if it has one (a canvas inside another)
    Affine2 local;               // the object's own pose on the canvas
  };
  // A list of handles rewritten in place each layout: an unchanged entry costs no handle.
  template <class T>
  struct RefList {
    std::vector<Ref<T>> items;
    size_t count = 0;
    void Begin() { count = 0; }
    void Put(T& item);
    void End() { items.resize(count); }
  };

  void EnsureScanned(Engine& engine);
  LayoutNode& NodeFor(Object& o);
  // navigate: whether the nearest canvas above has navigation on.
  void LayoutTree(Object& o, const Affine2& parent, const UiRect& parentRect, float alpha,
                  bool navigate, RefList<Widget>& out);
  void BuildFrame(Engine& engine);
  void DrawWidget(Engine& engine, Widget& w, size_t slot, QuadBuilder& out);
  // Where in canvasOrder_ the focus ring goes (after the last widget of the focused button's
  // canvas) and in what colour; false when no ring is to be drawn.
  bool FocusRing(const UiButton& focused, size_t& at, Color& color) const;
  void DrawFocusRing(const UiButton& focused, Color color, QuadBuilder& out) const;

  // The quads one widget (the one at this place in the draw order) wrote last frame: where
  // they start in the frame, how many, and the record of what they were drawn from. While the
  // record and the start stay the same, the quads already in the frame are that drawing.
  struct DrawnSlot {
    std::vector<std::byte> key;  // the record, in its first keySize bytes
    size_t keySize = 0;
    size_t first = 0;
    size_t count = 0;
    bool valid = false;
  };

  FontLibrary fonts_;
  UiResources resources_;
  GuiState gui_;
  PointerRouter router_;
  FocusNavigator navigator_;
  OverlaySink* sink_ = nullptr;
  OverlayFrame frame_;
  std::vector<Ref<Widget>> widgets_;
  std::vector<Ref<UiCanvas>> canvases_;
  // Draw order: widgets under no canvas first, then the canvases'.
  RefList<Widget> looseOrder_, canvasOrder_;
  RefList<UiButton> keyButtons_, navButtons_;
  std::vector<LayoutNode> nodes_;
  size_t nodeCursor_ = 0;
  std::vector<UiCanvas*> roots_;
  std::vector<size_t> rootEnds_;  // where each root canvas's widgets end in canvasOrder_
  std::vector<DrawnSlot> drawn_;
  std::uint64_t stamp_ = 0;
  bool scanned_ = false;
  Vec2 canvas_{1280, 720};
  Vec2 screen_{1280, 720};
};

// Static facade over the running engine's UI module.
namespace UI {
UiModule* module();
// False without a UI module.
bool IsTouchOverUI(int fingerId);
bool IsPointerOverUI(Vec2 screenPosition);
}  // namespace UI

}  // namespace engine

#include "engine/ui/ui_module.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_key.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

constexpr int kRoundedRadius = 32;
// The focus ring: a line this wide, this far outside the button's rectangle.
constexpr float kRingWidth = 4;
constexpr float kRingGap = 4;

// The object's own pose as a plane transform on the canvas (y down).
Affine2 LocalAffine(const Transform& t) {
  const Vec3& p = t.localPosition();
  Affine2 a = Affine2::Translate({p.x, -p.y});
  const Quat& q = t.localRotation();
  if (q.x != 0 || q.y != 0 || q.z != 0) {
    const Vec3 x = q * kRight;
    a = a * Affine2::Rotate(-glm::degrees(std::atan2(x.y, x.x)));
  }
  const Vec3& s = t.localScale();
  if (s.x != 1 || s.y != 1) a = a * Affine2::Scale({s.x, s.y});
  return a;
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; }))
    list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

}  // namespace

UiModule::UiModule(UiOptions options)
    : fonts_(options.fontPath, options.boldFontPath, options.fontPixelHeight) {
  resources_.rounded = MakeRoundedTexture(kRoundedRadius);
  resources_.roundedBorderUv =
      static_cast<float>(kRoundedRadius) / static_cast<float>(resources_.rounded->width());
  // A quarter of the radius wide, as QuadBuilder::RoundedOutline draws it.
  resources_.ring = MakeRoundedTexture(kRoundedRadius, kRoundedRadius / 4);
  resources_.ringBorderUv = resources_.roundedBorderUv;
  resources_.fonts = &fonts_;
}

UiModule::~UiModule() = default;

void UiModule::Register(Widget& widget) {
  AddOnce(widgets_, widget);
}
void UiModule::Unregister(Widget& widget) {
  RemoveFrom(widgets_, widget);
}
void UiModule::Register(UiCanvas& canvas) {
  AddOnce(canvases_, canvas);
}
void UiModule::Unregister(UiCanvas& canvas) {
  RemoveFrom(canvases_, canvas);
}

void UiModule::EnsureScanned(Engine& engine) {
  // Widgets enabled before this module was added never registered.
  if (scanned_) return;
  scanned_ = true;
  for (Widget* w : engine.FindObjectsOfType<Widget>())
    if (w->isActiveAndEnabled()) Register(*w);
  for (UiCanvas* c : engine.FindObjectsOfType<UiCanvas>())
    if (c->isActiveAndEnabled()) Register(*c);
}

Vec2 UiModule::CanvasToScreen(Vec2 c) const {
  const float k = screen_.y > 0 ? canvas_.y / screen_.y : 1.0f;
  return {c.x / k, screen_.y - c.y / k};
}

Vec2 UiModule::ScreenToCanvas(Vec2 s) const {
  const float k = screen_.y > 0 ? canvas_.y / screen_.y : 1.0f;
  return {s.x * k, (screen_.y - s.y) * k};
}

template <class T>
void UiModule::RefList<T>::Put(T& item) {
  // A handle is made only where the entry at this place is another (or a dead) one.
  if (count < items.size()) {
    if (items[count].get() != &item) items[count] = Ref<T>(item);
  } else {
    items.emplace_back(item);
  }
  ++count;
}

UiModule::LayoutNode& UiModule::NodeFor(Object& o) {
  if (nodeCursor_ == nodes_.size()) nodes_.emplace_back();
  LayoutNode& n = nodes_[nodeCursor_++];
  if (n.object.get() != &o || n.componentsVersion != o.componentsVersion()) {
    n.object = Ref<Object>(o);
    n.componentsVersion = o.componentsVersion();
    n.localValid = false;
    n.widget = o.GetComponent<Widget>();
    n.button = dynamic_cast<UiButton*>(n.widget);
    n.canvas = o.GetComponent<UiCanvas>();
  }
  const unsigned version = o.transform().version();
  if (!n.localValid || n.transformVersion != version) {
    n.local = LocalAffine(o.transform());
    n.transformVersion = version;
    n.localValid = true;
  }
  return n;
}

void UiModule::LayoutTree(Object& o, const Affine2& parent, const UiRect& parentRect, float alpha,
                          bool navigate, RefList<Widget>& out) {
  if (!o.activeInHierarchy()) return;
  const LayoutNode& node = NodeFor(o);
  if (node.canvas && node.canvas->enabled()) navigate = node.canvas->navigation;
  Widget* w = node.widget;
  if (!w) {
    const Affine2 m = parent * node.local;
    for (Transform* child : o.transform().children())
      LayoutTree(child->object(), m, parentRect, alpha, navigate, out);
    return;
  }
  Vec2 pivot;
  UiRect rect;
  w->Place(parentRect, pivot, rect);
  const Affine2 m = parent * Affine2::Translate(pivot) * node.local;
  const bool on = w->enabled();
  const float own = on ? alpha * Clamp01(w->alpha) : alpha;
  w->SetLayout(m, rect, own, stamp_);
  if (on) {
    out.Put(*w);
    if (UiButton* b = node.button) {
      if (!b->key.empty() || !b->gamepadButton.empty()) keyButtons_.Put(*b);
      if (navigate && b->navigable) navButtons_.Put(*b);
    }
  }
  for (Transform* child : o.transform().children())
    LayoutTree(child->object(), m, rect, own, navigate, out);
}

void UiModule::Layout(Engine& engine) {
  EnsureScanned(engine);
  ++stamp_;
  screen_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  canvas_ = UiCanvas::SizeFor(Screen::width(), Screen::height());
  const UiRect root(0, 0, canvas_.x, canvas_.y);
  looseOrder_.Begin();
  canvasOrder_.Begin();
  keyButtons_.Begin();
  navButtons_.Begin();
  nodeCursor_ = 0;

  // Canvases, in sortOrder; a canvas inside another is part of the outer one.
  roots_.clear();
  for (const Ref<UiCanvas>& r : canvases_) {
    UiCanvas* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const Transform* p = c->transform().parent();
    while (p && !p->object().GetComponent<UiCanvas>()) p = p->parent();
    if (!p) roots_.push_back(c);
  }
  std::stable_sort(roots_.begin(), roots_.end(), [](const UiCanvas* a, const UiCanvas* b) {
    return a->sortOrder < b->sortOrder;
  });
  rootEnds_.clear();
  for (UiCanvas* c : roots_) {
    for (Transform* child : c->transform().children())
      LayoutTree(child->object(), Affine2(), root, 1.0f, c->navigation, canvasOrder_);
    rootEnds_.push_back(canvasOrder_.count);
  }

  // Widgets under no canvas are placed on the screen canvas and drawn below the canvases.
  for (size_t i = 0; i < widgets_.size(); ++i) {
    Widget* w = widgets_[i].get();
    if (!w || w->layoutStamp() == stamp_) continue;
    Object* top = &w->object();
    bool underCanvas = false;
    for (const Transform* p = w->transform().parent(); p && !underCanvas; p = p->parent()) {
      if (p->object().GetComponent<UiCanvas>())
        underCanvas = true;
      else if (p->object().GetComponent<Widget>())
        top = &p->object();
    }
    if (!underCanvas) LayoutTree(*top, Affine2(), root, 1.0f, false, looseOrder_);
  }
  looseOrder_.End();
  canvasOrder_.End();
  keyButtons_.End();
  navButtons_.End();
  // Entries past this walk's end belong to objects no longer met; drop their handles.
  nodes_.resize(nodeCursor_);
}

Widget* UiModule::WidgetAt(Vec2 p) const {
  const auto hit = [&](const RefList<Widget>& list) -> Widget* {
    for (size_t i = list.count; i-- > 0;) {
      Widget* w = list.items[i].get();
      if (!w || w->layoutStamp() != stamp_ || !w->BlocksTouches() ||
          !(w->finalAlpha() > kInvisibleAlpha) || !w->isActiveAndEnabled())
        continue;
      if (w->HitTest(w->CanvasToLocal(p))) return w;
    }
    return nullptr;
  };
  if (Widget* w = hit(canvasOrder_)) return w;
  return hit(looseOrder_);
}

bool UiModule::IsPointerOverUI(Vec2 screenPosition) const {
  return WidgetAt(ScreenToCanvas(screenPosition)) != nullptr;
}

void UiModule::PollEvents(Engine& engine) {
  const InputModule* input = engine.GetModule<InputModule>();
  if (!input) return;
  const bool navigating = !navButtons_.items.empty();  // as of the last layout
  if (input->touches().empty() && !router_.busy() && !input->anyKeyDown() &&
      !(navigating && navigator_.busy(*input)))
    return;
  navigator_.NoteInput(*input);
  Layout(engine);
  router_.Process(*input, *this);
  navigator_.Process(*input, *this, router_, engine.clock().unscaledDeltaTime());
}

void UiModule::RenderScene(Engine&) {
  gui_.BeginFrame();
}

void UiModule::BuildFrame(Engine& engine) {
  frame_.canvasSize = canvas_;
  QuadBuilder out(frame_.quads, resources_);
  size_t slot = 0;
  const auto draw = [&](const Ref<Widget>& ref) {
    Widget* w = ref.get();
    if (!w || !(w->finalAlpha() > kInvisibleAlpha)) return;
    DrawWidget(engine, *w, slot++, out);
  };
  for (size_t i = 0; i < looseOrder_.count; ++i) draw(looseOrder_.items[i]);
  // The ring is drawn every frame; it is a few quads, always as many while it shows, so
  // the widgets after it keep their quads.
  const UiButton* focus = navigator_.ringShown() ? navigator_.focused() : nullptr;
  size_t ringAt = 0;
  Color ringColor;
  if (focus && !FocusRing(*focus, ringAt, ringColor)) focus = nullptr;
  for (size_t i = 0; i < canvasOrder_.count; ++i) {
    if (focus && i == ringAt) DrawFocusRing(*focus, ringColor, out);
    draw(canvasOrder_.items[i]);
  }
  if (focus && ringAt == canvasOrder_.count) DrawFocusRing(*focus, ringColor, out);
  drawn_.resize(slot);
  // The GUI pass works in screen pixels.
  const float k = screen_.y > 0 ? canvas_.y / screen_.y : 1.0f;
  for (const GuiState::Draw& d : gui_.draws) {
    out.Begin(Affine2::Scale({k, k}) * AffineFromMatrix(d.matrix), 1.0f);
    out.Textured(d.rect, d.texture, {0, 0}, {1, 1}, d.color);
  }
}

void UiModule::DrawWidget(Engine& engine, Widget& w, size_t slot, QuadBuilder& out) {
  if (slot == drawn_.size()) drawn_.emplace_back();
  DrawnSlot& s = drawn_[slot];
  DrawKeyWriter key(s.key, s.valid ? s.keySize : 0);
  bool keyed = false;
  engine.Call(w, "DrawKey", [&] { keyed = w.DrawKey(key); });
  if (keyed) {
    // The placement and the widget's type complete the record.
    const std::type_info* type = &typeid(w);
    key.Add(type).Add(w.toCanvas()).Add(w.localRect()).Add(w.finalAlpha());
  }
  const size_t first = out.count();
  if (keyed && s.valid && s.first == first && key.unchanged()) {
    out.Keep(s.count);
    return;
  }
  bool drawn = false;
  out.Begin(w.toCanvas(), w.finalAlpha());
  engine.Call(w, "Draw", [&] {
    w.Draw(out);
    drawn = true;
  });
  // A drawing cut short by an error is not kept: it is tried again next frame.
  s.valid = keyed && drawn;
  s.keySize = key.size();
  s.first = first;
  s.count = out.count() - first;
}

bool UiModule::FocusRing(const UiButton& focused, size_t& at, Color& color) const {
  bool coloured = false;
  for (const Transform* t = focused.transform().parent(); t; t = t->parent()) {
    const UiCanvas* c = t->object().GetComponent<UiCanvas>();
    if (!c || !c->enabled()) continue;
    if (!coloured) {
      color = c->focusColor;
      coloured = true;
    }
    const auto root = std::find(roots_.begin(), roots_.end(), c);
    if (root != roots_.end()) {
      at = rootEnds_[static_cast<size_t>(root - roots_.begin())];
      return true;
    }
  }
  return false;
}

void UiModule::DrawFocusRing(const UiButton& focused, Color color, QuadBuilder& out) const {
  const UiRect r = focused.localRect();
  const float grow = kRingGap + kRingWidth;
  out.Begin(focused.toCanvas(), focused.finalAlpha());
  out.RoundedOutline(UiRect(r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow),
                     kRingWidth, color);
}

void UiModule::RenderOverlay(Engine& engine) {
  Layout(engine);
  navigator_.Refresh(*this);
  BuildFrame(engine);
  OverlaySink* sink = sink_ ? sink_ : engine.GetModule<OverlaySink>();
  if (sink) sink->DrawOverlay(frame_);
}

namespace UI {
UiModule* module() {
  Engine* e = Engine::Current();
  return e ? e->GetModule<UiModule>() : nullptr;
}
bool IsTouchOverUI(int fingerId) {
  const UiModule* ui = module();
  return ui && ui->IsTouchOverUI(fingerId);
}
bool IsPointerOverUI(Vec2 screenPosition) {
  const UiModule* ui = module();
  return ui && ui->IsPointerOverUI(screenPosition);
}
}  // namespace UI

}  // namespace engine

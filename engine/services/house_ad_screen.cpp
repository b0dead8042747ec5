#include "engine/services/house_ad_screen.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/services/house_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

HouseAdNetwork* House() {
  const ServicesModule* services = CurrentServices();
  return services ? services->houseAds() : nullptr;
}

template <class W>
W& AddWidget(Object& parent, const char* name) {
  Object& o = parent.engine().CreateObject(name, &parent.transform());
  return o.AddComponent<W>();
}

void Stretch(Widget& w, float inset = 0) {
  w.anchorX = AnchorX::Stretch;
  w.anchorY = AnchorY::Stretch;
  w.margins = {inset, inset, inset, inset};
}

const char* CaptionFor(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "Welcome back to Kerbside";
    case AdFormat::Rewarded:
      return "Watch to the end for your reward";
    default:
      return "Drive the whole city in Kerbside";
  }
}

std::string CountdownFor(const HouseAdNetwork::FullscreenView& view) {
  const int seconds = static_cast<int>(std::ceil(view.secondsLeft));
  if (view.format == AdFormat::Rewarded)
    return seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
  return seconds > 0 ? "Close in " + std::to_string(seconds) : "";
}

}  // namespace

HouseAdScreen& CreateHouseAdScreen(Engine& engine) {
  Object& holder = engine.CreateObject("(house adverts)");
  engine.DontDestroyOnLoad(holder);
  return holder.AddComponent<HouseAdScreen>();
}

bool HouseAdScreen::fullscreenShown() const {
  return fullscreen_ && fullscreen_->activeSelf();
}

void HouseAdScreen::Awake() {
  UiCanvas& canvas = object().AddComponent<UiCanvas>();
  canvas.sortOrder = sortOrder;

  // The full-screen advert: a dark cover that keeps touches from the game beneath.
  UiSprite& cover = AddWidget<UiSprite>(object(), "Fullscreen");
  Stretch(cover);
  cover.color = {0, 0, 0, 0.92f};
  cover.raycastTarget = true;
  fullscreen_ = &cover.object();

  UiButton& posterButton = AddWidget<UiButton>(cover.object(), "Poster");
  posterButton.background = false;
  posterButton.size = {800, 450};
  posterButton.onClick.push_back([] {
    if (HouseAdNetwork* house = House()) house->PressAdvert();
  });
  posterButton_ = &posterButton;
  UiTexture& poster = AddWidget<UiTexture>(posterButton.object(), "Picture");
  Stretch(poster);
  poster_ = &poster;
  // The poster carries its own line; what the advert asks of the player goes under it.
  UiLabel& caption = AddWidget<UiLabel>(cover.object(), "Caption");
  caption.pivot = {0.5f, 0};
  caption.offset = {0, posterButton.size.y / 2 + 18};
  caption.size = {1100, 56};
  caption.fontSize = 32;
  caption.bold = true;
  caption.shadow = true;
  caption_ = &caption;

  UiLabel& countdown = AddWidget<UiLabel>(cover.object(), "Countdown");
  countdown.anchorX = AnchorX::Right;
  countdown.anchorY = AnchorY::Top;
  countdown.pivot = {1, 0};
  countdown.offset = {-120, 28};
  countdown.size = {320, 56};
  countdown.fontSize = 30;
  countdown.alignment = TextAnchor::MiddleRight;
  countdown_ = &countdown;

  UiButton& close = AddWidget<UiButton>(cover.object(), "Close");
  close.anchorX = AnchorX::Right;
  close.anchorY = AnchorY::Top;
  close.pivot = {1, 0};
  close.offset = {-24, 24};
  close.size = {72, 72};
  close.cornerRadius = 36;
  close.color = {0.15f, 0.15f, 0.17f, 0.95f};
  close.onClick.push_back([] {
    if (HouseAdNetwork* house = House()) house->PressClose();
  });
  close_ = &close;
  UiLabel& cross = AddWidget<UiLabel>(close.object(), "X");
  Stretch(cross);
  cross.text.assign(1, 'X');  // not = "X": g++ 12 reports a false overlap at -O2
  cross.fontSize = 36;
  cross.bold = true;

  banner_ = MakeAdView("Banner");
  mrec_ = MakeAdView("MRec");
  fullscreen_->SetActive(false);
}

HouseAdScreen::AdViewWidgets HouseAdScreen::MakeAdView(const char* name) {
  UiSprite& back = AddWidget<UiSprite>(object(), name);
  back.anchorX = AnchorX::Left;
  back.anchorY = AnchorY::Top;
  back.pivot = {0, 0};
  back.raycastTarget = true;
  UiTexture& picture = AddWidget<UiTexture>(back.object(), "Picture");
  Stretch(picture, 3);
  back.object().SetActive(false);
  return {&back, &picture};
}

void HouseAdScreen::LateUpdate() {
  SyncFullscreen();
  SyncAdViews();
}

void HouseAdScreen::SyncFullscreen() {
  const HouseAdNetwork* house = House();
  const auto view = house ? house->fullscreenView() : std::nullopt;
  fullscreen_->SetActive(view.has_value());
  if (!view) return;
  poster_->SetTexture(view->poster);
  caption_->text = CaptionFor(view->format);
  countdown_->text = CountdownFor(*view);
  close_->interactable = view->closable;
}

void HouseAdScreen::SyncAdViews() {
  const HouseAdNetwork* house = House();
  bool bannerShown = false, mrecShown = false;
  if (house) {
    const Vec2 canvas = UiCanvas::SizeFor(Screen::width(), Screen::height());
    for (const auto& rect : house->visibleAdViews(canvas)) {
      const bool isBanner = rect.format == AdFormat::Banner;
      AdViewWidgets& w = isBanner ? banner_ : mrec_;
      (isBanner ? bannerShown : mrecShown) = true;
      w.back->offset = rect.min;
      w.back->size = rect.max - rect.min;
      w.back->color = rect.background.a > 0 ? rect.background : Color::Black();
      w.picture->SetTexture(rect.poster);
    }
  }
  banner_.back->object().SetActive(bannerShown);
  mrec_.back->object().SetActive(mrecShown);
}

}  // namespace engine

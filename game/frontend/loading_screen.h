#pragma once
// The start-up loading screen: brings up the adverts and the analytics, fills the loading
// bar by 1.0 a second while the first adverts load, shows the app-open advert when one is
// ready and, on the first run of an install, asks for a year of birth on an age panel that
// carries the medium-rectangle advert. Then it records the question as answered
// ("select_age" = 1) and loads the next scene of the build. The year itself is kept nowhere.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/services/event.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace game {

enum class LoadingStep : std::int32_t { None = 0, Loading = 1, Selection = 2, Finish = 3 };
const char* LoadingStepName(LoadingStep step);

class LoadingScreen : public engine::Component {
 public:
  // An app-open advert asked for that neither shows nor fails within this many seconds is
  // treated as closed, so the screen does not stay at 100 % for ever.
  static constexpr float kOpenAdTimeout = 4.0f;
  // Seconds without a touch or key on the age panel, while online, before it moves on.
  static constexpr float kIdleTimeout = 10.0f;
  // Seconds after the first year change before the confirm button shows.
  static constexpr float kConfirmDelay = 5.0f;

  engine::Ref<engine::Object> panelLoading;
  engine::Ref<engine::Object> panelSelectAge;
  engine::Ref<engine::Object> buttonComplete;
  engine::Ref<engine::UiSlider> loadingProgress;
  engine::Ref<engine::UiLabel> txtPre;
  engine::Ref<engine::UiLabel> txtSelect;
  engine::Ref<engine::UiLabel> txtNext;
  engine::Ref<engine::UiLabel> txtProgress;
  // The age panel's buttons, bound to ButtonPre, ButtonNext and ButtonSelect.
  engine::Ref<engine::UiButton> buttonPre;
  engine::Ref<engine::UiButton> buttonNext;
  engine::Ref<engine::UiButton> buttonSelect;

  std::int32_t yearStart = 0;
  bool isShowOpenAds = false;
  bool isMRECLoaded = false;
  float lastIdleTime = 0;
  float currentProgress = 0;

  LoadingStep step() const { return step_; }
  // Logs the change ("Change state:<name>,time:HH:mm:ss"); the age panel shows the MREC.
  void SetStep(LoadingStep value);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ButtonPre();
  void ButtonNext();
  void ButtonSelect();
  // Loads the next scene without recording the age question as answered.
  void LoadNextScene();
  void UpdateLoadingProgress();

  template <class F>
  static void Reflect(F& f) {
    f.Field("panelLoading", &LoadingScreen::panelLoading);
    f.Field("panelSelectAge", &LoadingScreen::panelSelectAge);
    f.Field("buttonComplete", &LoadingScreen::buttonComplete);
    f.Field("loadingProgress", &LoadingScreen::loadingProgress);
    f.Field("txtPre", &LoadingScreen::txtPre);
    f.Field("txtSelect", &LoadingScreen::txtSelect);
    f.Field("txtNext", &LoadingScreen::txtNext);
    f.Field("txtProgress", &LoadingScreen::txtProgress);
    f.Field("buttonPre", &LoadingScreen::buttonPre);
    f.Field("buttonNext", &LoadingScreen::buttonNext);
    f.Field("buttonSelect", &LoadingScreen::buttonSelect);
  }

 private:
  float SliderMax() const;
  void SetProgress(float value, const std::string& text);
  void RefreshYears();
  void OpenAgePanel();
  void AskForOpenAd();
  void ForceCompleteLoading();
  void OnMRecLoaded();
  void OnAppOpenLoaded();
  void OnAppOpenHidden();
  void LoadStartScreen();
  void GoToNextScene();
  engine::Routine ShowConfirmLater();
  engine::Routine HidePanelLoadingLater();
  engine::Routine OpenAdWatch();

  LoadingStep step_ = LoadingStep::None;
  bool ageAnswered_ = false;
  bool leaving_ = false;  // a scene load was asked for; later requests are dropped
  bool openAdShown_ = false;
  std::optional<engine::InvokeId> progressCall_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

#include "game/frontend/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/services/services_module.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/age_years.h"
#include "game/telemetry/analytics_logger.h"

namespace game {

KB_COMPONENT(LoadingScreen)

namespace {

constexpr const char* kSelectAge = "select_age";
constexpr float kProgressPeriod = 0.1f;
constexpr float kAnsweredMaximum = 15.0f;

float Now() {
  return static_cast<float>(engine::Time::time());
}

void SetLabel(const engine::Ref<engine::UiLabel>& label, const std::string& text) {
  if (engine::UiLabel* l = label.get()) l->text = text;
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->SetActive(on);
}

void HideMrec() {
  if (AdsManager* ads = AdsManager::Instance()) ads->HideMREC();
}

bool OpenAdReady() {
  const AdsManager* ads = AdsManager::Instance();
  return ads && ads->IsOpenAdsReady();
}

}  // namespace

const char* LoadingStepName(LoadingStep step) {
  switch (step) {
    case LoadingStep::None:
      return "None";
    case LoadingStep::Loading:
      return "Loading";
    case LoadingStep::Selection:
      return "Selection";
    case LoadingStep::Finish:
      return "Finish";
  }
  return "None";
}

void LoadingScreen::SetStep(LoadingStep value) {
  engine::Log::Info(std::string("Change state:") + LoadingStepName(value) +
                    ",time:" + LocalClockTime());
  step_ = value;
  if (value == LoadingStep::Selection)
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowMREC();
}

void LoadingScreen::Awake() {
  ageAnswered_ = engine::PlayerPrefs::GetInt(kSelectAge, 0) == 1;
  if (ageAnswered_) {
    isMRECLoaded = true;
    if (engine::UiSlider* s = loadingProgress.get()) s->maxValue = kAnsweredMaximum;
  }
  lastIdleTime = Now();
  const AgeYears years = AgeYearsFor(LocalYear());
  yearStart = years.start;
  SetLabel(txtPre, std::to_string(years.start));
  SetLabel(txtNext, std::to_string(years.latest));

  if (AdsManager* ads = AdsManager::Instance()) ads->Init();
  if (AnalyticsLogger* log = AnalyticsLogger::Instance()) log->Init();

  if (engine::ServicesModule* services = engine::CurrentServices())
    if (engine::AdMediation* sdk = services->ads()) {
      const engine::Ref<LoadingScreen> self(this);
      subscriptions_.push_back(sdk->events(engine::AdFormat::MRec)
                                   .loaded.Subscribe([self](const std::string&, const auto&) {
                                     if (LoadingScreen* me = self.get()) me->OnMRecLoaded();
                                   }));
      subscriptions_.push_back(sdk->events(engine::AdFormat::AppOpen)
                                   .loaded.Subscribe([self](const std::string&, const auto&) {
                                     if (LoadingScreen* me = self.get()) me->OnAppOpenLoaded();
                                   }));
      subscriptions_.push_back(sdk->events(engine::AdFormat::AppOpen)
                                   .hidden.Subscribe([self](const std::string&, const auto&) {
                                     if (LoadingScreen* me = self.get()) me->OnAppOpenHidden();
                                   }));
      // The advert has shown: from now on only its close moves the screen on.
      subscriptions_.push_back(sdk->events(engine::AdFormat::AppOpen)
                                   .displayed.Subscribe([self](const std::string&, const auto&) {
                                     if (LoadingScreen* me = self.get()) me->openAdShown_ = true;
                                   }));
      // One that could not show leads where closing it would.
      subscriptions_.push_back(
          sdk->events(engine::AdFormat::AppOpen)
              .displayFailed.Subscribe([self](const std::string&, const auto&, const auto&) {
                LoadingScreen* me = self.get();
                if (me && me->isShowOpenAds && !me->openAdShown_) me->OnAppOpenHidden();
              }));
    }
  engine::Log::Info(">>>>>>Start register event.......");

  const auto bind = [](const engine::Ref<engine::UiButton>& button, auto action) {
    if (engine::UiButton* b = button.get()) b->onClick.push_back(action);
  };
  const engine::Ref<LoadingScreen> self(this);
  bind(buttonPre, [self] {
    if (LoadingScreen* me = self.get()) me->ButtonPre();
  });
  bind(buttonNext, [self] {
    if (LoadingScreen* me = self.get()) me->ButtonNext();
  });
  bind(buttonSelect, [self] {
    if (LoadingScreen* me = self.get()) me->ButtonSelect();
  });
}

void LoadingScreen::Start() {
  SetStep(LoadingStep::Loading);
  progressCall_ =
      InvokeRepeating([this] { UpdateLoadingProgress(); }, kProgressPeriod, kProgressPeriod);
}

void LoadingScreen::OnDestroy() {
  subscriptions_.clear();
}

float LoadingScreen::SliderMax() const {
  const engine::UiSlider* s = loadingProgress.get();
  return s ? s->maxValue : kAnsweredMaximum;
}

void LoadingScreen::SetProgress(float value, const std::string& text) {
  if (engine::UiSlider* s = loadingProgress.get()) s->SetValue(value);
  SetLabel(txtProgress, text);
}

void LoadingScreen::UpdateLoadingProgress() {
  const float maximum = SliderMax();
  if (currentProgress < maximum) {
    if (step_ != LoadingStep::Loading) return;
    currentProgress += 0.1f;
    SetProgress(currentProgress, ProgressText(currentProgress, maximum));
    return;
  }
  if (step_ != LoadingStep::Loading) return;
  if (progressCall_) CancelInvoke(*progressCall_);
  progressCall_.reset();
  SetProgress(maximum, "100%");
  if (ageAnswered_) {
    if (!OpenAdReady() || isShowOpenAds)
      LoadStartScreen();
    else
      AskForOpenAd();
    return;
  }
  if (!OpenAdReady() || isShowOpenAds) {
    OpenAgePanel();
  } else {
    engine::Log::Info(">>>>>>>>>ShowOpenAdsFirstOpen UpdateLoadingProgress..........");
    AskForOpenAd();
  }
  engine::Log::Info("Time Selection:" + LocalClockTime());
}

void LoadingScreen::OpenAgePanel() {
  lastIdleTime = Now();
  Show(panelSelectAge, true);
  SetStep(LoadingStep::Selection);
  Show(panelLoading, false);
}

void LoadingScreen::AskForOpenAd() {
  isShowOpenAds = true;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowOpenAdsFirstOpen();
  StartRoutine(OpenAdWatch());
}

engine::Routine LoadingScreen::OpenAdWatch() {
  co_await engine::WaitSeconds{kOpenAdTimeout};
  if (openAdShown_) co_return;
  engine::Log::Warning("LoadingScreen: the app-open advert did not show within " +
                       std::to_string(static_cast<int>(kOpenAdTimeout)) +
                       " s; going on as if it was closed");
  OnAppOpenHidden();
}

void LoadingScreen::ForceCompleteLoading() {
  AskForOpenAd();
  if (progressCall_) CancelInvoke(*progressCall_);
  progressCall_.reset();
  SetProgress(SliderMax(), "100%");
  StartRoutine(HidePanelLoadingLater());
}

engine::Routine LoadingScreen::HidePanelLoadingLater() {
  co_await engine::WaitSeconds{2.0f};
  Show(panelLoading, false);
}

void LoadingScreen::OnMRecLoaded() {
  isMRECLoaded = true;
  if (step_ == LoadingStep::Selection) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowMREC();
  } else if (OpenAdReady() && !isShowOpenAds && step_ == LoadingStep::Loading) {
    ForceCompleteLoading();
  }
}

void LoadingScreen::OnAppOpenLoaded() {
  if (!isShowOpenAds && isMRECLoaded && step_ == LoadingStep::Loading) ForceCompleteLoading();
  engine::Log::Info(">>>>>>>>>ShowOpenAdsFirstOpen OnAppOpenLoadedEvent..........");
}

void LoadingScreen::OnAppOpenHidden() {
  engine::Log::Info(">>>>>>>>>>>>>OnAppOpenHiddenEvent...........");
  openAdShown_ = true;  // closed: the time-out has nothing left to stand in for
  switch (step_) {
    case LoadingStep::Selection:
      lastIdleTime = Now();
      return;
    case LoadingStep::Loading:
      if (progressCall_) CancelInvoke(*progressCall_);
      progressCall_.reset();
      Show(panelLoading, false);
      if (!ageAnswered_) {
        lastIdleTime = Now();
        Show(panelSelectAge, true);
        SetStep(LoadingStep::Selection);
        engine::Log::Info("Time Selection:" + LocalClockTime());
      } else {
        LoadStartScreen();
      }
      return;
    default:
      LoadStartScreen();
  }
}

void LoadingScreen::ButtonNext() {
  if (yearStart + 1 > AgeYearsFor(LocalYear()).latest) return;
  ++yearStart;
  RefreshYears();
}

void LoadingScreen::ButtonPre() {
  if (yearStart - 1 < AgeYearsFor(LocalYear()).earliest) return;
  --yearStart;
  RefreshYears();
}

void LoadingScreen::RefreshYears() {
  SetLabel(txtNext, std::to_string(yearStart + 1));
  SetLabel(txtPre, std::to_string(yearStart - 1));
  SetLabel(txtSelect, std::to_string(yearStart));
  StartRoutine(ShowConfirmLater());
}

engine::Routine LoadingScreen::ShowConfirmLater() {
  co_await engine::WaitSeconds{kConfirmDelay};
  Show(buttonComplete, true);
}

void LoadingScreen::ButtonSelect() {
  LoadStartScreen();
}

void LoadingScreen::Update() {
  if (step_ != LoadingStep::Selection) return;
  if (engine::Input::anyKey()) lastIdleTime = Now();
  if (Now() - lastIdleTime <= kIdleTimeout) return;
  // Offline the panel waits for the player: there is no advert to earn by moving on. Asked
  // only once the wait is over: the answer reads the system's route table.
  if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
    engine::Log::Info(">>>>>>>>>Time Selection timeout:" + LocalClockTime());
    LoadStartScreen();
  }
}

void LoadingScreen::LoadStartScreen() {
  // A confirmation and a time-out can fall in the same frame; only the first one acts.
  if (leaving_) return;
  engine::PlayerPrefs::SetInt(kSelectAge, 1);
  HideMrec();
  GoToNextScene();
}

void LoadingScreen::LoadNextScene() {
  if (leaving_) return;
  HideMrec();
  GoToNextScene();
}

void LoadingScreen::GoToNextScene() {
  leaving_ = true;
  engine::SceneManager& scenes = engine().scenes();
  scenes.LoadScene(scenes.activeSceneIndex() + 1);
}

}  // namespace game

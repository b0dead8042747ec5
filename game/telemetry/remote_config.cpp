#include "game/telemetry/remote_config.h"

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/services/services_module.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(RemoteConfig)

namespace {

engine::RemoteConfigService* Service() {
  const engine::ServicesModule* services = engine::CurrentServices();
  return services ? services->remoteConfig() : nullptr;
}

// Remote values are 64-bit; Level keeps their low 32 bits.
std::int32_t Low32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

void RemoteConfig::Awake() {
  engine().DontDestroyOnLoad(object());
}

void RemoteConfig::Start() {
  engine::RemoteConfigService* service = Service();
  if (!service) {
    engine::Log::Error("RemoteConfig: no remote-configuration service is installed");
    return;
  }
  const engine::Ref<RemoteConfig> self(this);
  service->CheckAndFixDependenciesAsync().ContinueWith(
      [self](const engine::Task<engine::DependencyStatus>& check) {
        RemoteConfig* me = self.get();
        if (!me) return;
        const engine::DependencyStatus status = check.result();
        me->dependencyStatus = static_cast<std::int32_t>(status);
        if (status == engine::DependencyStatus::Available)
          me->InitializeRemoteConfig();
        else
          engine::Log::Error("Could not resolve all remote configuration dependencies: " +
                             std::string(engine::DependencyStatusName(status)));
      });
}

void RemoteConfig::InitializeRemoteConfig() {
  engine::RemoteConfigService* service = Service();
  if (!service) return;
  const std::map<std::string, engine::ConfigDefault> defaults = {
      {"bonusXp", std::int64_t{Level::bonusXp.load()}},
      {"playTimeRate", std::int64_t{Level::playTimeRate.load()}},
  };
  service->SetDefaultsAsync(defaults);
  engine::Log::Info("Remote config ready!");
  FetchDataAsync();
}

engine::Task<> RemoteConfig::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::RemoteConfigService* service = Service();
  if (!service) return engine::TaskSource<>::FromResult();
  // No cache: the service is asked every time.
  const engine::Ref<RemoteConfig> self(this);
  return service->FetchAsync(std::chrono::seconds(0))
      .ContinueWith([self](const engine::Task<>& fetch) {
        if (RemoteConfig* me = self.get()) me->FetchComplete(fetch);
      });
}

void RemoteConfig::FetchComplete(const engine::Task<>& fetchTask) {
  engine::RemoteConfigService* service = Service();
  if (!service) return;
  if (fetchTask.IsCanceled()) {
    engine::Log::Info("Fetch canceled.");
  } else if (fetchTask.IsFaulted()) {
    engine::Log::Info("Fetch encountered an error.");
  } else if (fetchTask.IsCompleted()) {
    engine::Log::Info("Fetch completed successfully!");
    engine::Log::Info("DurationBetweenAds:" +
                      std::to_string(service->GetValue("DurationBetweenAds").LongValue()));
    SetAllKeys();
  }

  const engine::ConfigInfo info = service->Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Log::Info("Fetch throttled until " + engine::FormatUtc(info.throttledEndTime));
      else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
        engine::Log::Info("Fetch failed for unknown reason");
      break;
    case engine::LastFetchStatus::Success:
      service->FetchAndActivateAsync();
      engine::Log::Info("Remote data loaded and ready (last fetch time " +
                        engine::FormatUtc(info.fetchTime) + ").");
      break;
  }
}

void RemoteConfig::SetAllKeys() {
  engine::RemoteConfigService* service = Service();
  if (!service) return;
  Level::bonusXp = Low32(service->GetValue("bonusXp").LongValue());
  Level::playTimeRate = Low32(service->GetValue("playTimeRate").LongValue());
}

}  // namespace game

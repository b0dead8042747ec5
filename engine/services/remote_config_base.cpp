#include "engine/services/remote_config_base.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/set_aside.h"
#include "engine/platform/url_opener.h"
#include "engine/services/file_util.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

using namespace std::chrono;

constexpr size_t kMaxKeyLength = 256;
constexpr int kMaxNesting = 32;

std::optional<std::int64_t> ParseWhole(const std::string& text) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

bool IsNumericText(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(v);
}

bool IsInt64(const Json& v) {
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
  return v.is_number_integer();
}

// Whether a remote value fits the kind of its default.
bool FitsDefault(const Json& value, const Json& fallback) {
  if (fallback.is_boolean())
    return value.is_boolean() || (value.is_string() && (value.get<std::string>() == "true" ||
                                                        value.get<std::string>() == "false"));
  if (fallback.is_number_integer())
    return IsInt64(value) || (value.is_string() && ParseWhole(value.get<std::string>()));
  if (fallback.is_number())
    return value.is_number() || (value.is_string() && IsNumericText(value.get<std::string>()));
  return value.is_string();
}

std::string KindOf(const Json& fallback) {
  if (fallback.is_boolean()) return "a boolean";
  if (fallback.is_number_integer()) return "an integer";
  if (fallback.is_number()) return "a number";
  return "a text";
}

// The deepest nesting of arrays and objects in JSON text, strings skipped; checked before
// parsing so that hostile nesting costs nothing.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::string ForLog(const std::string& text, size_t limit = 80) {
  std::string shown = EscapeForLog(text.substr(0, limit));
  if (text.size() > limit) shown += "...";
  return shown;
}

std::string ForLog(const Json& value) {
  return value.is_null() ? std::string("none")
                         : ForLog(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::int64_t Millis(WallTime t) {
  return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

WallTime FromMillis(std::int64_t ms) {
  return WallTime(duration_cast<WallTime::duration>(milliseconds(ms)));
}

// A kept time in milliseconds that the wall clock can hold (its ticks are 64-bit nanoseconds,
// some 292 years either side of 1970).
bool IsKeptTime(const Json& v) {
  constexpr std::int64_t kMost = duration_cast<milliseconds>(WallTime::duration::max()).count();
  if (!IsInt64(v)) return false;
  const std::int64_t ms = v.get<std::int64_t>();
  return ms >= -kMost && ms <= kMost;
}

bool IsScalarObject(const Json& j) {
  if (!j.is_object()) return false;
  for (const auto& [k, v] : j.items())
    if (!(v.is_number() || v.is_boolean() || v.is_string())) return false;
  return true;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::string FormatUtc(WallTime time) {
  const std::time_t t = system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// ---- values -----------------------------------------------------------------------------

std::int64_t ConfigValue::LongValue() const {
  if (IsInt64(value_)) return value_.get<std::int64_t>();
  if (value_.is_number()) {
    const double d = value_.get<double>();
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
  }
  if (value_.is_boolean()) return value_.get<bool>() ? 1 : 0;
  if (value_.is_string()) return ParseWhole(value_.get<std::string>()).value_or(0);
  return 0;
}

double ConfigValue::DoubleValue() const {
  if (value_.is_number()) return value_.get<double>();
  if (value_.is_boolean()) return value_.get<bool>() ? 1 : 0;
  if (value_.is_string() && IsNumericText(value_.get<std::string>()))
    return std::strtod(value_.get<std::string>().c_str(), nullptr);
  return 0;
}

bool ConfigValue::BooleanValue() const {
  if (value_.is_boolean()) return value_.get<bool>();
  if (value_.is_number()) return value_.get<double>() != 0;
  if (value_.is_string()) return value_.get<std::string>() == "true";
  return false;
}

std::string ConfigValue::StringValue() const {
  if (value_.is_string()) return value_.get<std::string>();
  if (value_.is_null()) return {};
  return value_.dump();
}

// ---- the SDK ----------------------------------------------------------------------------

RemoteConfigBase::RemoteConfigBase(MainThreadQueue& queue, std::string stateFile)
    : queue_(queue), stateFile_(std::move(stateFile)) {
  LoadState();
}

RemoteConfigBase::~RemoteConfigBase() = default;

void RemoteConfigBase::Post(std::function<void()> fn) {
  queue_.Post([alive = std::weak_ptr<char>(alive_), fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

Task<> RemoteConfigBase::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) {
  for (const auto& [key, value] : defaults)
    defaults_[key] = std::visit([](const auto& v) { return Json(v); }, value);
  TaskSource<> source;
  Post([source]() mutable { source.SetResult(); });
  return source.task();
}

Task<> RemoteConfigBase::FetchAsync(std::chrono::seconds cacheExpiration) {
  TaskSource<> source;
  const WallTime now = system_clock::now();
  if (info_.throttledEndTime > now) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    Post([source]() mutable { source.SetError("the service asked to wait"); });
    return source.task();
  }
  if (fetched_ && cacheExpiration.count() > 0 && now - info_.fetchTime < cacheExpiration) {
    info_.lastFetchStatus = LastFetchStatus::Success;
    Post([source]() mutable { source.SetResult(); });
    return source.task();
  }
  info_.lastFetchStatus = LastFetchStatus::Pending;
  StartFetch([this, source, alive = std::weak_ptr<char>(alive_)](const FetchOutcome& outcome) {
    if (!alive.expired()) Finish(outcome, source);
  });
  return source.task();
}

void RemoteConfigBase::Finish(const FetchOutcome& outcome, TaskSource<> source) {
  switch (outcome.kind) {
    case FetchOutcome::Kind::Success: {
      std::string why;
      std::vector<std::string> problems;
      auto values = ValidateDocument(outcome.document, why, problems);
      for (const std::string& p : problems) Log::Warning("remote configuration: " + p);
      if (!values) {
        Log::Warning("remote configuration: the fetched document cannot be used: " + why);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        source.SetError(why);
        return;
      }
      LogChanges(*values);
      fetched_ = std::move(*values);
      fetchedActivated_ = false;
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.fetchTime = system_clock::now();
      SaveState();
      source.SetResult();
      return;
    }
    case FetchOutcome::Kind::Error:
      Log::Warning("remote configuration: the fetch failed: " + outcome.why);
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      source.SetError(outcome.why);
      return;
    case FetchOutcome::Kind::Throttled:
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTime = outcome.throttledUntil;
      SaveState();
      source.SetError("the service asked to wait until " + FormatUtc(outcome.throttledUntil));
      return;
    case FetchOutcome::Kind::Canceled:
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      source.SetCanceled();
      return;
  }
}

Task<bool> RemoteConfigBase::ActivateAsync() {
  bool changed = false;
  if (fetched_ && !fetchedActivated_) {
    active_ = *fetched_;
    fetchedActivated_ = true;
    changed = true;
    SaveState();
  }
  TaskSource<bool> source;
  Post([source, changed]() mutable { source.SetResult(changed); });
  return source.task();
}

Task<bool> RemoteConfigBase::FetchAndActivateAsync() {
  TaskSource<bool> source;
  FetchAsync(std::chrono::hours(12))
      .ContinueWith([this, source, alive = std::weak_ptr<char>(alive_)](const Task<>& t) mutable {
        if (alive.expired()) return;
        if (t.IsCanceled())
          source.SetCanceled();
        else if (t.IsFaulted())
          source.SetError(t.error());
        else
          ActivateAsync().ContinueWith(
              [source](const Task<bool>& a) mutable { source.SetResult(a.result()); });
      });
  return source.task();
}

Json RemoteConfigBase::CurrentValue(const std::string& key) const {
  if (const auto it = active_.find(key); it != active_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return nullptr;
}

ConfigValue RemoteConfigBase::GetValue(const std::string& key) const {
  if (const auto it = active_.find(key); it != active_.end())
    return {it->second, ValueSource::RemoteValue};
  if (const auto it = defaults_.find(key); it != defaults_.end())
    return {it->second, ValueSource::DefaultValue};
  return {};
}

void RemoteConfigBase::LogChanges(const std::map<std::string, Json>& fetched) const {
  for (const auto& [key, value] : fetched) {
    const Json current = CurrentValue(key);
    if (current == value) continue;
    Log::Infof("remote configuration: fetched {} = {} (in use: {}; used once activated)",
               ForLog(key), ForLog(value), ForLog(current));
  }
}

std::optional<std::map<std::string, Json>> RemoteConfigBase::ValidateDocument(
    std::string_view text, std::string& why, std::vector<std::string>& problems) const {
  if (NestingDepth(text) > kMaxNesting) {
    why = "nested more than " + std::to_string(kMaxNesting) + " levels deep";
    return std::nullopt;
  }
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    why = "expected a JSON object, found " + std::string(doc.type_name());
    return std::nullopt;
  }
  std::map<std::string, Json> values;
  for (const auto& [key, value] : doc.items()) {
    const std::string shown = "'" + ForLog(key) + "'";
    if (key.empty() || key.size() > kMaxKeyLength) {
      problems.push_back("key " + shown + ": keys are 1 to 256 characters long; ignored");
      continue;
    }
    if (!(value.is_number() || value.is_boolean() || value.is_string())) {
      problems.push_back("key " + shown + ": expected a number, a boolean or a text, found " +
                         std::string(value.type_name()) + "; ignored");
      continue;
    }
    if (const auto d = defaults_.find(key);
        d != defaults_.end() && !FitsDefault(value, d->second)) {
      problems.push_back("key " + shown + ": expected " + KindOf(d->second) +
                         " like its default, found " + ForLog(value) + "; ignored");
      continue;
    }
    values[key] = value;
  }
  return values;
}

void RemoteConfigBase::LoadState() {
  if (stateFile_.empty()) return;
  std::string text;
  if (!ReadWholeFile(stateFile_, text)) return;  // first run
  const Json state = Json::parse(text, nullptr, false);
  const bool sound = !state.is_discarded() && state.is_object() &&
                     IsScalarObject(state.value("active", Json::object())) &&
                     (!state.contains("fetched") || state["fetched"].is_null() ||
                      IsScalarObject(state["fetched"])) &&
                     IsKeptTime(state.value("fetchTime", Json(0))) &&
                     IsKeptTime(state.value("throttledUntil", Json(0))) &&
                     state.value("fetchedActivated", Json(false)).is_boolean();
  if (!sound) {
    const SetAside aside = SetAsideDamaged(stateFile_);
    Log::Warningf("remote configuration: {} is damaged{}; starting from the defaults", stateFile_,
                  aside.moved ? " (kept as " + aside.asidePath + ")" : "");
    return;
  }
  const Json active = state.value("active", Json::object());
  for (const auto& [k, v] : active.items()) active_[k] = v;
  if (state.contains("fetched") && state["fetched"].is_object()) {
    fetched_.emplace();
    for (const auto& [k, v] : state["fetched"].items()) (*fetched_)[k] = v;
  }
  fetchedActivated_ = state.value("fetchedActivated", false);
  info_.fetchTime = FromMillis(state.value("fetchTime", std::int64_t{0}));
  info_.throttledEndTime = FromMillis(state.value("throttledUntil", std::int64_t{0}));
}

void RemoteConfigBase::SaveState() const {
  if (stateFile_.empty()) return;
  Json state = Json::object();
  state["active"] = Json(active_);
  state["fetched"] = fetched_ ? Json(*fetched_) : Json(nullptr);
  state["fetchedActivated"] = fetchedActivated_;
  state["fetchTime"] = Millis(info_.fetchTime);
  state["throttledUntil"] = Millis(info_.throttledEndTime);
  std::string why;
  if (!WriteFileAtomically(stateFile_,
                           state.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", why))
    Log::Warningf("remote configuration: cannot keep the values in {} ({})", stateFile_, why);
}

}  // namespace engine

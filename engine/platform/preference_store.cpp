// PreferenceStore: picks where values live (the file, a fresh file after setting a damaged
// one aside, or memory) and checks the kind on every read.
#include "engine/platform/player_prefs.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/prefs_backend.h"
#include "engine/platform/set_aside.h"
#include "engine/platform/sqlite_prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Opened {
  std::unique_ptr<PrefsBackend> backend;
  bool persistent = false;
};

Opened InMemory(const std::string& path, const std::string& why) {
  Log::Errorf("preferences: cannot use '{}' ({}); keeping preferences in memory for this session",
              path, why);
  return {std::make_unique<MemoryPrefs>(), false};
}

// Opens the file, setting a damaged or foreign one aside for a fresh profile; falls back to
// memory when no file can be used.
Opened Open(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec)
      return InMemory(path, "cannot create folder '" + parent.string() + "': " + ec.message());
  }

  SqlitePrefsOpen first = OpenSqlitePrefs(path);
  if (first.outcome == SqlitePrefsOpen::Outcome::Ok) return {std::move(first.backend), true};
  if (first.outcome == SqlitePrefsOpen::Outcome::Failed) return InMemory(path, first.reason);

  const SetAside aside = SetAsideDamaged(path);
  if (!aside.error.empty()) {
    return InMemory(path,
                    first.reason + "; setting it aside failed: " + aside.error +
                        (aside.moved ? " (the file itself is now '" + aside.asidePath + "')" : ""));
  }
  Log::Errorf(
      "preferences: '{}' is not a usable preference database ({}); moved it to '{}' and started "
      "a fresh profile",
      path, first.reason, aside.asidePath);

  SqlitePrefsOpen fresh = OpenSqlitePrefs(path);
  if (fresh.outcome == SqlitePrefsOpen::Outcome::Ok) return {std::move(fresh.backend), true};
  return InMemory(path, "a fresh file: " + fresh.reason);
}

template <class T>
T Read(PrefsBackend& backend, const std::string& key, const T& defaultValue) {
  const std::optional<PrefValue> value = backend.Get(key);
  if (!value) return defaultValue;
  const T* typed = std::get_if<T>(&*value);
  return typed ? *typed : defaultValue;
}

}  // namespace

struct PreferenceStore::Impl {
  std::unique_ptr<PrefsBackend> backend;
  bool persistent = false;
  int together = 0;  // open BeginTogether calls
  bool togetherBegun = false;
};

PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  try {
    if (path.empty()) {
      Log::Info("preferences: no file given; keeping preferences in memory for this session");
      impl_->backend = std::make_unique<MemoryPrefs>();
      return;
    }
    // An absolute path can never be taken for an SQLite URI or move with the working folder.
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    path_ = ec ? path : absolute.lexically_normal().string();
    Opened opened = Open(path_);
    impl_->backend = std::move(opened.backend);
    impl_->persistent = opened.persistent;
  } catch (const std::exception& e) {
    // Out of memory or a filesystem error thrown by the library: still never throw out.
    impl_->backend = std::make_unique<MemoryPrefs>();
    impl_->persistent = false;
    Log::Errorf("preferences: cannot use '{}' ({}); keeping preferences in memory", path, e.what());
  }
}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  return Read(*impl_->backend, key, defaultValue);
}
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  return Read(*impl_->backend, key, defaultValue);
}
std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  return Read(*impl_->backend, key, defaultValue);
}
bool PreferenceStore::SetInt(const std::string& key, int value) {
  return impl_->backend->Set(key, value);
}
bool PreferenceStore::SetFloat(const std::string& key, float value) {
  return impl_->backend->Set(key, value);
}
bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  return impl_->backend->Set(key, value);
}
bool PreferenceStore::HasKey(const std::string& key) const {
  return impl_->backend->Has(key);
}
bool PreferenceStore::DeleteKey(const std::string& key) {
  return impl_->backend->Delete(key);
}
bool PreferenceStore::DeleteAll() {
  return impl_->backend->DeleteAll();
}
bool PreferenceStore::persistent() const {
  return impl_->persistent;
}

bool PreferenceStore::BeginTogether() {
  if (impl_->together++ > 0) return impl_->togetherBegun;
  impl_->togetherBegun = impl_->backend->Begin();
  return impl_->togetherBegun;
}

bool PreferenceStore::EndTogether() {
  if (impl_->together == 0) return false;
  if (--impl_->together > 0) return true;
  // A transaction that could not begin left each write to commit on its own.
  return impl_->togetherBegun ? impl_->backend->End() : false;
}

}  // namespace engine

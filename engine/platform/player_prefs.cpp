// The PlayerPrefs facade: every call goes to the store module of the running engine.
#include "engine/platform/player_prefs.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

PreferenceStore* Store() {
  const Engine* engine = Engine::Current();
  return engine ? engine->GetModule<PreferenceStore>() : nullptr;
}

// Writes need a store: dropping one silently would lose the player's progress unseen.
PreferenceStore* StoreForWrite(const char* call, const std::string* key) {
  PreferenceStore* store = Store();
  if (!store)
    Log::Errorf("PlayerPrefs.{}({}): no preference store is running; the change is dropped", call,
                key ? "'" + *key + "'" : std::string());
  return store;
}

}  // namespace

PrefsTransaction::PrefsTransaction() : store_(Store()) {
  if (!store_) return;  // no store: the writes are dropped one by one, with their errors
  store_->BeginTogether();
  open_ = true;
}

PrefsTransaction::PrefsTransaction(PreferenceStore& store) : store_(&store) {
  store_->BeginTogether();
  open_ = true;
}

PrefsTransaction::~PrefsTransaction() {
  Commit();
}

bool PrefsTransaction::Commit() {
  if (!open_) return false;
  open_ = false;
  return store_->EndTogether();
}

namespace PlayerPrefs {

int GetInt(const std::string& key, int defaultValue) {
  const PreferenceStore* store = Store();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}
float GetFloat(const std::string& key, float defaultValue) {
  const PreferenceStore* store = Store();
  return store ? store->GetFloat(key, defaultValue) : defaultValue;
}
std::string GetString(const std::string& key, const std::string& defaultValue) {
  const PreferenceStore* store = Store();
  return store ? store->GetString(key, defaultValue) : defaultValue;
}
bool SetInt(const std::string& key, int value) {
  PreferenceStore* store = StoreForWrite("SetInt", &key);
  return store && store->SetInt(key, value);
}
bool SetFloat(const std::string& key, float value) {
  PreferenceStore* store = StoreForWrite("SetFloat", &key);
  return store && store->SetFloat(key, value);
}
bool SetString(const std::string& key, const std::string& value) {
  PreferenceStore* store = StoreForWrite("SetString", &key);
  return store && store->SetString(key, value);
}
bool HasKey(const std::string& key) {
  const PreferenceStore* store = Store();
  return store && store->HasKey(key);
}
bool DeleteKey(const std::string& key) {
  PreferenceStore* store = StoreForWrite("DeleteKey", &key);
  return store && store->DeleteKey(key);
}
bool DeleteAll() {
  PreferenceStore* store = StoreForWrite("DeleteAll", nullptr);
  return store && store->DeleteAll();
}
// Every write is already committed; nothing is pending.
void Save() {
  if (PreferenceStore* store = Store()) store->Save();
}

}  // namespace PlayerPrefs
}  // namespace engine

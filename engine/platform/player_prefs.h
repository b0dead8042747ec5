#pragma once
// The player's preference store: typed values by key, kept in an SQLite file.
//
// One table, prefs(key TEXT PRIMARY KEY, kind TEXT, value), kind being 'int', 'float' or
// 'string'; journal mode WAL; every write is committed before the call returns, so a write
// that returned survives the process being killed. A file that cannot be opened as a
// preference database is renamed aside (both names logged as one error) and a fresh profile
// is started.
#include <memory>
#include <string>

#include "engine/core/module.h"

namespace engine {

class PreferenceStore : public EngineModule {
 public:
  // Opens (or creates) the store at path. Never throws: on a damaged or foreign file it sets
  // that file aside and starts fresh; if even that fails it keeps values in memory only and
  // says so in the log.
  explicit PreferenceStore(const std::string& path);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads return the default when the key is absent or holds another kind of value.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // Writes return true once committed; false after a failure (a full disk, a locked or
  // unwritable file), which is logged and leaves the stored value as it was.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  // Writes are already durable; kept for callers that expect it.
  void Save() {}

  const std::string& path() const { return path_; }
  // True when the store works on its file (false: memory only after a failure).
  bool persistent() const;

  // Writes between BeginTogether and EndTogether are committed together at the end: all of
  // them or none (a game killed half-way keeps none). Nested pairs join the outermost, whose
  // end commits. EndTogether returns whether the writes were committed (an inner end: true).
  // PrefsTransaction is the usual way to call them.
  bool BeginTogether();
  bool EndTogether();

 private:
  struct Impl;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

// Saves the writes made while it lives together, on the running engine's store (or the one
// given): committed when it ends or at Commit, all of them or none.
class PrefsTransaction {
 public:
  PrefsTransaction();
  explicit PrefsTransaction(PreferenceStore& store);
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;
  // Ends it now: true when the writes were committed (or join an outer transaction).
  bool Commit();

 private:
  PreferenceStore* store_ = nullptr;
  bool open_ = false;
};

// Static facade over the running engine's store, in the manner of the game's code. With no
// engine or no store, reads give their defaults and writes are dropped with an error line.
namespace PlayerPrefs {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
// Writes return false when the change was not saved (see PreferenceStore).
bool SetInt(const std::string& key, int value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
bool DeleteKey(const std::string& key);
bool DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace engine

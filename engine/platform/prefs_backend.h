#pragma once
// Where the preference store keeps its values: an SQLite file, or memory when no file can be
// used. Values are typed; a read hands back the stored kind and the store compares it.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  // The stored value, or nothing when the key is absent or its row is unreadable.
  virtual std::optional<PrefValue> Get(const std::string& key) = 0;
  // True once the change is committed; a failure is logged with the key, the file and the
  // reason, and leaves the stored value as it was.
  virtual bool Set(const std::string& key, const PrefValue& value) = 0;
  virtual bool Has(const std::string& key) = 0;
  virtual bool Delete(const std::string& key) = 0;
  virtual bool DeleteAll() = 0;
  // Writes between Begin and End are committed together at End: all of them or none. While
  // one is open a write returns true when it is part of it; End returns whether they were
  // committed. The memory store has nothing to commit.
  virtual bool Begin() { return true; }
  virtual bool End() { return true; }
};

class MemoryPrefs final : public PrefsBackend {
 public:
  std::optional<PrefValue> Get(const std::string& key) override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool Set(const std::string& key, const PrefValue& value) override {
    values_[key] = value;
    return true;
  }
  bool Has(const std::string& key) override { return values_.contains(key); }
  bool Delete(const std::string& key) override {
    values_.erase(key);
    return true;
  }
  bool DeleteAll() override {
    values_.clear();
    return true;
  }

 private:
  std::map<std::string, PrefValue> values_;
};

}  // namespace engine

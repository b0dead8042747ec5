#include "game/reach/listener_log.h"

#include "engine/core/log.h"

namespace game::listener_log {

void Write(bool debug, std::string_view type, std::initializer_list<Part> parts) {
  if (!debug) return;
  std::string line(type);
  for (const Part& p : parts) {
    line += p.label;
    line += p.value;
  }
  engine::Log::Info(line);
}

void Fired(bool debug, std::string_view type, std::string_view callback) {
  if (!debug) return;
  engine::Log::Info(std::string(type) + " - " + std::string(callback) + "() Fired.");
}

void FiredError(bool debug, std::string_view type, std::string_view callback,
                std::string_view err) {
  if (!debug) return;
  engine::Log::Info(std::string(type) + " - " + std::string(callback) +
                    "() Fired. Error: " + std::string(err));
}

void List(bool debug, std::string_view type, const std::string& head, std::string_view name,
          const std::vector<std::string>* list) {
  if (!debug) return;
  engine::Log::Info(std::string(type) + head);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i)
    engine::Log::Info(std::string(name) + "[" + std::to_string(i) + "]: " + (*list)[i]);
}

std::string Text(bool b) {
  return b ? "True" : "False";
}

std::string Text(int i) {
  return std::to_string(i);
}

int Count(const std::vector<std::string>* list) {
  return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace game::listener_log

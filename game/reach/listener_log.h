#pragma once
// The log lines of the social and games-service listeners: the listener's type name, the
// callback's fixed text and its arguments, each after its own label, written only when the
// listener's debug flag is set.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game::listener_log {

// A label and the argument that follows it.
struct Part {
  std::string_view label;
  std::string_view value;
};

// type + each label followed by its value, as one plain line.
void Write(bool debug, std::string_view type, std::initializer_list<Part> parts);
// " - " + callback + "() Fired."
void Fired(bool debug, std::string_view type, std::string_view callback);
// " - " + callback + "() Fired. Error: " + err
void FiredError(bool debug, std::string_view type, std::string_view callback, std::string_view err);
// The head line (its text already holds the count) and then name + "[" + i + "]: " + element
// per element, on lines of their own. A missing list (null) counts as empty.
void List(bool debug, std::string_view type, const std::string& head, std::string_view name,
          const std::vector<std::string>* list);

// Booleans as "True" or "False"; integers in decimal.
std::string Text(bool b);
std::string Text(int i);
// The number of elements of a list that may be missing.
int Count(const std::vector<std::string>* list);

}  // namespace game::listener_log

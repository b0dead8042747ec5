// libFuzzer entry: object templates and scenes as the asset database reads them (JSON text,
// then the template parser and its field checks, with every component of the game known),
// and, for what passes the checks, the fields read into fresh components as instantiation
// reads them (no engine: references and assets resolve to nothing and are reported).
// Whatever the bytes, the loader answers with a template or a list of errors.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/assets/json.h"
#include "engine/assets/object_template.h"
#include "fuzz/fuzz_support.h"

namespace {

class NoObjects : public engine::ReadContext {
 public:
  engine::Object* ResolveObject(std::string_view) const override { return nullptr; }
};

void ReadFields(const engine::ObjectDesc& d, NoObjects& ctx) {
  for (const engine::ComponentDesc& c : d.components) {
    const auto component = c.type->create();
    void* storage = c.type->storage(component.get());
    for (const auto& [field, value] : c.fields) field->read(storage, value, ctx);
  }
  for (const engine::ObjectDesc& child : d.children) ReadFields(child, ctx);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::Json j = engine::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  engine::ErrorList errors;
  const auto t = engine::ObjectTemplate::Parse(j, "Fuzz/template", errors);
  if (!t) return 0;
  (void)t->objectCount();
  engine::ErrorList readErrors;
  NoObjects ctx;
  ctx.errors = &readErrors;
  for (const engine::ObjectDesc& root : t->roots()) ReadFields(root, ctx);
  return 0;
}

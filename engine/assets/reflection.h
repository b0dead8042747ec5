#pragma once
// Reflection of component and struct fields, so that templates and scenes can be read from
// JSON and written back by the content generator through the same tables.
//
// A type describes its fields once, next to its declaration:
//
//   class Semafor : public engine::Component {
//    public:
//     float greenTime = 11;
//     std::vector<engine::Ref<SemaforPart>> semafoare;
//     template <class F> static void Reflect(F& f) {
//       f.Field("greenTime", &Semafor::greenTime);
//       f.Field("semafoare", &Semafor::semafoare);
//     }
//   };
//   KB_COMPONENT(Semafor)   // in semafor.cpp: makes "Semafor" known to the loader
//
// Field kinds: int, float, double, bool, string, Vec2/Vec3/Vec4, Quat (Euler degrees),
// Color, enums (integers, or names where EnumNames<E> lists them), std::vector of any kind,
// structs with their own Reflect, object and component handles ({"ref": "Child/Path"}) and
// asset handles (a resource path string).
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class TypeInfo;

// Collects content errors with where they were found ("file: object path: field: why").
class ErrorList {
 public:
  void Add(std::string message) { errors_.push_back(std::move(message)); }
  bool empty() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
};

// Checking a template's data before any object exists.
class ValidateContext {
 public:
  virtual ~ValidateContext() = default;
  // Component types on the object at a path inside the template, or null when no object
  // is there.
  virtual const std::vector<const TypeInfo*>* ComponentsAt(std::string_view path) const = 0;
  void Error(const std::string& why) { errors->Add(location + ": " + why); }

  std::string location;
  ErrorList* errors = nullptr;
  bool allowExternal = false;  // {"extern": n} handles, used only when copying live objects
};

// Filling fields of a fresh copy of a template.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual Object* ResolveObject(std::string_view path) const = 0;
  virtual Object* ResolveExternal(size_t /*index*/) const { return nullptr; }
  void Error(const std::string& why) { errors->Add(location + ": " + why); }

  std::string location;
  ErrorList* errors = nullptr;
};

// Writing objects back to template data.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // Path of an object inside what is being written, or nullopt when it lies outside.
  virtual std::optional<std::string> PathOf(const Object& object) const = 0;
  // An index for an object outside what is written, when that is allowed (copies of live
  // objects keep such handles); nullopt makes it an error.
  virtual std::optional<size_t> External(const Object& /*object*/) { return std::nullopt; }
  void Error(const std::string& why) { errors->Add(location + ": " + why); }

  std::string location;
  ErrorList* errors = nullptr;
};

// Names for the values of an enumeration, in value order. Specialise to allow names in data.
template <class E>
struct EnumNames {
  static const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> none;
    return none;
  }
};

// A handle to a loaded asset, written in data as its resource path.
class Asset;
template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<T> asset;
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
};
// Loads an asset for an AssetRef field; defined by the asset database.
std::shared_ptr<Asset> LoadAssetForField(const std::string& path, const std::type_info& type,
                                         ReadContext& ctx);

template <class M>
struct FieldTraits;

// Type-erased reader and writer of one field of a T.
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
  std::function<Json(const void* owner, WriteContext& ctx)> write;
  std::function<void(const Json& value, ValidateContext& ctx)> validate;
};

template <class T>
class FieldList {
 public:
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  void Field(std::string name, M C::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.read = [member](void* owner, const Json& v, ReadContext& ctx) {
      FieldTraits<M>::Read(static_cast<T*>(owner)->*member, v, ctx);
    };
    info.write = [member](const void* owner, WriteContext& ctx) {
      return FieldTraits<M>::Write(static_cast<const T*>(owner)->*member, ctx);
    };
    info.validate = [](const Json& v, ValidateContext& ctx) { FieldTraits<M>::Validate(v, ctx); };
    fields_.push_back(std::move(info));
  }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }

 private:
  std::vector<FieldInfo> fields_;
};

template <class T>
const FieldList<T>& FieldsOf() {
  static const FieldList<T> list = [] {
    FieldList<T> l;
    if constexpr (requires(FieldList<T>& f) { T::Reflect(f); }) T::Reflect(l);
    return l;
  }();
  return list;
}

// A registered component type: its name, a factory and its fields.
class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void*(Component*)> storage;  // the component as the type its fields expect
  std::function<const void*(const Component*)> constStorage;
  const std::vector<FieldInfo>* fields = nullptr;

  const FieldInfo* Field(std::string_view fieldName) const;
  // True when this type is T or derives from it.
  template <class T>
  bool IsA() const {
    return dynamic_cast<const T*>(Prototype()) != nullptr;
  }
  const Component* Prototype() const;

 private:
  mutable std::unique_ptr<Component> prototype_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindByType(const std::type_info& type) const;
  void Add(std::unique_ptr<TypeInfo> info, const std::type_info& type);
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<const std::type_info*, const TypeInfo*> byType_;
};

template <class T>
bool RegisterComponent(const char* name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->create = [] { return MakeComponent<T>(); };
  info->storage = [](Component* c) -> void* { return static_cast<T*>(c); };
  info->constStorage = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
  info->fields = &FieldsOf<T>().fields();
  ComponentRegistry::Get().Add(std::move(info), typeid(T));
  return true;
}

#define KB_COMPONENT_CAT2(a, b) a##b
#define KB_COMPONENT_CAT(a, b) KB_COMPONENT_CAT2(a, b)
// Makes a component type known to the loader under its own name.
#define KB_COMPONENT(Type)                                                       \
  [[maybe_unused]] static const bool KB_COMPONENT_CAT(kb_registered_, __LINE__) = \
      ::engine::RegisterComponent<Type>(#Type);

// ---- field traits ---------------------------------------------------------------------

std::string JsonKind(const Json& v);
bool IsWhole(double d);

template <class N>
  requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
struct FieldTraits<N> {
  static bool Check(const Json& v) {
    if constexpr (std::is_integral_v<N>)
      return v.is_number_integer() || (v.is_number_float() && IsWhole(v.get<double>()));
    else
      return v.is_number();
  }
  // A whole number the field can hold: its own range, or up to the largest of its unsigned
  // counterpart, as bit masks are written (4294967039 for the int ~0x100). Larger ones would
  // not convert.
  using Bits = std::make_unsigned_t<std::conditional_t<std::is_integral_v<N>, N, int>>;
  static bool InRange(const Json& v) {
    if constexpr (std::is_integral_v<N>) {
      if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<Bits>::max();
      if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        return i >= 0 ? static_cast<std::uint64_t>(i) <= std::numeric_limits<Bits>::max()
                      : std::in_range<N>(i);
      }
      // Powers of two are exact as doubles, where the largest values themselves may not be.
      const double d = v.get<double>();
      const double top = std::ldexp(1.0, std::numeric_limits<Bits>::digits);
      const double bottom =
          std::is_signed_v<N> ? -std::ldexp(1.0, std::numeric_limits<N>::digits) : 0.0;
      return d < top && d >= bottom;
    }
    return true;
  }
  static std::string RangeText() {
    return "expected an integer from " + std::to_string(std::numeric_limits<N>::lowest()) + " to " +
           std::to_string(std::numeric_limits<Bits>::max());
  }
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!Check(v))
      ctx.Error(std::string("expected ") + (std::is_integral_v<N> ? "an integer" : "a number") +
                ", found " + JsonKind(v));
    else if (!InRange(v))
      ctx.Error(RangeText() + ", found " + v.dump());
  }
  static void Read(N& out, const Json& v, ReadContext& ctx) {
    if (!Check(v)) {
      ctx.Error("expected a number, found " + JsonKind(v));
      return;
    }
    if (!InRange(v)) {
      ctx.Error(RangeText() + ", found " + v.dump());
      return;
    }
    if constexpr (std::is_integral_v<N>) {
      if (v.is_number_integer()) {
        out = v.get<N>();
      } else {
        // Through a 64-bit integer, which holds every value InRange lets by.
        const double d = v.get<double>();
        out = d < 0 ? static_cast<N>(static_cast<std::int64_t>(d))
                    : static_cast<N>(static_cast<std::uint64_t>(d));
      }
    } else {
      out = static_cast<N>(v.get<double>());
    }
  }
  static Json Write(const N& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<bool> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!v.is_boolean()) ctx.Error("expected true or false, found " + JsonKind(v));
  }
  static void Read(bool& out, const Json& v, ReadContext& ctx) {
    if (v.is_boolean())
      out = v.get<bool>();
    else
      ctx.Error("expected true or false, found " + JsonKind(v));
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!v.is_string()) ctx.Error("expected a string, found " + JsonKind(v));
  }
  static void Read(std::string& out, const Json& v, ReadContext& ctx) {
    if (v.is_string())
      out = v.get<std::string>();
    else
      ctx.Error("expected a string, found " + JsonKind(v));
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Fixed-size float vectors as JSON arrays: Vec2, Vec3, Vec4, Color (3 or 4), Quat (Euler).
bool ReadFloats(const Json& v, float* out, size_t minCount, size_t maxCount);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Validate(const Json& v, ValidateContext& ctx) {
    float tmp[4];
    if (!ReadFloats(v, tmp, N, N))
      ctx.Error("expected an array of " + std::to_string(N) + " numbers, found " + JsonKind(v));
  }
  static void Read(V& out, const Json& v, ReadContext& ctx) {
    float tmp[4] = {0, 0, 0, 0};
    if (!ReadFloats(v, tmp, N, N)) {
      ctx.Error("expected an array of " + std::to_string(N) + " numbers, found " + JsonKind(v));
      return;
    }
    for (int i = 0; i < N; ++i) out[i] = tmp[i];
  }
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldTraits<Quat> {
  static void Validate(const Json& v, ValidateContext& ctx);
  static void Read(Quat& out, const Json& v, ReadContext& ctx);
  static Json Write(const Quat& v, WriteContext&);
};

template <>
struct FieldTraits<Color> {
  static void Validate(const Json& v, ValidateContext& ctx);
  static void Read(Color& out, const Json& v, ReadContext& ctx);
  static Json Write(const Color& v, WriteContext&);
};

template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  using U = std::underlying_type_t<E>;
  static std::optional<E> Parse(const Json& v) {
    if (v.is_number_integer()) return static_cast<E>(v.get<U>());
    if (v.is_string()) {
      const auto& names = EnumNames<E>::names();
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v.get<std::string>()) return static_cast<E>(i);
    }
    return std::nullopt;
  }
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!Parse(v)) ctx.Error("expected an enumeration value, found " + v.dump());
  }
  static void Read(E& out, const Json& v, ReadContext& ctx) {
    if (auto e = Parse(v))
      out = *e;
    else
      ctx.Error("expected an enumeration value, found " + v.dump());
  }
  static Json Write(const E& v, WriteContext&) {
    const auto& names = EnumNames<E>::names();
    const auto i = static_cast<size_t>(v);
    if (i < names.size()) return std::string(names[i]);
    return static_cast<U>(v);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!v.is_array()) {
      ctx.Error("expected an array, found " + JsonKind(v));
      return;
    }
    const std::string at = ctx.location;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.location = at + "[" + std::to_string(i) + "]";
      FieldTraits<T>::Validate(v[i], ctx);
    }
    ctx.location = at;
  }
  static void Read(std::vector<T>& out, const Json& v, ReadContext& ctx) {
    if (!v.is_array()) {
      ctx.Error("expected an array, found " + JsonKind(v));
      return;
    }
    out.clear();
    out.resize(v.size());
    const std::string at = ctx.location;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.location = at + "[" + std::to_string(i) + "]";
      T value{};
      FieldTraits<T>::Read(value, v[i], ctx);
      out[i] = std::move(value);
    }
    ctx.location = at;
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldTraits<T>::Write(e, ctx));
    return a;
  }
};

// Helpers shared by handle fields.
std::optional<std::string> RefPath(const Json& v);  // {"ref": path} -> path
Object* ResolveExtern(const Json& v, const ReadContext& ctx);
Json RefJson(const Object* target, WriteContext& ctx);

template <class T>
struct FieldTraits<Ref<T>> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (v.is_null()) return;
    if (ctx.allowExternal && v.is_object() && v.contains("extern")) return;
    const auto path = RefPath(v);
    if (!path) {
      ctx.Error("expected a reference {\"ref\": \"path\"} or null, found " + v.dump());
      return;
    }
    const auto* comps = ctx.ComponentsAt(*path);
    if (!comps) {
      ctx.Error("unresolved reference '" + *path + "'");
      return;
    }
    if constexpr (!std::is_same_v<T, Object>) {
      for (const TypeInfo* t : *comps)
        if (t->IsA<T>()) return;
      ctx.Error("reference '" + *path + "' has no " + std::string(TypeName<T>()));
    }
  }
  static void Read(Ref<T>& out, const Json& v, ReadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    const auto path = RefPath(v);
    Object* target = path ? ctx.ResolveObject(*path) : ResolveExtern(v, ctx);
    if (!target) {
      ctx.Error("unresolved reference " + v.dump());
      return;
    }
    if constexpr (std::is_same_v<T, Object>) {
      out = Ref<Object>(target);
    } else {
      T* c = target->GetComponent<T>();
      if (!c) ctx.Error("reference " + v.dump() + " has no " + std::string(TypeName<T>()));
      out = Ref<T>(c);
    }
  }
  static Json Write(const Ref<T>& v, WriteContext& ctx) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return RefJson(v.get(), ctx);
    else
      return RefJson(&v->object(), ctx);
  }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!v.is_null() && !v.is_string())
      ctx.Error("expected a resource path string or null, found " + JsonKind(v));
  }
  static void Read(AssetRef<T>& out, const Json& v, ReadContext& ctx) {
    out = {};
    if (v.is_null()) return;
    if (!v.is_string()) {
      ctx.Error("expected a resource path string, found " + JsonKind(v));
      return;
    }
    out.path = v.get<std::string>();
    out.asset = std::dynamic_pointer_cast<T>(LoadAssetForField(out.path, typeid(T), ctx));
  }
  static Json Write(const AssetRef<T>& v, WriteContext&) {
    if (v.path.empty()) return nullptr;
    return v.path;
  }
};

// Structs that describe their own fields with a static Reflect.
template <class S>
  requires(std::is_class_v<S> && requires(FieldList<S>& f) { S::Reflect(f); } &&
           !std::is_base_of_v<Component, S>)
struct FieldTraits<S> {
  static void Validate(const Json& v, ValidateContext& ctx) {
    if (!v.is_object()) {
      ctx.Error("expected an object, found " + JsonKind(v));
      return;
    }
    const std::string at = ctx.location;
    for (const auto& [key, value] : v.items()) {
      ctx.location = at + "." + key;
      if (const FieldInfo* f = FieldsOf<S>().Find(key))
        f->validate(value, ctx);
      else
        ctx.Error("unknown field '" + key + "'");
    }
    ctx.location = at;
  }
  static void Read(S& out, const Json& v, ReadContext& ctx) {
    if (!v.is_object()) {
      ctx.Error("expected an object, found " + JsonKind(v));
      return;
    }
    const std::string at = ctx.location;
    for (const auto& [key, value] : v.items()) {
      ctx.location = at + "." + key;
      if (const FieldInfo* f = FieldsOf<S>().Find(key))
        f->read(&out, value, ctx);
      else
        ctx.Error("unknown field '" + key + "'");
    }
    ctx.location = at;
  }
  static Json Write(const S& v, WriteContext& ctx) {
    Json o = Json::object();
    for (const FieldInfo& f : FieldsOf<S>().fields()) o[f.name] = f.write(&v, ctx);
    return o;
  }
};

}  // namespace engine

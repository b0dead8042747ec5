#include "engine/assets/object_template.h"

#include <functional>
#include <unordered_map>

#include "engine/core/engine.h"

namespace engine {
namespace {

// ---- parsing --------------------------------------------------------------------------

bool ParseVec3(const Json& v, Vec3& out) {
  float t[3];
  if (!ReadFloats(v, t, 3, 3)) return false;
  out = {t[0], t[1], t[2]};
  return true;
}

void ParseObject(const Json& j, const std::string& where, ObjectDesc& out, ErrorList& errors) {
  if (!j.is_object()) {
    errors.Add(where + ": expected an object, found " + JsonKind(j));
    return;
  }
  if (j.contains("name")) {
    if (j["name"].is_string())
      out.name = j["name"].get<std::string>();
    else
      errors.Add(where + ": name: expected a string");
  }
  const std::string here = where.empty() ? out.name : where + "/" + out.name;
  for (const auto& [key, v] : j.items()) {
    if (key == "name") continue;
    if (key == "tag") {
      if (v.is_string()) out.tag = v.get<std::string>();
      else errors.Add(here + ": tag: expected a string, found " + JsonKind(v));
    } else if (key == "layer") {
      if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31)
        out.layer = v.get<int>();
      else errors.Add(here + ": layer: expected an integer 0..31, found " + v.dump());
    } else if (key == "active") {
      if (v.is_boolean()) out.active = v.get<bool>();
      else errors.Add(here + ": active: expected true or false, found " + JsonKind(v));
    } else if (key == "position") {
      if (!ParseVec3(v, out.position)) errors.Add(here + ": position: expected [x, y, z]");
    } else if (key == "scale") {
      if (!ParseVec3(v, out.scale)) errors.Add(here + ": scale: expected [x, y, z]");
    } else if (key == "rotation") {
      float t[4] = {0, 0, 0, 1};
      if (!ReadFloats(v, t, 3, 4))
        errors.Add(here + ": rotation: expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
      else
        out.rotation = v.size() == 3 ? QuatFromEuler({t[0], t[1], t[2]})
                                     : glm::normalize(Quat(t[3], t[0], t[1], t[2]));
    } else if (key == "components") {
      if (!v.is_array()) {
        errors.Add(here + ": components: expected an array");
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        const Json& cj = v[i];
        const std::string cwhere = here + ": components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          errors.Add(cwhere + ": expected an object with a \"type\"");
          continue;
        }
        const std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::Get().Find(type);
        if (!info) {
          errors.Add(cwhere + ": unknown component type '" + type + "'");
          continue;
        }
        ComponentDesc cd;
        cd.type = info;
        for (const auto& [field, fv] : cj.items()) {
          if (field == "type") continue;
          if (field == "enabled") {
            if (fv.is_boolean()) cd.enabled = fv.get<bool>();
            else errors.Add(here + ": " + type + ".enabled: expected true or false");
            continue;
          }
          const FieldInfo* fi = info->Field(field);
          if (!fi) {
            errors.Add(here + ": " + type + "." + field + ": unknown field");
            continue;
          }
          cd.fields.emplace_back(fi, fv);
        }
        out.components.push_back(std::move(cd));
      }
    } else if (key == "children") {
      if (!v.is_array()) {
        errors.Add(here + ": children: expected an array");
        continue;
      }
      for (const Json& c : v) {
        ObjectDesc child;
        ParseObject(c, here, child, errors);
        out.children.push_back(std::move(child));
      }
    } else {
      errors.Add(here + ": unknown key '" + key + "'");
    }
  }
}

// Paths of a template's objects for reference checks: relative to the root for a template
// ("" and "." are the root), from a root's name for a scene.
class DescIndex : public ValidateContext {
 public:
  DescIndex(const std::vector<ObjectDesc>& roots, bool isScene) {
    for (const ObjectDesc& r : roots) Add(r, isScene ? r.name : "");
  }
  const std::vector<const TypeInfo*>* ComponentsAt(std::string_view path) const override {
    std::string p(path);
    if (p == ".") p.clear();
    auto it = byPath_.find(p);
    return it == byPath_.end() ? nullptr : &it->second;
  }

 private:
  void Add(const ObjectDesc& d, const std::string& path) {
    if (byPath_.count(path)) return;  // the first of two same-named siblings wins
    auto& types = byPath_[path];
    for (const ComponentDesc& c : d.components) types.push_back(c.type);
    for (const ObjectDesc& c : d.children) Add(c, path.empty() ? c.name : path + "/" + c.name);
  }
  std::unordered_map<std::string, std::vector<const TypeInfo*>> byPath_;
};

void ValidateFields(const ObjectDesc& d, const std::string& where, ValidateContext& ctx) {
  const std::string here = where.empty() ? d.name : where + "/" + d.name;
  for (const ComponentDesc& c : d.components) {
    for (const auto& [field, value] : c.fields) {
      ctx.location = here + ": " + c.type->name + "." + field->name;
      field->validate(value, ctx);
    }
  }
  for (const ObjectDesc& c : d.children) ValidateFields(c, here, ctx);
}

size_t Count(const ObjectDesc& d) {
  size_t n = 1;
  for (const ObjectDesc& c : d.children) n += Count(c);
  return n;
}

// ---- instantiation --------------------------------------------------------------------

struct Pending {
  Component* component;
  const ComponentDesc* desc;
  std::string where;
};

Object& Build(const ObjectDesc& d, Engine& engine, Transform* parent, std::vector<Pending>& out,
              const std::string& where) {
  Object& o = engine.CreateObject(d.name, parent);
  o.SetTag(d.tag);
  o.SetLayer(d.layer);
  Transform& t = o.transform();
  t.SetLocalPosition(d.position);
  t.SetLocalRotation(d.rotation);
  t.SetLocalScale(d.scale);
  if (!d.active) o.SetActive(false);
  const std::string here = where.empty() ? d.name : where + "/" + d.name;
  for (const ComponentDesc& cd : d.components) {
    Component& c = o.AddComponent(cd.type->create());
    if (!cd.enabled) c.SetEnabled(false);
    out.push_back({&c, &cd, here});
  }
  for (const ObjectDesc& child : d.children) Build(child, engine, &t, out, here);
  return o;
}

class InstanceResolver : public ReadContext {
 public:
  InstanceResolver(std::vector<Object*> roots, bool isScene,
                   const std::vector<Ref<Object>>* externals)
      : roots_(std::move(roots)), isScene_(isScene), externals_(externals) {}

  Object* ResolveObject(std::string_view path) const override {
    if (path == "." || path.empty()) return isScene_ ? nullptr : roots_.front();
    if (!isScene_) {
      Transform* t = roots_.front()->transform().Find(path);
      return t ? &t->object() : nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* r : roots_) {
      if (r->name() != head) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->transform().Find(path.substr(slash + 1));
      return t ? &t->object() : nullptr;
    }
    return nullptr;
  }
  Object* ResolveExternal(size_t index) const override {
    if (!externals_ || index >= externals_->size()) return nullptr;
    return (*externals_)[index].get();
  }

 private:
  std::vector<Object*> roots_;
  bool isScene_;
  const std::vector<Ref<Object>>* externals_;
};

void Fill(const std::vector<Pending>& pending, const ReadContext& base, const std::string& source) {
  ErrorList errors;
  ReadContext& ctx = const_cast<ReadContext&>(base);
  ctx.errors = &errors;
  for (const Pending& p : pending) {
    void* storage = p.desc->type->storage(p.component);
    for (const auto& [field, value] : p.desc->fields) {
      ctx.location = source + ": " + p.where + ": " + p.desc->type->name + "." + field->name;
      field->read(storage, value, ctx);
    }
  }
  for (const std::string& e : errors.errors()) Log::Error(e);
}

std::vector<Object*> InstantiateRoots(const ObjectTemplate& t, Engine& engine, Transform* parent,
                                      std::optional<Vec3> position, std::optional<Quat> rotation,
                                      const std::vector<Ref<Object>>* externals) {
  std::vector<Object*> roots;
  {
    Engine::ConstructionScope scope(engine);
    std::vector<Pending> pending;
    for (const ObjectDesc& r : t.roots()) roots.push_back(&Build(r, engine, parent, pending, ""));
    if (!t.isScene() && !roots.empty()) {
      if (position) roots.front()->transform().SetPosition(*position);
      if (rotation) roots.front()->transform().SetRotation(*rotation);
    }
    const InstanceResolver resolver(roots, t.isScene(), externals);
    Fill(pending, resolver, t.path().empty() ? "(copy)" : t.path());
  }  // Awake and OnEnable run here, with every field in place
  return roots;
}

// ---- writing --------------------------------------------------------------------------

class TreeWriter : public WriteContext {
 public:
  TreeWriter(std::vector<const Object*> roots, bool isScene, bool keepExternal)
      : roots_(std::move(roots)), isScene_(isScene), keepExternal_(keepExternal) {}

  std::optional<std::string> PathOf(const Object& o) const override {
    std::vector<std::string> parts;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
      const Object* at = &t->object();
      for (const Object* r : roots_) {
        if (r != at) continue;
        if (isScene_) parts.push_back(r->name());
        if (parts.empty()) return std::string(".");
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
          path += (path.empty() ? "" : "/") + *it;
        return path;
      }
      parts.push_back(at->name());
    }
    return std::nullopt;
  }
  std::optional<size_t> External(const Object& o) override {
    if (!keepExternal_) return std::nullopt;
    for (size_t i = 0; i < externals.size(); ++i)
      if (externals[i].get() == &o) return i;
    externals.emplace_back(const_cast<Object*>(&o));
    return externals.size() - 1;
  }

  std::vector<Ref<Object>> externals;

 private:
  std::vector<const Object*> roots_;
  bool isScene_;
  bool keepExternal_;
};

Json WriteObject(const Object& o, TreeWriter& w, const std::string& where) {
  const std::string here = where.empty() ? o.name() : where + "/" + o.name();
  Json j = Json::object();
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = o.layer();
  if (!o.activeSelf()) j["active"] = false;
  const Transform& t = o.transform();
  if (t.localPosition() != Vec3(0))
    j["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
  if (t.localRotation() != Quat(1, 0, 0, 0)) {
    const Quat& q = t.localRotation();
    j["rotation"] = {q.x, q.y, q.z, q.w};  // exact: a quaternion, not Euler angles
  }
  if (t.localScale() != Vec3(1))
    j["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
  Json comps = Json::array();
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    const TypeInfo* info = ComponentRegistry::Get().FindByType(typeid(*c));
    if (!info) {
      w.errors->Add(here + ": component " + std::string(c->typeName()) +
                    " is not registered and cannot be written");
      continue;
    }
    Json cj = Json::object();
    cj["type"] = info->name;
    if (!c->enabled()) cj["enabled"] = false;
    const void* storage = info->constStorage(c.get());
    for (const FieldInfo& f : *info->fields) {
      w.location = here + ": " + info->name + "." + f.name;
      cj[f.name] = f.write(storage, w);
    }
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json kids = Json::array();
  for (const Transform* c : t.children()) kids.push_back(WriteObject(c->object(), w, here));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}

}  // namespace

// ---- public ---------------------------------------------------------------------------

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const Json& data, const std::string& source,
                                                      ErrorList& errors) {
  auto t = std::make_shared<ObjectTemplate>();
  const size_t before = errors.errors().size();
  if (data.is_object() && data.contains("objects")) {
    t->isScene_ = true;
    for (const auto& [key, _] : data.items())
      if (key != "objects") errors.Add(source + ": unknown key '" + key + "'");
    if (!data["objects"].is_array()) {
      errors.Add(source + ": objects: expected an array");
    } else {
      for (const Json& r : data["objects"]) {
        ObjectDesc d;
        ParseObject(r, "", d, errors);
        t->roots_.push_back(std::move(d));
      }
    }
  } else {
    ObjectDesc d;
    ParseObject(data, "", d, errors);
    t->roots_.push_back(std::move(d));
  }
  // Prefix parse errors with the file name.
  if (errors.errors().size() > before) {
    ErrorList prefixed;
    for (size_t i = 0; i < errors.errors().size(); ++i)
      prefixed.Add(i < before ? errors.errors()[i] : source + ": " + errors.errors()[i]);
    errors = std::move(prefixed);
  }
  DescIndex index(t->roots_, t->isScene_);
  ErrorList fieldErrors;
  index.errors = &fieldErrors;
  for (const ObjectDesc& r : t->roots_) ValidateFields(r, "", index);
  for (const std::string& e : fieldErrors.errors()) errors.Add(source + ": " + e);
  if (errors.errors().size() > before) return nullptr;
  return t;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromDesc(std::vector<ObjectDesc> roots,
                                                         bool isScene) {
  auto t = std::make_shared<ObjectTemplate>();
  t->roots_ = std::move(roots);
  t->isScene_ = isScene;
  return t;
}

size_t ObjectTemplate::objectCount() const {
  size_t n = 0;
  for (const ObjectDesc& r : roots_) n += Count(r);
  return n;
}

Object* Instantiate(const ObjectTemplate& original, Engine& engine, std::optional<Vec3> position,
                    std::optional<Quat> rotation, Transform* parent) {
  if (original.isScene() || original.roots().size() != 1) {
    Log::Error("Instantiate: '" + original.path() + "' is a scene, not an object template");
    return nullptr;
  }
  return InstantiateRoots(original, engine, parent, position, rotation, nullptr).front();
}

Object* Instantiate(const ObjectTemplate& original, std::optional<Vec3> position,
                    std::optional<Quat> rotation, Transform* parent) {
  Engine* e = Engine::Current();
  if (!e) throw NullReferenceError("Instantiate: no engine is running");
  return Instantiate(original, *e, position, rotation, parent);
}

std::vector<Object*> InstantiateScene(const ObjectTemplate& scene, Engine& engine) {
  return InstantiateRoots(scene, engine, nullptr, std::nullopt, std::nullopt, nullptr);
}

Object* Instantiate(Object& original, std::optional<Vec3> position, std::optional<Quat> rotation,
                    Transform* parent) {
  ErrorList errors;
  TreeWriter writer({&original}, false, true);
  writer.errors = &errors;
  Json data = WriteObject(original, writer, "");
  data["name"] = original.name() + "(Clone)";
  ObjectDesc desc;
  ParseObject(data, "", desc, errors);
  for (const std::string& e : errors.errors()) Log::Error("Instantiate: " + e);
  const auto copy = ObjectTemplate::FromDesc({std::move(desc)}, false);
  // The copy keeps the original's world pose unless another is given.
  return InstantiateRoots(*copy, original.engine(), parent,
                          position.value_or(original.transform().position()),
                          rotation.value_or(original.transform().rotation()), &writer.externals)
      .front();
}

Json WriteTemplate(const Object& root, ErrorList& errors) {
  TreeWriter w({&root}, false, false);
  w.errors = &errors;
  return WriteObject(root, w, "");
}

Json WriteScene(const std::vector<const Object*>& roots, ErrorList& errors) {
  TreeWriter w(roots, true, false);
  w.errors = &errors;
  Json objs = Json::array();
  for (const Object* r : roots) objs.push_back(WriteObject(*r, w, ""));
  return Json{{"objects", std::move(objs)}};
}

}  // namespace engine

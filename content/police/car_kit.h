#pragma once
// What the two special-car templates share: their meshes, each written once under
// "Meshes/police/", their materials ("Materials/pieces/special_*"), and small helpers for the
// template data.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/pieces/piece_parts.h"
#include "engine/assets/json.h"

namespace content::police {

using engine::Json;
using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec3;

class CarKit {
 public:
  explicit CarKit(pieces::BuildContext& ctx) : ctx_(ctx) {}

  pieces::BuildContext& ctx() { return ctx_; }
  pieces::MaterialLibrary& mats() { return ctx_.mats; }

  // The MeshFilter and MeshRenderer of a mesh, built and written on first use only.
  const std::vector<Json>& Mesh(const std::string& name,
                                const std::function<void(MeshBuilder&)>& build);

  // Shared surfaces, by short name (written as "special_" + name).
  Surface Material(const std::string& name);

 private:
  pieces::BuildContext& ctx_;
  std::map<std::string, std::vector<Json>> meshes_;
};

// A plain object: name, local position and Euler rotation in degrees, optional components.
Json Obj(const std::string& name, const Vec3& position = {0, 0, 0},
         const Vec3& rotation = {0, 0, 0}, std::vector<Json> components = {});
Json Ref(const std::string& path);
// Sets the layer of an object and of everything under it.
void SetLayer(Json& object, int layer);

// A convex side profile, given as (z, y) points, extruded across the car from x0 to x1.
void SideProfile(MeshBuilder& b, const Surface& s, const std::vector<engine::Vec2>& zy, float x0,
                 float x1);

}  // namespace content::police

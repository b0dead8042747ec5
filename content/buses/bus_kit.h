#pragma once
// What every bus builder shares: the material library, each mesh written once under
// "Meshes/buses/" however many buses draw it, and small helpers for the template data.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/buses/bus_catalog.h"
#include "content/pieces/piece_parts.h"
#include "engine/assets/json.h"

namespace content::buses {

using engine::Json;
using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec3;

class BusKit {
 public:
  explicit BusKit(pieces::BuildContext& ctx) : ctx_(ctx) {}

  pieces::BuildContext& ctx() { return ctx_; }
  pieces::MaterialLibrary& mats() { return ctx_.mats; }

  // The MeshFilter and MeshRenderer of a mesh, built and written on first use only.
  const std::vector<Json>& Mesh(const std::string& name,
                                const std::function<void(MeshBuilder&)>& build);

  // The three livery colours of a bus.
  Surface Main(const BusSpec& bus);
  Surface Band(const BusSpec& bus);
  Surface Accent(const BusSpec& bus);

  // Shared surfaces.
  Surface Glass();
  Surface Trim();  // black rubber and plastic
  Surface Display();
  Surface Material(const std::string& name);  // one of the named shared materials below
  std::string MaterialPath(const std::string& name) { return Material(name).material; }

 private:
  pieces::BuildContext& ctx_;
  std::map<std::string, std::vector<Json>> meshes_;
};

// A plain object: name, local position and Euler rotation in degrees.
Json Obj(const std::string& name, const Vec3& position = {0, 0, 0},
         const Vec3& rotation = {0, 0, 0});
// The same with components.
Json Obj(const std::string& name, const Vec3& position, const Vec3& rotation,
         std::vector<Json> components);
Json Ref(const std::string& path);
// Sets the layer of an object and of everything under it.
void SetLayer(Json& object, int layer);
// Rounded to a tenth of a millimetre or so, so that files read cleanly and stay stable.
double R(float v);

}  // namespace content::buses

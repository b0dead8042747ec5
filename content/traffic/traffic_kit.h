#pragma once
// What every traffic car builder shares: the material library, each mesh written once under
// "Meshes/traffic/" however many cars draw it, the two small textures of the cars (the soft
// shadow under a car and the halo of a lit lamp) and the traffic's own materials.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/content_writer.h"
#include "content/pieces/materials.h"
#include "content/pieces/mesh_builder.h"
#include "content/traffic/traffic_catalog.h"
#include "engine/assets/json.h"

namespace content::traffic {

using engine::Json;
using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec3;

inline constexpr const char* kShadowTexture = "Textures/traffic_shadow";
inline constexpr const char* kFlareTexture = "Textures/traffic_flare";

class TrafficKit {
 public:
  TrafficKit(ContentWriter& out, pieces::MaterialLibrary& mats) : out_(out), mats_(mats) {}

  ContentWriter& out() { return out_; }

  // The MeshFilter and MeshRenderer of a mesh, built and written on first use only.
  const std::vector<Json>& Mesh(const std::string& name,
                                const std::function<void(MeshBuilder&)>& build,
                                bool castShadows = true);

  // The car's own body colour: the single material of the part the AI car repaints.
  Surface Paint(const CarSpec& car);
  // A named shared material (written as "traffic_" + name); an unknown name is an error.
  Surface Material(const std::string& name);
  std::string MaterialPath(const std::string& name) { return Material(name).material; }

  // The shadow and halo pictures.
  void WriteTextures();

 private:
  ContentWriter& out_;
  pieces::MaterialLibrary& mats_;
  std::map<std::string, std::vector<Json>> meshes_;
};

// The texture paths above, for the content check.
std::vector<std::string> TrafficTexturePaths();

}  // namespace content::traffic

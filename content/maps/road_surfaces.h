#pragma once
// The static surfaces of a map as meshes: carriageways, kerbs and pavements of every edge,
// the paved node areas with their pavement corners, painted markings, the railway tracks,
// the ground and open water.
#include "content/city/map_data.h"
#include "content/maps/mesh_batch.h"

namespace content::maps {

inline constexpr float kMapAreaSize = 250.0f;  // metres: one batch per material per area

// The ground is a terrain of two grass layers: the map's own grass, and patches of the other
// one where its vertex colour's red falls below 1. Its texture coordinates run 0..1 across
// this area (the map and a margin round it); the layers' tiles are these many metres.
struct GroundArea {
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  float width() const { return x1 - x0; }
  float length() const { return z1 - z0; }
};
GroundArea GroundOf(const city::MapData& map);
inline constexpr float kGrassTile = 8.0f;
inline constexpr float kPatchGrassTile = 11.0f;

MeshBatches BuildRoadSurfaces(const city::MapData& map);

}  // namespace content::maps

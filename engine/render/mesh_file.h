#pragma once
// The mesh file of the asset tree ("<path>.mesh", JSON), written by the content generator
// and read by the renderer:
//
//   {"format": "kerbside-mesh", "version": 1,
//    "positions": [x, y, z, ...],          required, 3 numbers a vertex
//    "normals":   [x, y, z, ...],          optional (computed when absent)
//    "uvs":       [u, v, ...],             optional
//    "colors":    [r, g, b, a, ...],       optional, 0..1
//    "submeshes": [[i0, i1, i2, ...], ...] required, one index list per material slot,
//                                          triangles wound clockwise seen from the front}
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/json.h"
#include "engine/render/mesh.h"

namespace engine {

// Null with every problem in why ("positions: ..."); the caller adds the file name.
std::shared_ptr<Mesh> MeshFromJson(const Json& j, std::string& why);
Json MeshToJson(const Mesh& mesh);
// The text of a mesh file; null with every problem in why ("not valid JSON", "positions: ...").
std::shared_ptr<Mesh> MeshFromText(std::string_view text, std::string& why);

// Reads a mesh file from disk. Null with the reason in why (file named).
std::shared_ptr<Mesh> ReadMeshFile(const std::string& file, std::string& why);
bool WriteMeshFile(const Mesh& mesh, const std::string& file, std::string& why);

}  // namespace engine

#pragma once
// The twenty buses, each as three templates: "Vehicles/busN" (driven), "VehiclesGarage/busN"
// (the garage's display copy) and "VehiclesMultiplayer/busN" (a remote player's replica),
// with their meshes and materials. Output is a pure function of the seed.
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_writer.h"

namespace content {

void WriteBuses(ContentWriter& out, std::uint64_t seed);
// Every template path written above.
std::vector<std::string> BusPaths();

namespace buses {
std::string DrivenPath(int bus);
std::string GaragePath(int bus);
std::string RemotePath(int bus);
}  // namespace buses

}  // namespace content

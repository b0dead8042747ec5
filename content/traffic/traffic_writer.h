#pragma once
// The city's traffic cars: the eleven templates "Traffic/traffic0" .. "Traffic/traffic10"
// with their meshes, materials and textures, and the templates list of the "Traffic" pool
// they are taken from. Output is the same for every run.
#include <string>
#include <vector>

#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content {

void WriteTraffic(ContentWriter& out);
// Every template path written above.
std::vector<std::string> TrafficPaths();
// The textures written above.
std::vector<std::string> TrafficTextures();
// The "templates" of the "Traffic" SpawnPool: one entry per car, a few made in advance.
engine::Json TrafficPoolTemplates();
// The scene object of the "Traffic" pool with those templates, for any scene with traffic.
engine::Json TrafficPoolObject();

}  // namespace content

#include "content/content_check.h"

#include "content/buses/buses_writer.h"
#include "content/maps/map_picture.h"
#include "content/maps/maps.h"
#include "content/media/sound_catalog.h"
#include "content/media/texture_catalog.h"
#include "content/pieces/pieces_writer.h"
#include "content/police/police_writer.h"
#include "content/posters/posters.h"
#include "content/scenes.h"
#include "content/stops/stops_writer.h"
#include "content/traffic/traffic_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"

namespace content {

std::vector<std::string> CheckTree(const std::string& root) {
  std::vector<std::string> problems;
  engine::Engine engine;
  auto& db = engine.AddModule<engine::AssetDatabase>(root);
  engine::LogCapture log;
  for (const char* name : kSceneNames) {
    const std::string path = std::string("Scenes/") + name;
    if (!db.Load<engine::ObjectTemplate>(path)) problems.push_back(path + ": missing or invalid");
  }
  // Templates, text and materials of every piece, map, route, free ride and multiplayer map,
  // bus, traffic car and police and escort car.
  for (const std::vector<std::string>& paths :
       {PiecePaths(), StopPaths(), MapPaths(), BusPaths(), TrafficPaths(), PoliceCarPaths()})
    for (const std::string& path : paths)
      if (!db.Load(path)) problems.push_back(path + ": missing or invalid");
  for (const auto& sound : media::kSounds)
    if (!db.Load<engine::AudioClip>(sound.path))
      problems.push_back(std::string(sound.path) + ": missing or invalid");
  for (const auto& texture : media::kTextures)
    if (!db.Load<engine::Texture>(texture.path))
      problems.push_back(std::string(texture.path) + ": missing or invalid");
  for (const std::string& path : TrafficTextures())
    if (!db.Load<engine::Texture>(path)) problems.push_back(path + ": missing or invalid");
  // The main menu's picture of every career map, at the size its carousel lays out.
  for (const std::string& path : maps::MapPicturePaths()) {
    const auto picture = db.Load<engine::Texture>(path);
    if (!picture) {
      problems.push_back(path + ": missing or invalid");
    } else if (picture->width() != maps::kMapPictureWidth ||
               picture->height() != maps::kMapPictureHeight) {
      problems.push_back(path + ": " + std::to_string(picture->width()) + " x " +
                         std::to_string(picture->height()) + " pixels, expected " +
                         std::to_string(maps::kMapPictureWidth) + " x " +
                         std::to_string(maps::kMapPictureHeight));
    }
  }
  // The house adverts' posters, each at the size of its place on screen.
  for (const posters::PosterFile& poster : posters::PosterFiles()) {
    const auto picture = db.Load<engine::Texture>(poster.path);
    if (!picture)
      problems.push_back(poster.path + ": missing or invalid");
    else if (picture->width() != poster.size.width || picture->height() != poster.size.height)
      problems.push_back(poster.path + ": " + std::to_string(picture->width()) + " x " +
                         std::to_string(picture->height()) + " pixels, expected " +
                         std::to_string(poster.size.width) + " x " +
                         std::to_string(poster.size.height));
  }
  for (const std::string& line : log.lines())
    if (line.rfind("[error]", 0) == 0) problems.push_back(line.substr(8));
  return problems;
}

}  // namespace content

#pragma once
// The materials of the city maps: road surfaces, ground, water, railway and the small
// fittings (light poles and lamps, barriers, the train).
#include <string>
#include <vector>

#include "content/content_writer.h"

namespace content::maps {

// Indexed by MapData::asphalt_texture / grass_texture.
inline constexpr const char* kAsphaltMaterials[2] = {"Materials/Maps/asphalt0",
                                                     "Materials/Maps/asphalt1"};
inline constexpr const char* kAsphaltTextures[2] = {"Textures/asphalt", "Textures/asphalt2"};
inline constexpr const char* kGrassMaterials[2] = {"Materials/Maps/grass0",
                                                   "Materials/Maps/grass1"};
inline constexpr const char* kGrassTextures[2] = {"Textures/grass", "Textures/grass2"};

inline constexpr const char* kPavement = "Materials/Maps/pavement";
inline constexpr const char* kKerb = "Materials/Maps/kerb";
inline constexpr const char* kMarkings = "Materials/Maps/markings";
inline constexpr const char* kWater = "Materials/Maps/water";
inline constexpr const char* kBallast = "Materials/Maps/ballast";
inline constexpr const char* kRail = "Materials/Maps/rail";
inline constexpr const char* kPole = "Materials/Maps/pole";
inline constexpr const char* kLampRed = "Materials/Maps/lamp_red";
inline constexpr const char* kLampYellow = "Materials/Maps/lamp_yellow";
inline constexpr const char* kLampGreen = "Materials/Maps/lamp_green";
// The same lamps switched off: dark glass of their colour, no glow.
inline constexpr const char* kLampRedOff = "Materials/Maps/lamp_red_off";
inline constexpr const char* kLampYellowOff = "Materials/Maps/lamp_yellow_off";
inline constexpr const char* kLampGreenOff = "Materials/Maps/lamp_green_off";
inline constexpr const char* kBarrier = "Materials/Maps/barrier";
inline constexpr const char* kBarrierWhite = "Materials/Maps/barrier_white";
// The train: the locomotive's and the carriages' paint, the yellow nose, glass, roofs and
// the dark running gear.
inline constexpr const char* kTrain = "Materials/Maps/train";
inline constexpr const char* kTrainCarriage = "Materials/Maps/train_carriage";
inline constexpr const char* kTrainNose = "Materials/Maps/train_nose";
inline constexpr const char* kTrainWindow = "Materials/Maps/train_window";
inline constexpr const char* kTrainRoof = "Materials/Maps/train_roof";
inline constexpr const char* kTrainUnder = "Materials/Maps/train_under";

// Clamps a texture choice of the layout data to the two textures there are.
inline int TextureIndex(int choice) {
  return choice == 1 ? 1 : 0;
}

void WriteMapMaterials(ContentWriter& out);
std::vector<std::string> MapMaterialPaths();

}  // namespace content::maps

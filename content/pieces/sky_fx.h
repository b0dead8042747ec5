#pragma once
// The sky materials of the weather presets and the weather-effect templates.
#include "content/pieces/piece_parts.h"

namespace content::pieces {

inline constexpr const char* kSkyPaths[] = {"Skyboxes/sky_day/sky_day", "Skyboxes/sky_fog/sky_fog",
                                            "Skyboxes/sky_night/sky_night"};
inline constexpr const char* kEffectPaths[] = {"FX_Rain", "FX_Snow", "Int_Rain"};
// The plane of FX_Rain that makes the road round the bus reflect.
inline constexpr const char* kWetRoadMesh = "Meshes/fx/wet_road";

void WriteSkies(BuildContext& ctx);
void WriteWeatherEffects(BuildContext& ctx);
// Writes a template after checking it against the reflection tables (errors go to out).
void WriteChecked(ContentWriter& out, const std::string& path, const engine::Json& data);

}  // namespace content::pieces

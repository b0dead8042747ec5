#pragma once
// The main menu's screens, each a root of the canvas, named as the menu controller refers to
// them ("Panel_Main", "Panel_ChooseBus", ...).
#include <vector>

#include "content/maps/maps.h"
#include "content/scenes/scene_json.h"

namespace content::scenes::menu {

// The statistics bar over every screen: XP, kilometres, hours and level.
Json Header();
// The main screen: the three ways to drive, the small buttons of the left and the right.
Json MainPanel();
Json LeftPanel();
Json RightPanel();
Json StatsPanel();
Json AboutPanel();
Json SettingsPanel();
Json RatePanel();
Json BeforeExitPanel();
Json MultiplayerPanel();
Json MultiplayerMapPanel();
Json PromotionPanel();
// The driving options, shown over the menu outside the numbered screens.
Json OptionsPanel();

// The garage's controls and the bus's figures.
Json GaragePanel();
// The career maps as a carousel, each with its picture and route list.
Json MapChooserPanel(const std::vector<MapSummary>& maps);
// The free ride's weather, time of day and six maps.
Json FreeRidePanel();

// A career map's short name ("OLD TOWN").
const char* MapTitle(int map);
// The picture of a map, "UI/Maps/map<N>".
std::string MapPicture(int map);

}  // namespace content::scenes::menu

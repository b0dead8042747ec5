#pragma once
// The main menu's look and its building blocks: the dark translucent panels with one amber
// accent, big buttons that carry one menu command each, and the numbered menu screens that
// grow and fade in.
#include <string>

#include "content/scenes/scene_json.h"

namespace content::scenes::menu {

// Scene paths the controls refer to.
inline constexpr const char* kMenu = "MainMenu";
inline constexpr const char* kCanvas = "Canvas";
inline const std::string kOptionsPath = std::string(kCanvas) + "/Panel_Options";
inline const std::string kMapChooserPath = std::string(kCanvas) + "/Panel_MapChooser";

const Json& Accent();      // amber
const Json& Ink();         // near-black text on amber
const Json& Dim();         // secondary text
const Json& Good();        // done, unlocked
const Json& PanelColor();  // the translucent panel

// A box of w × h whose middle lies (cx, cy) from the anchor point (so it scales about its
// middle when its screen grows and shrinks).
Place At(const std::string& anchorX, const std::string& anchorY, float cx, float cy, float w,
         float h);

// A numbered menu screen: an object with a UiPanel (background optional) and CustomPanel.
Json Screen(const std::string& name, const Place& p, bool background);
// A screen over the whole canvas (dark behind it when `background`), with its back button at
// the top left.
Json FullScreen(const std::string& name, bool background);
// A plain panel box with the menus' background.
Json Box(const std::string& name, const Place& p);

enum class Look { Primary, Secondary, Quiet };
// A button with a caption, running the MainMenu_Buttons command `flag`; `extra` adds fields
// to the command component (references to the options or the map chooser).
Json CommandButton(const std::string& name, const Place& p, const std::string& caption,
                   float fontSize, const std::string& flag, Look look = Look::Secondary,
                   const Json& extra = Json::object());
// A button with a caption and nothing on it yet: the caller adds its component.
Json PlainButton(const std::string& name, const Place& p, const std::string& caption,
                 float fontSize, Look look = Look::Secondary);
// The MainMenu_Buttons component for a flag.
Json Command(const std::string& flag, const Json& extra = Json::object());

Json Colored(Json labelObject, const Json& color);
Json Text(const std::string& name, const Place& p, const std::string& text, float size,
          bool bold = false, const std::string& alignment = "MiddleCenter");
// Wrapped body text.
Json Body(const std::string& name, const Place& p, const std::string& text, float size = 24);

}  // namespace content::scenes::menu

#pragma once
// The main menu's multiplayer screens (panels 8 and 9) as they work a room: host one (then
// choose its map), look for rooms on the local network and join one of them, or join the room
// at an address typed in. It says on the screens how the room stands, and leaves a room it made
// when the player goes back out of the multiplayer screens. The drive itself starts when the
// room hands over its map (MainMenu).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"

namespace game {

class MainMenu;

class RoomMenu : public engine::Component {
 public:
  static constexpr int kFoundRows = 3;

  // Scene data.
  engine::Ref<MainMenu> mainMenu;
  engine::Ref<engine::UiLabel> status;      // panel 8's line of news
  engine::Ref<engine::UiLabel> map_status;  // panel 9's
  engine::Ref<engine::UiTextField> address;
  // One button per room found (its caption a child label named "caption"), hidden until used.
  std::vector<engine::Ref<engine::Object>> found_rooms;
  // The port a room hosted here takes (0: any free one).
  std::int32_t port = 47860;

  // The buttons' commands.
  void HostRoom();
  void FindRooms();
  void JoinTyped();
  void JoinFound(int index);

  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("mainMenu", &RoomMenu::mainMenu);
    f.Field("status", &RoomMenu::status);
    f.Field("map_status", &RoomMenu::map_status);
    f.Field("address", &RoomMenu::address);
    f.Field("found_rooms", &RoomMenu::found_rooms);
    f.Field("port", &RoomMenu::port);
  }

 private:
  void Join(const std::string& host, int port);
  void Say(const std::string& text);
  void ShowFound();

  bool made_ = false;     // this screen made the room the run is in
  bool finding_ = false;  // a search of the local network is under way
  std::string news_;      // what went wrong last, shown until something else happens
};

}  // namespace game

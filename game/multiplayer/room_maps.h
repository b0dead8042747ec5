#pragma once
// The maps a multiplayer room can drive: those with multiplayer content
// ("Multiplayer_Maps/mp_mapN"), in the order of the room's map buttons.
#include <algorithm>
#include <array>
#include <string>

namespace game {

inline constexpr std::array<int, 6> kRoomMaps = {2, 1, 0, 6, 9, 7};

inline bool HasRoomContent(int map) {
  return std::find(kRoomMaps.begin(), kRoomMaps.end(), map) != kRoomMaps.end();
}

// "0, 1, 2, 6, 7 and 9".
inline std::string RoomMapList() {
  std::array<int, 6> sorted = kRoomMaps;
  std::sort(sorted.begin(), sorted.end());
  std::string s;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) s += i + 1 == sorted.size() ? " and " : ", ";
    s += std::to_string(sorted[i]);
  }
  return s;
}

}  // namespace game

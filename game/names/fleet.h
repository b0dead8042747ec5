#pragma once
// How many career maps and buses the game has: the content generator writes that many, and
// whatever checks a map or bus number from outside (the command line) accepts that many.
namespace game::fleet {

inline constexpr int kMapCount = 13;  // career maps 0..12
inline constexpr int kBusCount = 20;  // buses 0..19

}  // namespace game::fleet

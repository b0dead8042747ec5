#pragma once
// The physics and render layers of the world, one table for the game and the content
// generator. The bus counts a collision with anything off kGround as a crash, and the
// gameplay camera culls kTrees and kTallFurniture at its far scenery distance (170 m) and
// kStreetFurniture at its near one (80 m); the other layers are drawn to the far clip.
// The engine keeps layer 2 for objects that ray casts without a mask leave out.
namespace game::layers {

// The ground, road surfaces, kerbs and every trigger zone: driven over and through freely.
inline constexpr int kGround = 0;
// Surfaces that render a reflection of the scene (the wet road's plane): no reflection shows
// them, so that none is rendered inside another.
inline constexpr int kReflecting = 4;
// Every object of the player's bus; its rear-view camera and headlight pool leave it out.
inline constexpr int kPlayerBus = 8;
// The replicas of other players' buses in a multiplayer drive.
inline constexpr int kRemoteBus = 9;
// Trees and hedges.
inline constexpr int kTrees = 10;
// Small street furniture: benches, bins, bollards, planters, bike racks, signs, fences.
inline constexpr int kStreetFurniture = 11;
// Tall or bulky street pieces seen from afar: street lamps, bus shelters and their signs,
// kiosks, stalls, containers, billboards.
inline constexpr int kTallFurniture = 12;
// Buildings and landmarks; they stand to the far clip so that no skyline drops out.
inline constexpr int kBuildings = 13;
// AI traffic cars.
inline constexpr int kTraffic = 14;
// The trains of the level crossings. A crossing sets this layer to meet only the ground
// layer (its zones), the buses and other trains.
inline constexpr int kTrains = 15;

}  // namespace game::layers

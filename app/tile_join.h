#pragma once
// Joins the tiles of a tiled capture (screenshot_C_R.png, column 0 at the left, row 0 at the
// bottom) into one picture.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset.h"

namespace app {

// The picture of the N x N tiles in folder, all of one size; N is the grid the files span
// unless scale is given. Null, with the reason in why, when a tile is missing, unreadable or
// of another size.
std::shared_ptr<engine::Texture> JoinTiles(const std::string& folder, std::optional<int> scale,
                                           std::string& why);

}  // namespace app

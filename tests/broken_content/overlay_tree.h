#pragma once
// A copy of the asset tree with one file deleted or replaced. Every other entry is a symbolic
// link into the real tree, so that a copy costs a few dozen links, not the tree's bytes.
#include <filesystem>
#include <optional>
#include <string>

namespace kbtest {

// Builds the copy at dir (which must not exist yet): the file rel (a path inside real) is left
// out when contents is empty, else written with contents.
void MakeOverlayTree(const std::filesystem::path& real, const std::filesystem::path& dir,
                     const std::filesystem::path& rel, const std::optional<std::string>& contents);

}  // namespace kbtest

#include "tests/broken_content/overlay_tree.h"

#include <fstream>
#include <stdexcept>

namespace kbtest {

namespace fs = std::filesystem;

namespace {

// Links every entry of from into to, except the one named skip.
void LinkAllBut(const fs::path& from, const fs::path& to, const fs::path& skip) {
  for (const fs::directory_entry& e : fs::directory_iterator(from))
    if (e.path().filename() != skip) fs::create_symlink(e.path(), to / e.path().filename());
}

}  // namespace

void MakeOverlayTree(const fs::path& real, const fs::path& dir, const fs::path& rel,
                     const std::optional<std::string>& contents) {
  fs::create_directories(dir);
  fs::path from = real, to = dir;
  // Down the file's folders: each is a real folder of links, but for the next folder down.
  for (const fs::path& part : rel.parent_path()) {
    LinkAllBut(from, to, part);
    from /= part;
    to /= part;
    fs::create_directory(to);
  }
  LinkAllBut(from, to, rel.filename());
  if (!contents) return;
  std::ofstream out(to / rel.filename(), std::ios::binary | std::ios::trunc);
  out << *contents;
  if (!out) throw std::runtime_error("cannot write " + (to / rel.filename()).string());
}

}  // namespace kbtest

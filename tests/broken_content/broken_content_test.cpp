// Broken content never crashes the game. A short headless demo drive of the tutorial (the
// smallest map) lists the files it reads from the asset tree; then, for each of those files,
// the same drive runs over a copy of the tree with that file deleted, cut to half its bytes,
// and (for JSON) replaced by valid JSON of the wrong shape. Each run must end by itself with a
// documented status, and its log must name the broken file. The table is split into shards so
// that CTest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/broken_content/child_run.h"
#include "tests/broken_content/overlay_tree.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShards = 32;
constexpr double kTimeoutSeconds = 120;
const std::string kReadMark = "asset read: ";

const std::string kGame = std::string(KB_BIN_DIR) + "/kerbside";
const fs::path kTree = KB_ASSET_DIR;

// The drive: the demo driver on the tutorial route for three seconds of game time. It moves
// off, so the bus, its sounds, the route path, the stops and the traffic are all in play.
std::vector<std::string> DriveArgs(const fs::path& tree, const fs::path& data,
                                   const std::string& logLevel) {
  return {"--headless", "--demo",      "--map",       "0",     "--route",  "0",
          "--seed",     "1",           "--seconds",   "3",     "--assets", tree.string(),
          "--data-dir", data.string(), "--log-level", logLevel};
}

// 0: the run's time was up with the route still going; 2: content a drive needs is missing
// (said before the drive starts); 3: the demo did not get to its end (the --seconds limit, or
// a drive that could not start).
bool DocumentedStatus(const kbtest::ChildRun& run) {
  return run.started && !run.timedOut && run.signal == 0 &&
         (run.exitCode == 0 || run.exitCode == 2 || run.exitCode == 3);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// What the run reported as wrong: its warnings, errors and the program's own messages.
std::vector<std::string> Complaints(const std::string& output) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(output))
    if (line.find("[warning]") != std::string::npos || line.find("[error]") != std::string::npos ||
        line.starts_with("kerbside:"))
      out.push_back(line);
  return out;
}

// Signs of a fault the exit status alone may not show.
std::optional<std::string> FaultIn(const std::string& output) {
  for (const char* sign : {"terminate called", "AddressSanitizer",
                           "runtime error:", "LeakSanitizer", "Assertion", "Segmentation fault"})
    if (output.find(sign) != std::string::npos) return std::string(sign);
  return std::nullopt;
}

// The scene the run ended in, from the debug log's scene changes; "" when none was loaded.
std::string LastScene(const std::string& output) {
  static const std::string kMark = "[debug] scene: ";
  std::string scene;
  for (const std::string& line : Lines(output))
    if (const size_t at = line.find(kMark); at != std::string::npos)
      scene = line.substr(at + kMark.size());
  return scene;
}

// The file named by its path in the tree or by its resource path (the path without extension).
bool Names(const std::vector<std::string>& complaints, const fs::path& rel) {
  const std::string file = rel.generic_string();
  const std::string resource = fs::path(rel).replace_extension().generic_string();
  return std::any_of(complaints.begin(), complaints.end(), [&](const std::string& line) {
    return line.find(file) != std::string::npos || line.find(resource) != std::string::npos;
  });
}

std::string Tail(const std::string& output, size_t n) {
  const std::vector<std::string> lines = Lines(output);
  std::string out;
  for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
    out += "    " + lines[i] + "\n";
  return out;
}

// Every file of the tree that the drive reads, as paths inside the tree, sorted.
std::vector<fs::path> FilesTheDriveReads() {
  kbtest::TempDir dir;
  const kbtest::ChildRun run = kbtest::RunChild(kGame, DriveArgs(kTree, dir / "data", "debug"),
                                                dir / "out.txt", kTimeoutSeconds);
  EXPECT_TRUE(DocumentedStatus(run)) << "the drive over the whole tree: " << run.Describe();
  // Over the whole tree nothing is wrong, so that any complaint below is the broken file's.
  for (const std::string& line : Lines(run.output))
    EXPECT_EQ(line.find("[error]"), std::string::npos) << "the whole tree: " << line;
  const std::string root = kTree.lexically_normal().string() + "/";
  std::set<fs::path> files;
  for (const std::string& line : Lines(run.output)) {
    const size_t at = line.find(kReadMark);
    if (at == std::string::npos) continue;
    const std::string file = fs::path(line.substr(at + kReadMark.size())).lexically_normal();
    if (file.starts_with(root)) files.insert(file.substr(root.size()));
  }
  return {files.begin(), files.end()};
}

enum class Damage { Deleted, Halved, WrongShape };

const char* Name(Damage d) {
  switch (d) {
    case Damage::Deleted:
      return "deleted";
    case Damage::Halved:
      return "cut in half";
    case Damage::WrongShape:
      return "wrong shape";
  }
  return "?";
}

// Valid JSON whose top level is of the other kind; nothing when the file is not JSON.
std::optional<std::string> WrongShapeOf(const std::string& bytes) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  if (bytes[first] == '{') return std::string("[]");
  if (bytes[first] == '[') return std::string("{\"x\": 1}");
  return std::nullopt;
}

class BrokenContent : public ::testing::TestWithParam<int> {};

TEST_P(BrokenContent, EveryBrokenFileIsNamedAndTheRunEndsWell) {
  const std::vector<fs::path> files = FilesTheDriveReads();
  // The drive reads scenes, templates, materials, meshes, textures and sounds: hundreds.
  ASSERT_GT(files.size(), 100u) << "the drive's reads were not listed";
  for (size_t i = static_cast<size_t>(GetParam()); i < files.size(); i += kShards) {
    const fs::path& rel = files[i];
    const std::string bytes = kbtest::ReadAll(kTree / rel);
    for (const Damage damage : {Damage::Deleted, Damage::Halved, Damage::WrongShape}) {
      std::optional<std::string> contents;
      if (damage == Damage::Halved) contents = bytes.substr(0, bytes.size() / 2);
      if (damage == Damage::WrongShape) {
        contents = WrongShapeOf(bytes);
        if (!contents) continue;
      }
      kbtest::TempDir dir;
      kbtest::MakeOverlayTree(kTree, dir / "tree", rel, contents);
      const kbtest::ChildRun run = kbtest::RunChild(
          kGame, DriveArgs(dir / "tree", dir / "data", "debug"), dir / "out.txt", kTimeoutSeconds);
      const std::string what = rel.generic_string() + " " + Name(damage);
      EXPECT_TRUE(DocumentedStatus(run)) << what << ": " << run.Describe() << "\n"
                                         << Tail(run.output, 12);
      if (const auto fault = FaultIn(run.output))
        ADD_FAILURE() << what << ": \"" << *fault << "\" in the output\n" << Tail(run.output, 12);
      // Still driving, or back in the menu: never stuck in the scene in between.
      const std::string scene = LastScene(run.output);
      EXPECT_TRUE(scene == "Gameplay" || scene == "MainMenu" || run.exitCode == 2)
          << what << ": the run ended in scene \"" << scene << "\"\n"
          << Tail(run.output, 12);
      EXPECT_TRUE(Names(Complaints(run.output), rel))
          << what << ": the log does not name it (" << run.Describe() << ")\n"
          << Tail(run.output, 12);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, BrokenContent, ::testing::Range(0, kShards));

// Without these no drive can run: the gameplay scene, the map under the bus and the bus. A
// drive that lacks one goes back to the main menu and says why, rather than leaving the
// player before an empty scene or a bus in the void.
TEST(BrokenContentOfTheDrive, WithoutItsSceneMapOrBusTheDriveGoesBackToTheMenu) {
  for (const char* file : {"Scenes/Gameplay.json", "Maps/tutorial.json", "Vehicles/bus0.json"}) {
    const std::string bytes = kbtest::ReadAll(kTree / file);
    ASSERT_FALSE(bytes.empty()) << file;
    kbtest::TempDir dir;
    kbtest::MakeOverlayTree(kTree, dir / "tree", file, bytes.substr(0, bytes.size() / 2));
    const kbtest::ChildRun run = kbtest::RunChild(
        kGame, DriveArgs(dir / "tree", dir / "data", "debug"), dir / "out.txt", kTimeoutSeconds);
    EXPECT_TRUE(DocumentedStatus(run)) << file << ": " << run.Describe();
    EXPECT_EQ(LastScene(run.output), "MainMenu") << file << "\n" << Tail(run.output, 12);
    const std::vector<std::string> complaints = Complaints(run.output);
    EXPECT_TRUE(std::any_of(complaints.begin(), complaints.end(),
                            [](const std::string& line) {
                              return line.find("back to the main menu") != std::string::npos ||
                                     line.find("going to 'MainMenu' instead") != std::string::npos;
                            }))
        << file << "\n"
        << Tail(run.output, 12);
  }
}

}  // namespace

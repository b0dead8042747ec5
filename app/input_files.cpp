#include "app/input_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

void CannotWrite(const std::string& path) {
  std::fprintf(stderr, "kerbside: --record: %s cannot be written (%s)\n", path.c_str(),
               std::strerror(errno));
}

}  // namespace

std::optional<int> OpenInputFiles(const Options& o, int argc, char** argv, InputFiles& out) {
  namespace fs = std::filesystem;
  if (!o.replay.empty()) {
    std::vector<engine::RecordedEvent> events;
    std::string error;
    if (!engine::ReadRecording(o.replay, events, error)) {
      std::fprintf(stderr, "kerbside: --replay: %s\n", error.c_str());
      return 2;
    }
    out.replay = std::move(events);
  }
  if (!o.record.empty()) {
    std::error_code ec;
    if (!o.replay.empty() && fs::equivalent(o.record, o.replay, ec)) {
      std::fprintf(stderr, "kerbside: --record and --replay name the same file, %s\n",
                   o.record.c_str());
      return 2;
    }
    // Can it be written? Opened for appending, an existing file keeps what it holds.
    const bool existed = fs::exists(o.record, ec);
    if (fs::is_directory(o.record, ec)) {
      std::fprintf(stderr, "kerbside: --record: %s is a folder\n", o.record.c_str());
      return 2;
    }
    if (!std::ofstream(o.record, std::ios::app)) {
      CannotWrite(o.record);
      return 2;
    }
    if (!existed) fs::remove(o.record, ec);
    std::string command = "kerbside";
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    out.header = {"kerbside input recording: <game time>[+frame] down|up|move|cancel <control>",
                  "recorded by: " + command};
  }
  return std::nullopt;
}

std::unique_ptr<std::ostream> CreateRecordFile(const std::string& path) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*file) {
    CannotWrite(path);
    return nullptr;
  }
  return file;
}

}  // namespace app

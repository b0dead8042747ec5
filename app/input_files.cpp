#include "app/input_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace app {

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
    auto file = std::make_unique<std::ofstream>(o.record, std::ios::trunc);
    if (!*file) {
      std::fprintf(stderr, "kerbside: --record: %s cannot be written (%s)\n", o.record.c_str(),
                   std::strerror(errno));
      return 2;
    }
    out.record = std::move(file);
    std::string command = "kerbside";
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    out.header = {"kerbside input recording: <game time>[+frame] down|up|move|cancel <control>",
                  "recorded by: " + command};
  }
  return std::nullopt;
}

}  // namespace app

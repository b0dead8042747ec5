#pragma once
// The files of --replay and --record, read and opened before anything runs: a recording that
// cannot be read, or a record file that cannot be written, stops the program with exit code
// 2 and says why (for a bad line: "file:line: what is wrong").
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/input/input_recording.h"

namespace app {

struct InputFiles {
  std::optional<std::vector<engine::RecordedEvent>> replay;  // --replay's events
  std::unique_ptr<std::ostream> record;                      // --record's file, open
  std::vector<std::string> header;                           // the recording's first comments
};

// Returns the exit code when the program must stop (the reason has been printed).
std::optional<int> OpenInputFiles(const Options& o, int argc, char** argv, InputFiles& out);

}  // namespace app

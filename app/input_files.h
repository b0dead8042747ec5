#pragma once
// The files of --replay and --record, checked before anything runs: a recording that cannot
// be read, or a record file that cannot be written, stops the program with exit code 2 and
// says why (for a bad line: "file:line: what is wrong"). The record file is only emptied when
// the recorder starts, so a run stopped by a bad option leaves an earlier recording as it was.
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
  std::vector<std::string> header;                           // the recording's first comments
};

// Returns the exit code when the program must stop (the reason has been printed).
std::optional<int> OpenInputFiles(const Options& o, int argc, char** argv, InputFiles& out);

// Creates (or empties) the --record file; null, with the reason printed, when it cannot.
std::unique_ptr<std::ostream> CreateRecordFile(const std::string& path);

}  // namespace app

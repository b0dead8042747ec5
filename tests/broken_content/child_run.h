#pragma once
// Runs a program (no shell) with its standard output and error into one file, and waits for
// it at most a given time: a hang counts as a failure as much as a crash does.
#include <string>
#include <vector>

namespace kbtest {

struct ChildRun {
  bool started = false;
  bool timedOut = false;  // killed after the time allowed
  int exitCode = -1;      // when it exited
  int signal = 0;         // when a signal ended it
  std::string output;     // standard output and error, interleaved

  std::string Describe() const;  // "exit 3", "signal 11", "timed out"
};

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outputFile, double timeoutSeconds);

}  // namespace kbtest

// libFuzzer entry: a recorded-input file (one event a line) as the replay reads it; any text
// gives the events or one error with the line that is wrong. What is read is written back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_recording.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<engine::RecordedEvent> events;
  std::string error;
  if (engine::ParseRecording(fuzz::Text(data, size), "fuzz.rec", events, error))
    for (const engine::RecordedEvent& e : events) (void)engine::FormatRecordedEvent(e);
  return 0;
}

#pragma once
// What the fuzz targets share: the game's log switched off (a parser reports every problem,
// and printing millions of them would be all the run did), and a scratch file on a memory
// file system for the readers that only take a path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
  engine::Log::SetLevel(engine::LogLevel::Off);
}

// A folder of this process's own under /dev/shm (or /tmp when there is none), removed at exit.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string f = base + "/kb-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  static const bool removeAtExit = [] {
    return std::atexit([] {
             std::error_code ec;
             std::filesystem::remove_all(folder, ec);
           }) == 0;
  }();
  (void)removeAtExit;
  return folder;
}

// Writes the bytes to name in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace fuzz

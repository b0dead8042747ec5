#include "engine/core/log.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

constexpr const char* kPattern = "[%l] %v";

std::shared_ptr<spdlog::logger> Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = std::make_shared<spdlog::logger>("kerbside",
                                              std::make_shared<spdlog::sinks::stderr_sink_mt>());
    l->set_pattern(kPattern);
    l->set_level(spdlog::level::info);
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return logger;
}

void Write(spdlog::level::level_enum level, std::string_view line) {
  Logger()->log(level, spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace

namespace Log {
void Debug(std::string_view line) {
  Write(spdlog::level::debug, line);
}
void Info(std::string_view line) {
  Write(spdlog::level::info, line);
}
void Warning(std::string_view line) {
  Write(spdlog::level::warn, line);
}
void Error(std::string_view line) {
  Write(spdlog::level::err, line);
}

void SetLevel(LogLevel level) {
  static constexpr spdlog::level::level_enum kMap[] = {spdlog::level::debug, spdlog::level::info,
                                                       spdlog::level::warn, spdlog::level::err,
                                                       spdlog::level::off};
  Logger()->set_level(kMap[static_cast<int>(level)]);
}

bool ParseLevel(std::string_view name, LogLevel& out) {
  struct Entry {
    std::string_view name;
    LogLevel level;
  };
  static constexpr Entry kNames[] = {{"debug", LogLevel::Debug},
                                     {"info", LogLevel::Info},
                                     {"warning", LogLevel::Warning},
                                     {"error", LogLevel::Error},
                                     {"off", LogLevel::Off}};
  for (const Entry& e : kNames) {
    if (e.name == name) {
      out = e.level;
      return true;
    }
  }
  return false;
}

bool AddFile(const std::string& path) {
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    Logger()->sinks().push_back(sink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Error(std::string("log: cannot open log file '") + path + "': " + e.what());
    return false;
  }
}
}  // namespace Log

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<std::string> captured;
  mutable std::mutex read_mutex;

  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    std::string line(buf.data(), buf.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::lock_guard lock(read_mutex);
    captured.push_back(std::move(line));
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  sink_->set_pattern(kPattern);
  Logger()->sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
  auto& sinks = Logger()->sinks();
  std::erase(sinks, sink_);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(sink_->read_mutex);
  return sink_->captured;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(sink_->read_mutex);
  int n = 0;
  for (const auto& l : sink_->captured)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(sink_->read_mutex);
  sink_->captured.clear();
}

}  // namespace engine

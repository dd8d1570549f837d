#pragma once
// The game's log: information and error lines to stderr and to a file, with capture for tests.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    /// Writes an information line.
    static void Info(const std::string& text);
    /// Writes an error line.
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    /// Also appends every line to this file (empty path: none). Opens in append mode.
    static void SetFile(const std::string& path);
    /// Switches the copy to stderr on or off (on by default).
    static void SetEchoToStderr(bool on);
};

/// Collects every log line written while it lives; for tests. Lines still reach stderr and the file.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// Number of lines of `level` that contain `fragment`.
    int Count(LogLevel level, const std::string& fragment) const;
    /// Number of lines of any level that contain `fragment`.
    int Count(const std::string& fragment) const;
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    int ErrorCount() const;
    void Clear();

  private:
    friend class Log;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine

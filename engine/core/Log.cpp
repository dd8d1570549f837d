/*
 * Sends each line to stderr, an optional file and every live LogCapture, all through Write and
 * under one shared mutex. Captures add themselves to the shared list when constructed and leave it
 * when destroyed, and each guards its own lines with a second mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging also works while other static objects are being initialised.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    if (s.echo) std::fprintf(stderr, "%s%s\n", tag, text.c_str());
    if (s.file.is_open()) {
        s.file << tag << text << '\n';
        // Flushed per line so that the last lines survive a crash of the process.
        s.file.flush();
    }
    for (LogCapture* c : s.captures) {
        // Locks are taken in the order state, then capture; the capture's readers take only the
        // second, so they cannot deadlock with Write.
        std::lock_guard clock(c->mutex_);
        c->lines_.push_back({level, text});
    }
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the former file is closed first.
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetEchoToStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Write holds this same lock while it visits captures, so it cannot reach one that is being
    // destroyed.
    std::erase(s.captures, this);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::ErrorCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine

#pragma once
// Analytics on a desktop: every design event becomes one JSON line {"event": name, "time": unix
// seconds} appended to a file (the save folder's analytics.jsonl), so runs can be inspected.
#include <string>

#include "ads/AnalyticsSink.h"

class JsonlAnalyticsSink : public AnalyticsSink {
  public:
    explicit JsonlAnalyticsSink(std::string path) : path_(std::move(path)) {}

    void Initialize() override {}
    /// Appends the event's line; a file that cannot be written is reported once and the event lost.
    void DesignEvent(const std::string& eventName) override;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool reportedFailure_ = false;
};

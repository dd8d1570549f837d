/*
 * Appends each design event to a file as one line of JSON, reopening the file for every event.
 */
#include "ads/JsonlAnalyticsSink.h"

#include <ctime>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"

void JsonlAnalyticsSink::DesignEvent(const std::string& eventName) {
    engine::OrderedJson line;
    line["event"] = eventName;
    line["time"] = static_cast<long long>(std::time(nullptr));
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // A stream that failed to open skips the write and reaches the same failure check as a failed
    // write.
    if (out) out << engine::ToCompactText(line) << '\n';
    if (!out) {
        if (!reportedFailure_)
            engine::Log::Error("analytics: cannot append to '" + engine::Printable(path_) +
                               "'; events are not recorded");
        reportedFailure_ = true;
        return;
    }
}

#pragma once
// Outside text (paths, script lines, file contents) made safe to put into a message: control
// bytes and bytes that are not UTF-8 would garble a terminal or a log, so they are written as
// \xNN escapes. Valid UTF-8 (Chinese text included) passes unchanged.
#include <string>
#include <string_view>

namespace engine {

/// `text` with every control byte, DEL and byte outside a valid UTF-8 sequence as "\xNN";
/// longer than `maxBytes` it is cut there and ends in "...".
std::string Printable(std::string_view text, size_t maxBytes = 300);

}  // namespace engine

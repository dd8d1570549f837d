#pragma once
// The last way into a save file whose first page (the table of contents, where SQLite finds every
// table) is damaged: the save's table has one fixed shape, kv(key TEXT, value TEXT), so its rows
// are found by reading the file page by page, taking every cell of every table leaf page that is a
// record of two texts (following overflow chains for long values).
#include <map>
#include <string>

namespace engine {

/// The (key, value) rows found in the file image `bytes`. Page 1 itself is never read (it is the
/// damaged one); the page size comes from the header when it holds a sound one, else each size is
/// tried and the one that finds the most rows wins. When a key turns up more than once (a page
/// freed after an update can keep an older copy), the copy from the largest tree of linked table
/// pages wins, then the one on the later page.
std::map<std::string, std::string> ScanTableLeaves(const std::string& bytes);

}  // namespace engine

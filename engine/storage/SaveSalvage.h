#pragma once
// A save file that SQLite calls damaged (cut short, a broken header) still holds most records'
// text intact. This build's SQLite has no recovery API, so what a read still returns is taken:
// a scan of the table forwards and backwards (each stops at the first page it cannot read) and a
// look-up of each known key through the key's index; a file whose header is broken is read again
// from a copy with a sound header.
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class SaveFileState {
    Healthy,  ///< reads whole
    Damaged,  ///< SQLite calls it no database, or malformed
    Unknown,  ///< could not be checked (cannot be opened, busy): treated as before
};

/// Checks the save file at `path` (read only); `why` gets SQLite's words for a damaged file.
SaveFileState CheckSaveFile(const std::string& path, std::string* why);

/// Every (key, value) row of the save at `path` a read still returns; `knownKeys` are looked up
/// one by one as well.
std::map<std::string, std::string> SalvageRows(const std::string& path,
                                               const std::vector<std::string>& knownKeys);

}  // namespace engine

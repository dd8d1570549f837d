#pragma once
// The content check's look at the tables: every table the services load, read with the same row
// reader the game uses, and the pictures the rows name in their picture sets.
#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

/// Reads every table; a missing, truncated or wrong-typed table and a row naming a picture its
/// set lacks each add a line to `problems` (the table reader's own errors are logged and counted
/// by the caller).
void CheckTables(engine::AssetStore& assets, std::vector<std::string>& problems);

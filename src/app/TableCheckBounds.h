#pragma once
// The content check's bounds on table values: every column each table must hold in every row,
// the range each value may take (what counts as absurd), IDs unique, the items and drop tables a
// row names present, a drop table's weights summing within the int range. The bounds are listed
// in docs/reliability.md; each is far beyond what play needs, so only a slip trips one.
#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

/// Adds one line to `problems` for each value out of bounds, naming the file, the row (and its
/// ID) and the column.
void CheckTableBounds(engine::AssetStore& assets, std::vector<std::string>& problems);

/// Every row of the language table holds both languages, with the same placeholders in each, and
/// no key twice; one line per fault, naming the row and its key.
void CheckLanguageRows(engine::AssetStore& assets, std::vector<std::string>& problems);

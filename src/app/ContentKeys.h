#pragma once
// `tarnwick --list-keys`: every key the code reads from or writes to stored and content data, one
// line each and sorted: the component types and the fields their readers look up (templates, the
// level, window layouts), the window classes (each one's layout file), the table columns, the
// remote configuration's members and the saved records' members. A test compares the list with a
// kept copy, so a renamed member or class cannot quietly change a key that saves or content hold.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

std::vector<std::string> ContentKeys(const engine::ComponentRegistry& registry);

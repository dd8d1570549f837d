#pragma once
// Reading a stored record member by member: a member the record cannot read (a string where a
// number stands, null, an object where a flag stands...) falls back alone, and the rest is kept.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Json.h"
#include "save/SavedValueCheck.h"

/// Whether a record reads from `j` (a whole record, or a skeleton holding one member); puts the
/// reader's reason into `why` when it does not.
using RecordProbe = std::function<bool(const engine::Json& j, std::string* why)>;

/// What the text scan replaced by null, by member path: the text as it stood and why.
using TextRepairs = std::map<std::string, std::pair<std::string, std::string>>;

/// Makes the object `parsed` readable by `reads`: each member that cannot be read is removed (it
/// keeps the default of `fresh`, a new record's JSON); a list entry that cannot be read is
/// replaced by the new record's entry at that place, a default entry, or else dropped. One error
/// each, naming the member, its value and the outcome; members the text scan replaced are named
/// with the text that stood there.
void RepairRecordMembers(engine::Json& parsed, const engine::Json& fresh, const RecordProbe& reads,
                         const TextRepairs& textRepairs, SavedValueCheck& check);

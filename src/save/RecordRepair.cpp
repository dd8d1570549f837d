/*
 * Finds the unreadable parts of a parsed record by trial reads: a part is wrapped in a skeleton
 * and given to the probe, and a container that fails is opened so its children can be tried the
 * same way. Members and Entries recurse through Readable, sharing one path that grows and shrinks
 * with the depth. An unreadable object member is erased, while a list entry gets a substitute if
 * one reads. Report remembers which text-scan repairs it has named, so ReportTheRest has to come
 * last.
 */
#include "save/RecordRepair.h"

#include <set>
#include <vector>

#include "engine/core/Printable.h"

namespace {

// One step down into the record: `index` tells whether `at` (a list position) or `key` (a member
// name) applies.
struct Step {
    bool index = false;
    std::string key;
    size_t at = 0;
};
using Path = std::vector<Step>;

// Gives text such as "tasks[2].count". Report looks this text up in the text scan's repairs, so
// both sides must spell paths alike.
std::string PathText(const Path& path) {
    std::string text;
    for (const Step& s : path) {
        if (s.index)
            text += "[" + std::to_string(s.at) + "]";
        else
            text += (text.empty() ? "" : ".") + s.key;
    }
    return text;
}

/// `value` standing alone at `path`: lists hold just it, objects just the members on the way.
engine::Json Skeleton(const Path& path, const engine::Json& value) {
    // Built from the innermost step outwards: 7 at a[3].b becomes {"b":7}, then [{"b":7}], then
    // {"a":[{"b":7}]}. The position 3 is lost, as the entry stands alone in its list.
    engine::Json j = value;
    for (auto s = path.rbegin(); s != path.rend(); ++s) {
        engine::Json outer = s->index ? engine::Json::array() : engine::Json::object();
        if (s->index)
            outer.push_back(std::move(j));
        else
            outer[s->key] = std::move(j);
        j = std::move(outer);
    }
    return j;
}

/// The new record's value at `path`, or nullptr.
const engine::Json* FreshAt(const engine::Json& fresh, const Path& path) {
    // Stored data may be longer or shaped differently than a new record, so each step checks the
    // kind and the presence before going down.
    const engine::Json* j = &fresh;
    for (const Step& s : path) {
        if (s.index) {
            if (!j->is_array() || s.at >= j->size()) return nullptr;
            j = &(*j)[s.at];
        } else {
            if (!j->is_object()) return nullptr;
            auto it = j->find(s.key);
            if (it == j->end()) return nullptr;
            j = &*it;
        }
    }
    return j;
}

// Keeps references to its four arguments, so it must not outlive the call that supplies them.
class Repairer {
  public:
    Repairer(const engine::Json& fresh, const RecordProbe& reads, const TextRepairs& textRepairs,
             SavedValueCheck& check)
        : fresh_(fresh), reads_(reads), textRepairs_(textRepairs), check_(check) {}

    /// Repairs the members of an object at `path` (the record itself when empty).
    void Members(engine::Json& object, Path& path) {
        // Names are collected and erased after the loop, because erasing inside it would
        // invalidate the iterator.
        std::vector<std::string> unreadable;
        for (auto it = object.begin(); it != object.end(); ++it) {
            path.push_back({false, it.key(), 0});
            std::string why;
            if (!Readable(it.value(), path, why)) {
                Report(path, it.value(), why, "the member keeps its default");
                unreadable.push_back(it.key());
            }
            path.pop_back();
        }
        for (const std::string& key : unreadable) object.erase(key);
    }

    /// Reports what the text scan replaced and no repair had to name (a member no record reads).
    void ReportTheRest() {
        for (const auto& [member, stood] : textRepairs_)
            if (!named_.count(member)) check_.Report(member, stood.first, stood.second + "; ignored");
    }

  private:
    /// Whether `node` reads at `path`, after its own members or entries were repaired.
    bool Readable(engine::Json& node, Path& path, std::string& why) {
        // Tries the value as it stands first, so a readable part is left untouched and costs one
        // probe.
        if (reads_(Skeleton(path, node), &why)) return true;
        if (node.is_object() || node.is_array()) {
            const engine::Json empty = node.is_object() ? engine::Json::object() : engine::Json::array();
            std::string emptyWhy;
            // Only a container of the right kind is worth opening: else it is wrong as a whole.
            if (reads_(Skeleton(path, empty), &emptyWhy)) {
                if (node.is_object())
                    Members(node, path);
                else
                    Entries(node, path);
                // Probes again after the children were repaired; if this fails too, `why` holds
                // the reason that still remains.
                if (reads_(Skeleton(path, node), &why)) return true;
            }
        }
        return false;
    }

    void Entries(engine::Json& list, Path& path) {
        engine::Json kept = engine::Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            // The position is that of the stored list even after earlier entries were dropped, so
            // reports and the new record's lookup refer to the original place.
            path.push_back({true, "", i});
            engine::Json& entry = list[i];
            std::string why;
            if (Readable(entry, path, why)) {
                kept.push_back(std::move(entry));
            } else if (const engine::Json* stand = FreshAt(fresh_, path);
                       stand && reads_(Skeleton(path, *stand), nullptr)) {
                // This substitute comes before the empty entry because it carries the defaults
                // meant for this very position.
                Report(path, entry, why, "replaced by a new record's entry");
                kept.push_back(*stand);
            } else if (reads_(Skeleton(path, engine::Json::object()), nullptr)) {
                Report(path, entry, why, "replaced by an empty entry");
                kept.push_back(engine::Json::object());
            } else {
                // Later entries move up by one in the kept list, since nothing takes this place.
                Report(path, entry, why, "dropped");
            }
            path.pop_back();
        }
        list = std::move(kept);
    }

    void Report(const Path& path, const engine::Json& value, const std::string& why,
                const std::string& outcome) {
        const std::string member = PathText(path);
        auto stood = textRepairs_.find(member);
        // The text scan leaves null where it replaced something, so the report shows the text that
        // stood there instead of a bare null.
        if (stood != textRepairs_.end() && value.is_null()) {
            named_.insert(member);
            check_.Report(member, stood->second.first, stood->second.second + "; " + outcome);
            return;
        }
        // The replacing error handler keeps dump from throwing on invalid UTF-8. For a container,
        // the value shown is what is left after its children were repaired.
        check_.Report(
            member, engine::Printable(value.dump(-1, ' ', false, engine::Json::error_handler_t::replace), 80),
            "cannot be read (" + why + "); " + outcome);
    }

    const engine::Json& fresh_;
    const RecordProbe& reads_;
    const TextRepairs& textRepairs_;
    SavedValueCheck& check_;
    std::set<std::string> named_;
};

}  // namespace

void RepairRecordMembers(engine::Json& parsed, const engine::Json& fresh, const RecordProbe& reads,
                         const TextRepairs& textRepairs, SavedValueCheck& check) {
    Repairer repairer(fresh, reads, textRepairs, check);
    Path path;
    repairer.Members(parsed, path);
    repairer.ReportTheRest();
}

/*
 * Keeps values in a sorted map, so Keys comes out in order, and logs each Set; writes land at
 * once, even inside a batch.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

std::optional<std::string> MemoryStore::Get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    writes_.emplace_back(key, value);
    return true;
}

std::vector<std::string> MemoryStore::Keys(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& [k, v] : values_)
        if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
}

bool MemoryStore::CommitBatch() {
    // Only the commit that brings the depth to 0 counts: two nested batches add one.
    if (batchDepth_ > 0 && --batchDepth_ == 0) ++committedBatches_;
    return true;
}

}  // namespace engine

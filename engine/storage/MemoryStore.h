#pragma once
// A store that lives in memory only: for tests and for runs that must not touch the disk.
#include <map>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
  public:
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) override { return values_.count(key) > 0; }
    bool Delete(const std::string& key) override { return values_.erase(key) > 0; }
    std::vector<std::string> Keys(const std::string& prefix = "") override;
    void BeginBatch() override { ++batchDepth_; }
    bool CommitBatch() override;

    /// Every write in order, as (key, value); tests read the order of records written.
    const std::vector<std::pair<std::string, std::string>>& WriteLog() const { return writes_; }
    /// Number of outermost batches committed.
    int CommittedBatches() const { return committedBatches_; }
    void ClearWriteLog() { writes_.clear(); }

  private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> writes_;
    int batchDepth_ = 0;
    int committedBatches_ = 0;
};

}  // namespace engine

#pragma once
// A store that hands every call to the store it holds, which can be replaced between batches: a
// save that could not be written at start (a full disk) becomes the file on disk once it can be,
// while everything that reached the first store keeps its pointer to this one.
#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class SwappableStore : public KeyValueStore {
  public:
    explicit SwappableStore(std::unique_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}

    std::optional<std::string> Get(const std::string& key) override { return inner_->Get(key); }
    bool Set(const std::string& key, const std::string& value) override { return inner_->Set(key, value); }
    bool Has(const std::string& key) override { return inner_->Has(key); }
    bool Delete(const std::string& key) override { return inner_->Delete(key); }
    std::vector<std::string> Keys(const std::string& prefix = "") override { return inner_->Keys(prefix); }
    void BeginBatch() override {
        ++depth_;
        inner_->BeginBatch();
    }
    bool CommitBatch() override {
        if (depth_ > 0) --depth_;
        return inner_->CommitBatch();
    }

    KeyValueStore& Inner() { return *inner_; }
    /// Takes `next` in place of the store held; refused (false) inside a batch.
    bool Replace(std::unique_ptr<KeyValueStore> next) {
        if (depth_ > 0 || !next) return false;
        inner_ = std::move(next);
        return true;
    }

  private:
    std::unique_ptr<KeyValueStore> inner_;
    int depth_ = 0;
};

}  // namespace engine

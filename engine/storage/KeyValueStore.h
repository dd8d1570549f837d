#pragma once
// A store of string values by string key: the game's save. Writes inside a batch land together
// (one transaction), so a crash never leaves old and new records mixed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    /// The value under `key`, or nothing when absent (or unreadable: the error is logged).
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    /// Stores `value` under `key`; false (with a logged error) when the write failed.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Has(const std::string& key) = 0;
    virtual bool Delete(const std::string& key) = 0;
    /// Every key that starts with `prefix`, sorted.
    virtual std::vector<std::string> Keys(const std::string& prefix = "") = 0;
    /// Starts a batch; batches nest and only the outermost commit writes.
    virtual void BeginBatch() = 0;
    /// Ends a batch; the outermost one commits every write since its begin. False on failure.
    virtual bool CommitBatch() = 0;
};

/// Begins a batch for its lifetime.
class StoreBatch {
  public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
    ~StoreBatch() { store_.CommitBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

  private:
    KeyValueStore& store_;
};

}  // namespace engine

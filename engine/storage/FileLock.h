#pragma once
// An exclusive lock on a file for as long as the object lives: two copies of the game on one save
// folder tell each other apart by it. The system drops the lock when the process ends, however it
// ends, so a crash never leaves a save locked.
#include <memory>
#include <string>

namespace engine {

class FileLock {
  public:
    enum class Outcome {
        Acquired,       ///< this process holds the lock
        HeldElsewhere,  ///< another process holds it
        Unavailable,    ///< the lock file cannot be made (a read-only folder): nothing is known
    };
    /// Takes the lock on `path` (made when missing) without waiting. `lock` is set when acquired;
    /// `why` gets the reason when unavailable.
    static Outcome TryAcquire(const std::string& path, std::unique_ptr<FileLock>& lock, std::string* why);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine

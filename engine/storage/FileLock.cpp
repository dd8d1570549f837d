/*
 * Takes a non-blocking flock on an opened descriptor and hands that descriptor to a FileLock,
 * whose lifetime then bounds the lock.
 */
#include "engine/storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileLock::Outcome FileLock::TryAcquire(const std::string& path, std::unique_ptr<FileLock>& lock,
                                       std::string* why) {
    lock.reset();
    // O_CLOEXEC keeps an exec'd child from inheriting the descriptor and so holding the lock after
    // this object closes it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock.reset(new FileLock(fd));
        return Outcome::Acquired;
    }
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::HeldElsewhere;
    if (why) *why = std::strerror(error);
    return Outcome::Unavailable;
}

FileLock::~FileLock() {
    // Closing releases the flock; the file stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine

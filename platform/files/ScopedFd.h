#pragma once

#include <unistd.h>

namespace Vantrel::Platform::Files {

// A file descriptor closed when it goes out of scope; -1 holds nothing. One owner, one thread.
class ScopedFd {
  public:
    explicit ScopedFd(int fd) : fd(fd) {}
    ~ScopedFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    [[nodiscard]] int Get() const { return fd; }

  private:
    int fd;
};

} // namespace Vantrel::Platform::Files

#include "platform/process/AbortEvent.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Vantrel::Platform::Process {

AbortEvent::AbortEvent() : fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

AbortEvent::~AbortEvent() {
    ::close(fd);
}

void AbortEvent::Set() noexcept {
    // The counter only ever holds 0 or 1: a second Set while set adds nothing, since the value
    // is read back only by Reset, which drains it whole.
    if (IsSet()) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

void AbortEvent::Reset() noexcept {
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd, &value, sizeof value);
}

bool AbortEvent::IsSet() const noexcept {
    return Wait(0);
}

bool AbortEvent::Wait(int milliseconds) const noexcept {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, milliseconds);
        if (ready >= 0) {
            return ready > 0 && (entry.revents & POLLIN) != 0;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

} // namespace Vantrel::Platform::Process

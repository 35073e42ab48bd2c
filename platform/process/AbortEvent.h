#pragma once

#include <system_error>

// An event that one thread signals to stop work that another thread does: a manual-reset
// flag kept in an eventfd, so a waiting child watch can sleep on it with poll() and wake at
// once. Once set it stays set until Reset. Thread rule: Set, Reset and IsSet may be called
// from any thread at any time; the object itself must outlive every user.
namespace Vantrel::Platform::Process {

class AbortEvent {
  public:
    // Throws std::system_error when the kernel gives no eventfd.
    AbortEvent();
    ~AbortEvent();
    AbortEvent(const AbortEvent&) = delete;
    AbortEvent& operator=(const AbortEvent&) = delete;

    void Set() noexcept;
    void Reset() noexcept;
    // Tests the event without waiting.
    [[nodiscard]] bool IsSet() const noexcept;
    // Waits up to `milliseconds` (0: not at all) for the event; true when it is set.
    [[nodiscard]] bool Wait(int milliseconds) const noexcept;
    // The descriptor to poll for POLLIN; readable exactly while the event is set.
    [[nodiscard]] int Fd() const noexcept { return fd; }

  private:
    int fd;
};

} // namespace Vantrel::Platform::Process

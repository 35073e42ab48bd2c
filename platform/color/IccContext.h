#pragma once

namespace Vantrel::Platform::Color {

// One private context of the colour-management library, so that two documents (or two
// threads) never share its state, with the library's error reports routed to the process log
// instead of stderr. Owns the context; one thread. Throws std::runtime_error when the library
// cannot make a context (out of memory).
class IccContext {
  public:
    IccContext();
    ~IccContext();
    IccContext(const IccContext&) = delete;
    IccContext& operator=(const IccContext&) = delete;

    // The library's context handle, for the other files of this layer only.
    [[nodiscard]] void* Handle() const { return handle; }

  private:
    void* handle;
};

} // namespace Vantrel::Platform::Color

#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

// Where a long conversion step shows its progress: the progress dialog in the program, nothing
// in a headless run (NullProgressSink). Borrowed by the step for its length. One thread; no
// operation throws.
class IProgressSink {
  public:
    IProgressSink() = default;
    virtual ~IProgressSink() = default;
    IProgressSink(const IProgressSink&) = delete;
    IProgressSink& operator=(const IProgressSink&) = delete;

    virtual void SetRange(std::int32_t low, std::int32_t high) = 0;
    virtual void SetPosition(std::int32_t position) = 0;
    // The text drawn on the bar.
    virtual void SetText(std::u16string_view text) = 0;
    virtual void Show() = 0;
};

// Shows nothing: for batch, command-line and test runs.
class NullProgressSink final : public IProgressSink {
  public:
    void SetRange(std::int32_t /*low*/, std::int32_t /*high*/) override {}
    void SetPosition(std::int32_t /*position*/) override {}
    void SetText(std::u16string_view /*text*/) override {}
    void Show() override {}
};

} // namespace Vantrel::QST

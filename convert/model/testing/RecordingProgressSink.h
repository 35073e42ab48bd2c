/*
 * Keeps what code under test reports as progress, so a test can check it afterwards: positions
 * build up in call order, while range and text hold only the latest values.
 */
#pragma once

#include "convert/model/IProgressSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::Testing {

// A progress sink for tests: remembers every call.
class RecordingProgressSink final : public QST::IProgressSink {
  public:
    void SetRange(std::int32_t low, std::int32_t high) override {
        rangeLow = low;
        rangeHigh = high;
    }
    void SetPosition(std::int32_t position) override { positions.push_back(position); }
    // Copied, since the viewed characters may be gone after the call.
    void SetText(std::u16string_view value) override { text = value; }
    void Show() override { shown = true; }

    std::int32_t rangeLow = 0;
    std::int32_t rangeHigh = 0;
    std::vector<std::int32_t> positions;
    std::u16string text;
    bool shown = false;
};

} // namespace Vantrel::Testing

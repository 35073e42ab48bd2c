#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Vantrel::QST {
class C_OcrPageReader;
}

namespace Vantrel::Probe {

// Reads `--ocr MODE` (1 image documents, 2 every page, 3 none; "image", "all" and "off" too)
// at args[index], stepping over its value; false for any other argument. Throws UsageError for
// a bad mode or a second switch.
[[nodiscard]] bool
ReadOcrOption(std::span<const std::string> args, std::size_t& index, std::optional<int>& mode);

// OCR for one converting run of the probe, as the program has it: the reader installed as the
// OCR hook and the switch's mode made the conversion option of documents opened from now on.
// Both are put back when it goes. One thread.
class ProbeOcr {
  public:
    ProbeOcr(std::optional<int> mode, bool (*cancelled)());
    ~ProbeOcr();
    ProbeOcr(const ProbeOcr&) = delete;
    ProbeOcr& operator=(const ProbeOcr&) = delete;

  private:
    std::unique_ptr<QST::C_OcrPageReader> reader;
    int previousMode;
};

} // namespace Vantrel::Probe

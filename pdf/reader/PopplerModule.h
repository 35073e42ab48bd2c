#pragma once

#include "common/Log.h"
#include "pdf/reader/DecodeStatus.h"
#include "pdf/reader/PopplerBridge.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The table of the module that holds the decoders borrowed from poppler
// (PopplerDecoders.cpp), so that poppler and its libraries are mapped only by a run that meets
// one of those filters. Each decoder is the one of PopplerBridge.h by the same name.
namespace Vantrel::QST {

struct S_PopplerModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_poppler_module.so";

    using LogFunction = void (*)(Common::LogLevel, std::string_view) noexcept;
    // Where poppler's diagnostics go: the program's process log.
    void (*connectLog)(LogFunction log) noexcept;

    DecodeStatus (*decodeLzw)(std::span<const std::uint8_t> input,
                              int earlyChange,
                              std::vector<std::uint8_t>& output,
                              std::size_t capBytes);
    DecodeStatus (*decodeAscii85)(std::span<const std::uint8_t> input,
                                  std::vector<std::uint8_t>& output,
                                  std::size_t capBytes);
    DecodeStatus (*decodeCcittFax)(std::span<const std::uint8_t> input,
                                   const S_PDF_CcittParams& params,
                                   std::vector<std::uint8_t>& output,
                                   std::size_t capBytes);
    DecodeStatus (*decodeDct)(std::span<const std::uint8_t> input,
                              std::optional<int> colorTransform,
                              std::vector<std::uint8_t>& output,
                              std::size_t capBytes);
    // Called only for data within the JBIG2 work bounds.
    DecodeStatus (*decodeJbig2)(std::span<const std::uint8_t> input,
                                std::span<const std::uint8_t> globals,
                                std::vector<std::uint8_t>& output,
                                std::size_t capBytes);
    DecodeStatus (*decodeJpx)(std::span<const std::uint8_t> input,
                              const S_PDF_JpxParams& params,
                              std::vector<std::uint8_t>& output,
                              std::size_t capBytes);
};

} // namespace Vantrel::QST

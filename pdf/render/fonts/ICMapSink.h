#pragma once

#include "pdf/render/fonts/CMapCodeRange.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Vantrel::QST::CMaps {

// What the CMap reader finds in CMap resource text, handed over section entry by section entry.
// A sink returns false when it will take no more entries (its bound is reached); reading then
// stops. Implemented by the CMap classes.
class ICMapSink {
  public:
    virtual ~ICMapSink() = default;

    [[nodiscard]] virtual bool AddCodespace(const S_CodeRange& range) = 0;
    // bfchar and bfrange: one destination, or the array of destinations of a bfrange.
    [[nodiscard]] virtual bool AddBfRange(const S_CodeRange& range,
                                          std::span<const std::vector<std::uint8_t>> destinations,
                                          bool isArray) = 0;
    // cidchar and cidrange (notdef false), notdefrange (notdef true).
    [[nodiscard]] virtual bool
    AddCidRange(const S_CodeRange& range, std::uint32_t firstCid, bool notdef) = 0;
    virtual void SetSystemInfo(std::string_view registry, std::string_view ordering) = 0;
    // The WMode entry: 0 horizontal, 1 vertical writing.
    virtual void SetWritingMode(int mode) = 0;
    // usecmap after a name; false when the named map cannot be had.
    [[nodiscard]] virtual bool UseCMap(std::string_view name) = 0;

  protected:
    ICMapSink() = default;
    ICMapSink(const ICMapSink&) = default;
    ICMapSink& operator=(const ICMapSink&) = default;
};

} // namespace Vantrel::QST::CMaps

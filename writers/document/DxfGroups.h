#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// DXF text is a list of groups, each a line with the group code (right-aligned in three
// columns, as AutoCAD writes it) and a line with the value. Numbers are formatted without the
// global locale, so a decimal comma never reaches the file. Pure functions over the output;
// one thread; throw only std::bad_alloc.

// A value written as given; the caller keeps line breaks out of it.
void AppendDxfGroup(std::string& out, std::int32_t code, std::string_view value);
void AppendDxfInt(std::string& out, std::int32_t code, std::int64_t value);
// A real with a fixed number of decimals (3 unless asked otherwise).
void AppendDxfReal(std::string& out, std::int32_t code, double value, int decimals = 3);
// A handle, in upper-case hexadecimal as every DXF reader expects.
void AppendDxfHandle(std::string& out, std::int32_t code, std::uint32_t handle);

[[nodiscard]] std::string DxfHex(std::uint32_t value);

// The handles of one run: every entity takes the next one. The frame of each file uses fixed
// handles below kDxfFirstEntityHandle; entities number on across the pages of a run.
inline constexpr std::uint32_t kDxfFirstEntityHandle = 0x100;

class C_DxfHandles {
  public:
    [[nodiscard]] std::uint32_t Take() { return next++; }
    // The first handle not yet used: the file's $HANDSEED.
    [[nodiscard]] std::uint32_t Next() const { return next; }

  private:
    std::uint32_t next = kDxfFirstEntityHandle;
};

} // namespace Vantrel::QST

#pragma once

#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/C_PDF_OperandStrings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::QST {

struct S_PDF_XObject;

// One parsed content-stream operator: its opcode (category times 100 plus the index in the
// category, see PdfOpcodeTable) and the operands the drawing reads, by operand index 0 to 5.
// Numbers not given stay -1.0 (numbersSet tells which were given); names are kept without the
// solidus, byte strings as bytes (stringFlags marks them), held compactly (C_PDF_OperandStrings);
// complex operands (the array of TJ, the property list of BDC) as a copy; an inline image as its
// own record. Owns all of it. One thread.
struct S_PDF_Operator {
    static constexpr std::size_t kOperands = 6;

    S_PDF_Operator();
    explicit S_PDF_Operator(std::int32_t opcode);
    ~S_PDF_Operator();
    S_PDF_Operator(S_PDF_Operator&&) noexcept;
    S_PDF_Operator& operator=(S_PDF_Operator&&) noexcept;

    void SetNumber(std::size_t index, double value);
    [[nodiscard]] bool HasNumber(std::size_t index) const { return (numbersSet >> index) & 1U; }

    std::int32_t opcode = 0;
    std::unique_ptr<S_PDF_XObject> inlineImage; // "BI" only
    std::array<double, kOperands> numbers{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    std::uint8_t numbersSet = 0; // bit i: numbers[i] was given
    std::array<std::uint8_t, kOperands> stringFlags{};
    C_PDF_OperandStrings strings;
    std::unique_ptr<S_PDF_Object> object;
};

} // namespace Vantrel::QST

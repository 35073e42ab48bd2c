/*
 * Defines the special members of an operator where S_PDF_XObject is complete, as destroying the
 * owned inline image requires, and stores numeric operands.
 */
#include "pdf/render/S_PDF_Operator.h"

#include "pdf/render/S_PDF_XObject.h"

namespace Vantrel::QST {

S_PDF_Operator::S_PDF_Operator() = default;
S_PDF_Operator::S_PDF_Operator(std::int32_t opcode) : opcode(opcode) {}
S_PDF_Operator::~S_PDF_Operator() = default;
S_PDF_Operator::S_PDF_Operator(S_PDF_Operator&&) noexcept = default;
S_PDF_Operator& S_PDF_Operator::operator=(S_PDF_Operator&&) noexcept = default;

void S_PDF_Operator::SetNumber(std::size_t index, double value) {
    // An index of 6 or more is dropped, which keeps the write inside the array and the bit inside
    // numbersSet.
    if (index >= kOperands) {
        return;
    }
    numbers[index] = value;
    // The bit tells a given -1.0 from the default -1.0.
    numbersSet = static_cast<std::uint8_t>(numbersSet | (1U << index));
}

} // namespace Vantrel::QST

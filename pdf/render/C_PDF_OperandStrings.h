#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The name and string operands of one content-stream operator, by operand index 0 to kOperands - 1.
// Nearly every operator keeps one such operand or none, so that one is held in place and the
// table of all of them is made only for an operator that keeps two or more. An operand never
// set reads as the empty string. One thread.
class C_PDF_OperandStrings {
  public:
    static constexpr std::size_t kOperands = 6;

    [[nodiscard]] const std::string& operator[](std::size_t index) const {
        static const std::string kNone;
        if (more) {
            return index < kOperands ? (*more)[index] : kNone;
        }
        return index == at ? single : kNone;
    }

    // Keeps `text` as operand `index`; an index past the operands is ignored.
    void Set(std::size_t index, std::string_view text) {
        if (index >= kOperands) {
            return;
        }
        if (!more && (at == kNobody || at == index)) {
            single.assign(text);
            at = static_cast<std::uint8_t>(index);
            return;
        }
        if (!more) {
            more = std::make_unique<std::array<std::string, kOperands>>();
            (*more)[at] = std::move(single);
            single.clear();
            at = kNobody;
        }
        (*more)[index].assign(text);
    }

  private:
    static constexpr std::uint8_t kNobody = 0xFF;

    std::string single;        // operand `at` while `more` is null
    std::uint8_t at = kNobody; // the operand `single` holds
    std::unique_ptr<std::array<std::string, kOperands>> more;
};

} // namespace Vantrel::QST

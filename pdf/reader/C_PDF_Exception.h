#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vantrel::QST {

// The reader's one exception type. The code says what the caller can do about it; the text is
// meant for a person; offset and object number point into the file when they are known (-1
// otherwise). Thrown by value, caught by const reference.
class C_PDF_Exception : public std::runtime_error {
  public:
    static constexpr std::int32_t kObjectNotFound = 1;
    static constexpr std::int32_t kDamagedDocument = 2;
    static constexpr std::int32_t kPasswordNotGiven = 3; // prompt cancelled or not allowed
    static constexpr std::int32_t kUnsupportedEncryption = 4;
    static constexpr std::int32_t kConversionNotAllowed = 5;

    C_PDF_Exception(std::int32_t code,
                    const std::string& message,
                    std::int64_t offsetBytes = -1,
                    std::int32_t objectNumber = -1)
        : std::runtime_error(message), code(code), offsetBytes(offsetBytes),
          objectNumber(objectNumber) {}

    [[nodiscard]] std::int32_t Code() const noexcept { return code; }
    [[nodiscard]] std::int64_t OffsetBytes() const noexcept { return offsetBytes; }
    [[nodiscard]] std::int32_t ObjectNumber() const noexcept { return objectNumber; }

  private:
    std::int32_t code;
    std::int64_t offsetBytes;
    std::int32_t objectNumber;
};

} // namespace Vantrel::QST

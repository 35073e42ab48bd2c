/*
 * Gives back oversized buffer memory by swapping in a smaller vector, because clear alone leaves a
 * vector's capacity as it was.
 */
#include "pdf/reader/C_PDF_DecodeBuffers.h"

namespace Vantrel::QST {

namespace {

void TrimOne(std::vector<std::uint8_t>& buffer, std::size_t keepBytes) {
    buffer.clear();
    if (buffer.capacity() > keepBytes) {
        std::vector<std::uint8_t> smaller;
        smaller.reserve(keepBytes);
        buffer.swap(smaller);
    }
}

} // namespace

void C_PDF_DecodeBuffers::Trim() {
    TrimOne(primary, kRetainedBytes);
    TrimOne(secondary, kRetainedBytes);
}

} // namespace Vantrel::QST

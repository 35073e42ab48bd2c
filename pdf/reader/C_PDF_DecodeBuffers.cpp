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

void C_PDF_DecodeBuffers::Release() {
    std::vector<std::uint8_t>().swap(primary);
    std::vector<std::uint8_t>().swap(secondary);
}

C_PDF_DecodeBuffers& ProcessDecodeBuffers() {
    // One of the few process-wide objects the reader has always had; see the thread rule.
    static C_PDF_DecodeBuffers buffers;
    return buffers;
}

} // namespace Vantrel::QST

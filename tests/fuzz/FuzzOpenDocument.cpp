// Opens a document from memory and resolves every object, decoding every stream: the path
// every untrusted PDF takes through the reader.
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Enough objects to reach the interesting ones of a small input; keeps each run short.
constexpr std::size_t kMaxObjectsWalked = 4000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    S_PDF_Limits limits;
    limits.maxDecodedBytesPerStream = std::int64_t{64} << 20; // the fuzzer's memory limit
    S_PDF_PasswordOptions passwords;
    passwords.unattendedConversion = true;
    try {
        auto reader = C_PDF_Reader::OpenMemory(std::vector<std::uint8_t>(data, data + size),
                                               passwords, limits);
        std::size_t walked = 0;
        for (const S_PDF_XRefEntry& entry : reader->XRef().SortedEntries()) {
            if (++walked > kMaxObjectsWalked) {
                break;
            }
            auto object = reader->Resolver().FetchObject(entry.objectNumber, entry.generation);
            if (object->Is(PdfType::Stream)) {
                (void)reader->Resolver().DecodeStream(*object);
            }
        }
        reader->CheckConversionAllowed();
    } catch (const C_PDF_Exception&) {
        // A clean refusal is a correct answer for hostile input.
    }
    return 0;
}

#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>

namespace Vantrel::Probe {

// Resolves every object and decodes every stream; prints "objects: N", "streams: N",
// "failed: N" (streams that did not decode), "bytes: N" (decoded bytes) and "warnings: N".
int RunWalkVerb(std::span<const std::string> args) {
    const ReaderArgs parsed = ParseReaderArgs(args, 1);
    auto reader = OpenReader(parsed.positional[0], parsed.password);
    std::size_t objects = 0;
    std::size_t streams = 0;
    std::size_t failed = 0;
    std::uint64_t bytes = 0;
    for (const QST::S_PDF_XRefEntry& entry : reader->XRef().SortedEntries()) {
        const auto object = reader->Resolver().FetchObject(entry.objectNumber, entry.generation);
        ++objects;
        if (!object->Is(QST::PdfType::Stream)) {
            continue;
        }
        ++streams;
        const auto decoded = reader->Resolver().DecodeStream(*object);
        if (decoded) {
            bytes += decoded->size();
        } else {
            ++failed;
        }
    }
    std::cout << "objects: " << objects << '\n'
              << "streams: " << streams << '\n'
              << "failed: " << failed << '\n'
              << "bytes: " << bytes << '\n'
              << "warnings: " << reader->Warnings().Texts().size() << '\n';
    return kExitOk;
}

} // namespace Vantrel::Probe

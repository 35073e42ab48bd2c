/*
 * Looks up one PDF object by number and generation and copies its decoded stream data to stdout.
 * Each check throws before the first byte is written, so a failure never leaves partial data
 * there.
 */
#include "pdf/reader/C_PDF_Exception.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>
#include <stdexcept>

namespace Vantrel::Probe {

// Writes the decoded data of stream NUM GEN to stdout, unchanged bytes.
int RunStreamVerb(std::span<const std::string> args) {
    const ReaderArgs parsed = ParseReaderArgs(args, 3);
    // Both numbers are parsed before the file is opened, so a malformed one fails first.
    const std::int32_t number = ParseObjectNumber(parsed.positional[1]);
    const std::int32_t generation = ParseObjectNumber(parsed.positional[2]);
    auto reader = OpenReader(parsed.positional[0], parsed.password);
    const auto object = reader->Resolver().FetchObject(number, generation);
    if (!object->Is(QST::PdfType::Stream)) {
        throw std::runtime_error("object " + parsed.positional[1] + " " + parsed.positional[2] +
                                 " is not a stream");
    }
    const auto decoded = reader->Resolver().DecodeStream(*object);
    if (!decoded) {
        throw std::runtime_error("the stream cannot be decoded");
    }
    // Written by length, since the data may hold zero bytes.
    std::cout.write(reinterpret_cast<const char*>(decoded->data()),
                    static_cast<std::streamsize>(decoded->size()));
    std::cout.flush();
    return kExitOk;
}

} // namespace Vantrel::Probe

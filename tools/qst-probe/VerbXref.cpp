/*
 * Opens a PDF through the reader and reports how its cross-reference data was stored and whether
 * it had to be rebuilt.
 */
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>

namespace Vantrel::Probe {

// Three lines: "entries: N", "kind: classic|stream", "rebuilt: yes|no".
int RunXrefVerb(std::span<const std::string> args) {
    const ReaderArgs parsed = ParseReaderArgs(args, 1);
    auto reader = OpenReader(parsed.positional[0], parsed.password);
    // A reference into the reader, which must stay alive until the output is done.
    const QST::C_PDF_XRef& xref = reader->XRef();
    std::cout << "entries: " << xref.EntryCount() << '\n'
              << "kind: " << (xref.UsesStreams() ? "stream" : "classic") << '\n'
              << "rebuilt: " << (xref.Rebuilt() ? "yes" : "no") << '\n';
    return kExitOk;
}

} // namespace Vantrel::Probe

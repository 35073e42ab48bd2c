// qst-probe pdfedit: edits through the PDF editing layer, for its benchmark and tests.
//   pdfedit merge A.pdf B.pdf OUT.pdf        (B's pages appended to A's)
//   pdfedit rotate IN.pdf OUT.pdf [DEGREES]  (every page turned by DEGREES, 90 by default)
//   pdfedit encrypt IN.pdf OUT.pdf USER OWNER [40|128]  (RC4, everything allowed)
// Nothing is printed on success; a failed call ends with "error: <operation>: <message>".
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <stdexcept>

namespace Vantrel::Probe {

namespace {

using Platform::PdfEdit::PdfEditLibrary;

// The library reports failure as 0, and its last error text is read at once, before another call
// is made. The exception carries the operation in front, as in "load: ...".
void Check(const PdfEditLibrary& library, int result, std::string_view operation) {
    if (result == 0) {
        throw std::runtime_error(std::string(operation) + ": " + library.LastError());
    }
}

// Accepts a leading minus but no other extra characters: "-90" is valid, while "90x", an empty
// text or a value too large for int is a usage error.
int ParseInt(const std::string& text, std::string_view what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(what) + " must be a whole number: " + text);
    }
    return value;
}

int Merge(std::span<const std::string> args) {
    if (args.size() != 3) {
        throw UsageError("merge takes A.pdf B.pdf OUT.pdf");
    }
    PdfEditLibrary library;
    Check(library, library.LoadFromFile(args[0]), "load");
    // Each load is followed by a query for the selected document, since the number is needed later
    // to tell the two files apart.
    const int target = library.SelectedDocument();
    Check(library, library.LoadFromFile(args[1]), "load");
    const int source = library.SelectedDocument();
    // The second load has moved the selection to B. A must be selected again, because the merge
    // names only its source and the save names no document at all.
    Check(library, library.SelectDocument(target), "select");
    Check(library, library.MergeDocument(source), "merge");
    Check(library, library.SaveToFile(args[2]), "save");
    return kExitOk;
}

int Rotate(std::span<const std::string> args) {
    if (args.size() != 2 && args.size() != 3) {
        throw UsageError("rotate takes IN.pdf OUT.pdf [DEGREES]");
    }
    const int degrees = args.size() == 3 ? ParseInt(args[2], "DEGREES") : 90;
    PdfEditLibrary library;
    Check(library, library.LoadFromFile(args[0]), "load");
    const int pages = library.PageCount();
    for (int page = 1; page <= pages; ++page) {
        Check(library, library.SelectPage(page), "select page");
        // The rotation calls work on the selected page, so SelectPage, with pages counted from 1,
        // has to come first. The angle is added to the one the page already has: a page at 90
        // turned by 90 is set to 180.
        Check(library, library.SetPageRotation(library.PageRotation() + degrees), "rotate");
    }
    Check(library, library.SaveToFile(args[1]), "save");
    return kExitOk;
}

int Encrypt(std::span<const std::string> args) {
    if (args.size() != 4 && args.size() != 5) {
        throw UsageError("encrypt takes IN.pdf OUT.pdf USER OWNER [40|128]");
    }
    const int bits = args.size() == 5 ? ParseInt(args[4], "the key length") : 128;
    // Checked before the library is created, so a wrong key length is a usage error even if the
    // input file does not exist.
    if (bits != 40 && bits != 128) {
        throw UsageError("the key length is 40 or 128");
    }
    PdfEditLibrary library;
    Check(library, library.LoadFromFile(args[0]), "load");
    const int everything = PdfEditLibrary::PermissionValue(1, 1, 1, 1, 1, 1, 1, 1);
    // The owner password goes first here, although the command line takes USER before OWNER; hence
    // args[3] precedes args[2]. The strength argument is 1 for 128 bits and 0 for 40.
    Check(library,
          library.Encrypt(Platform::Utf8ToUtf16Replacing(args[3]),
                          Platform::Utf8ToUtf16Replacing(args[2]), bits == 128 ? 1 : 0, everything),
          "encrypt");
    Check(library, library.SaveToFile(args[1]), "save");
    return kExitOk;
}

} // namespace

int RunPdfEditVerb(std::span<const std::string> args) {
    if (args.empty()) {
        throw UsageError("pdfedit needs an operation: merge, rotate or encrypt");
    }
    // The operations see only their own arguments, so their args[0] is the first file. The check
    // for empty arguments must stay ahead of this, as subspan(1) needs at least one element.
    const auto rest = args.subspan(1);
    if (args[0] == "merge") {
        return Merge(rest);
    }
    if (args[0] == "rotate") {
        return Rotate(rest);
    }
    if (args[0] == "encrypt") {
        return Encrypt(rest);
    }
    throw UsageError("unknown pdfedit operation: " + args[0]);
}

} // namespace Vantrel::Probe

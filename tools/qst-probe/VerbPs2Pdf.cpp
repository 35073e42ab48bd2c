// qst-probe ps2pdf IN.ps OUT.pdf [--hbc FILE.hbc]: turns a PostScript job into a PDF through
// the creation library's PS2PDF (the HBC merge, Ghostscript and the finishing steps), with the
// creation options stored under the user's "Software\Vantrel\Quillstone\3.0\Options" (their
// defaults where nothing is stored). The library's warnings and errors go to stderr; a failure
// ends with "error: TEXT (code N, EEC 0x..., SEC 0x...)" and exit 3. OUT is never replaced.
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeCreation.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <vector>

namespace Vantrel::Probe {

int RunPs2PdfVerb(std::span<const std::string> args) {
    std::vector<std::string> files;
    std::string hbc;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--hbc" && i + 1 < args.size()) {
            hbc = args[++i];
        } else if (args[i].starts_with("--")) {
            throw UsageError("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        throw UsageError("ps2pdf needs IN.ps and OUT.pdf");
    }
    InstancePointer creator;
    OptionsPointer options;
    if (const KRD::CError error = StartWithStoredOptions(creator, options); error.code != 0) {
        return CreationFailed(error);
    }
    const std::u16string in = Platform::Utf8ToUtf16Replacing(files[0]);
    const std::u16string out = Platform::Utf8ToUtf16Replacing(files[1]);
    const std::u16string hbcText = Platform::Utf8ToUtf16Replacing(hbc);
    const KRD::CError result = creator->PS2PDF(
        in.c_str(), out.c_str(), hbc.empty() ? nullptr : hbcText.c_str(), options.get());
    ZV_KRD2_SetLogFunc(nullptr, 2);
    return result.code == 0 ? kExitOk : CreationFailed(result);
}

} // namespace Vantrel::Probe

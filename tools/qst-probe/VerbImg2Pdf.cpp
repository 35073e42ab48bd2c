// qst-probe img2pdf IMAGE OUT.pdf: an image file made into a one-page PDF by the creation
// library's CreateDirect (the image centred on a page of the stored options' size, scaled by
// their Scaling, then their watermarks, document information, viewer settings and security),
// without printing. The library's warnings and errors go to stderr; a failure ends with
// "error: TEXT (code N, EEC 0x..., SEC 0x...)" and exit 3 (code 1005 for an image that cannot
// be decoded here). OUT is never replaced.
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeCreation.h"
#include "tools/qst-probe/ProbeVerb.h"

namespace Vantrel::Probe {

int RunImg2PdfVerb(std::span<const std::string> args) {
    if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--")) {
        throw UsageError("img2pdf needs IMAGE and OUT.pdf");
    }
    InstancePointer creator;
    OptionsPointer options;
    if (const KRD::CError error = StartWithStoredOptions(creator, options); error.code != 0) {
        return CreationFailed(error);
    }
    const std::u16string image = Platform::Utf8ToUtf16Replacing(args[0]);
    const std::u16string out = Platform::Utf8ToUtf16Replacing(args[1]);
    const KRD::CError result = creator->CreateDirect(image.c_str(), out.c_str(), options.get());
    ZV_KRD2_SetLogFunc(nullptr, 2);
    return result.code == 0 ? kExitOk : CreationFailed(result);
}

} // namespace Vantrel::Probe

// qst-probe ps2pdf IN.ps OUT.pdf [--hbc FILE.hbc]: turns a PostScript job into a PDF through
// the creation library's PS2PDF (the HBC merge, Ghostscript and the finishing steps), with the
// creation options stored under the user's "Software\Vantrel\Quillstone\3.0\Options" (their
// defaults where nothing is stored). The library's warnings and errors go to stderr; a failure
// ends with "error: TEXT (code N, EEC 0x..., SEC 0x...)" and exit 3. OUT is never replaced.
#include "common/CWinRegKey.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace Vantrel::Probe {
namespace {

void PrintLogLine(const char16_t* line) {
    std::fprintf(stderr, "%s\n", Platform::Utf16ToUtf8(line).c_str());
}

struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};

struct InstanceDeleter {
    void operator()(KRD::IZAROdadazo* instance) const { (void)ZV_KRD2_DeleteInstance(instance); }
};

int Failed(const KRD::CError& error) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " (code %d, EEC 0x%08x, SEC 0x%08x)",
                  static_cast<int>(error.code), error.EEC, error.SEC);
    std::cerr << "error: " << Platform::Utf16ToUtf8(KRD::GetErrorText(error)) << numbers << "\n";
    return kExitFailed;
}

} // namespace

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
    ZV_KRD2_SetLogFunc(PrintLogLine, 1);
    if (KRD::CError error = ZV_KRD2_InitLibrary(nullptr, nullptr); error.code != 0) {
        return Failed(error);
    }
    KRD::IOptions* rawOptions = nullptr;
    if (KRD::CError error = ZV_KRD2_CreateOptionsInstance(&rawOptions); error.code != 0) {
        return Failed(error);
    }
    const std::unique_ptr<KRD::IOptions, OptionsDeleter> options(rawOptions);
    Common::CWinRegKey key;
    if (key.Open(Platform::HKEY_CURRENT_USER, std::u16string(TRN::kOptionsKeyPath),
                 Platform::KEY_READ)) {
        (void)options->Load(key.GetHandle()); // nothing stored keeps the defaults
    }
    KRD::IZAROdadazo* rawInstance = nullptr;
    if (KRD::CError error = ZV_KRD2_CreateInstance(&rawInstance); error.code != 0) {
        return Failed(error);
    }
    const std::unique_ptr<KRD::IZAROdadazo, InstanceDeleter> creator(rawInstance);
    const std::u16string in = Platform::Utf8ToUtf16Replacing(files[0]);
    const std::u16string out = Platform::Utf8ToUtf16Replacing(files[1]);
    const std::u16string hbcText = Platform::Utf8ToUtf16Replacing(hbc);
    const KRD::CError result = creator->PS2PDF(
        in.c_str(), out.c_str(), hbc.empty() ? nullptr : hbcText.c_str(), options.get());
    ZV_KRD2_SetLogFunc(nullptr, 2);
    return result.code == 0 ? kExitOk : Failed(result);
}

} // namespace Vantrel::Probe

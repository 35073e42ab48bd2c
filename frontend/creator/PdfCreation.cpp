/*
 * Turns a document or a captured PostScript file into a PDF through the creation library. Both
 * entry points run inside Guarded and take the same path: library initialised, options and
 * settings loaded, security settled, a target chosen when the caller gave none, then Create and
 * perhaps the viewer. One loaded options object goes through the wizard and the output-file choice
 * and at last into the library, so those steps must come before Create. A step that fails or is
 * cancelled ends the run with false.
 */
#include "frontend/creator/PdfCreation.h"

#include "common/CWinRegKey.h"
#include "common/ErrorBox.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/creator/CProgressListener.h"
#include "frontend/creator/OutputFileChoice.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "platform/office/ShowDocument.h"
#include "platform/text/Utf.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>

namespace Vantrel::TRN {
namespace {

// The library made these objects, so they go back to it instead of to delete. unique_ptr skips the
// deleter for a null pointer.
struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};
struct InstanceDeleter {
    void operator()(KRD::IZAROdadazo* instance) const { (void)ZV_KRD2_DeleteInstance(instance); }
};
using OptionsPtr = std::unique_ptr<KRD::IOptions, OptionsDeleter>;
using InstancePtr = std::unique_ptr<KRD::IZAROdadazo, InstanceDeleter>;

// Plain flag without a lock, which is enough only while one thread at a time uses the exports.
bool creatorInitialised = false;

// The two exports differ in their names, their cancel locations and a few steps.
struct S_ExportKind {
    std::u16string_view name;
    std::uint32_t cancelLocation;
    // Goes into the error that Guarded shows when memory runs out.
    std::uint32_t memoryLocation;
    std::uint32_t unknownLocation;
    std::u16string_view createFailed;
};
constexpr S_ExportKind kDoc2Pdf{u"Vantrel::TRN::DOC2PDF", 0x172060B, 0x1720601, 0x1720602,
                                u": failed to create PDF from document"};
constexpr S_ExportKind kPs2Pdf{u"Vantrel::TRN::PS2PDF", 0x172050B, 0x1720501, 0x1720502,
                               u": failed to create PDF from PS file"};

// The ending brings its own colon, so the context reads for example "Vantrel::TRN::PS2PDF: cannot
// set progress listener".
void Box(Common::NativeWindow parent,
         const S_ExportKind& kind,
         std::u16string_view ending,
         const CError& error) {
    std::u16string context(kind.name);
    context.append(ending);
    Common::ShowErrorBox(parent, context, error);
}

// The options object and the settings as the user stored them (defaults where nothing is).
struct S_LoadedOptions {
    OptionsPtr options;
    COptions settings;
};

// Empty only when the library cannot make the options object. The box has been shown by then, so
// callers just return false.
std::optional<S_LoadedOptions> LoadOptions(Common::NativeWindow parent, const S_ExportKind& kind) {
    KRD::IOptions* raw = nullptr;
    if (const KRD::CError error = ZV_KRD2_CreateOptionsInstance(&raw); error.code != kNoError) {
        Box(parent, kind, u": cannot create KRD2 Options object", KRD::ToTrnError(error));
        return std::nullopt;
    }
    // Ownership is taken before the registry is touched, so each way out from here on releases the
    // options object.
    S_LoadedOptions loaded{OptionsPtr(raw), COptions()};
    Common::CWinRegKey key;
    // A missing key leaves both objects as they were constructed. A failed load does not stop the
    // creation either, since both results are dropped.
    if (key.Open(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                 Platform::KEY_READ)) {
        (void)loaded.options->Load(key.GetHandle());
        (void)loaded.settings.LoadFromKey(key);
    }
    return loaded;
}

// Encryption on and the wizard run; false when the user did not finish it.
bool RunWizard(ICreatorUi& ui, Common::NativeWindow parent, KRD::IOptions& options) {
    (void)options.SetSecurePDF(1);
    // A failure of the wizard counts the same as a cancel, and no box is shown for it here.
    return ui.ShowWizard(options, parent).code == kNoError;
}

// The PDF exists by now, so a viewer that does not start leaves the export's result at true.
void OpenResult(const std::u16string& pdfFile) {
    const auto settings = Platform::Office::OfficeSettingsFromEnvironment();
    (void)Platform::Office::ShowDocument(settings, Platform::Utf16ToUtf8(pdfFile));
}

// A file that is PostScript already goes straight to the PDF step.
bool IsPostScriptFile(const std::u16string& source) {
    // A file that cannot be opened or holds fewer than two bytes gives false, so it takes the
    // document path and the library reports the trouble. "%!PS" gives true, "%PDF" false because
    // its second byte differs.
    std::ifstream in(std::filesystem::path(Platform::Utf16ToUtf8(source)), std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == '%' && head[1] == '!';
}

// Steps 7 to 11 of both exports: the creator made, the listener attached, the PDF created.
bool Create(ICreatorUi& ui,
            Common::NativeWindow parent,
            const S_ExportKind& kind,
            const S_LoadedOptions& loaded,
            const std::u16string& source,
            const std::u16string& pdfFile,
            const Platform::Process::AbortEvent* abortEvent,
            IProgressListener* listener) {
    KRD::IZAROdadazo* raw = nullptr;
    if (const KRD::CError error = ZV_KRD2_CreateInstance(&raw); error.code != kNoError) {
        Box(parent, kind, u": cannot create KRD2 object", KRD::ToTrnError(error));
        return false;
    }
    const InstancePtr creator(raw);
    // Declared after creator and so destroyed before it. The returns that follow a successful
    // registration therefore clear the listener first, or creator would be left with a pointer to
    // a dead object.
    CProgressListener progress(ui, parent, loaded.settings.GetShowPDFCreationInfo(), listener);
    if (const KRD::CError error = creator->SetProgressListener(&progress, nullptr);
        error.code != kNoError) {
        Box(parent, kind, u": cannot set progress listener", KRD::ToTrnError(error));
        return false;
    }
    // Compares addresses, not contents: callers must pass the constant itself, since a copy of
    // kDoc2Pdf would be treated as the PostScript export.
    const bool document = &kind == &kDoc2Pdf;
    if (document) {
        if (const KRD::CError error = creator->SetAbortEvent(abortEvent); error.code != kNoError) {
            Box(parent, kind, u": cannot set abort event", KRD::ToTrnError(error));
            (void)creator->SetProgressListener(nullptr, nullptr);
            return false;
        }
    }
    // A PostScript source given to the document export is converted by PS2PDF but keeps that
    // export's abort event and error texts. The result is held until the listener is detached.
    const KRD::CError result =
        document && !IsPostScriptFile(source)
            ? creator->Create(source.c_str(), pdfFile.c_str(), loaded.options.get())
            : creator->PS2PDF(source.c_str(), pdfFile.c_str(), nullptr, loaded.options.get());
    (void)creator->SetProgressListener(nullptr, nullptr);
    if (result.code == kNoError) {
        return true;
    }
    // The document export takes kAbortedByCaller as a cancel and returns false without a box.
    if (!document || result.code != kAbortedByCaller) {
        Box(parent, kind, kind.createFailed, KRD::ToTrnError(result));
    }
    return false;
}

// Keeps exceptions from reaching the caller: work's own answer is passed on, an exception becomes
// a box and false. Unwinding has already released the options and the creator when the box
// appears.
template <typename Work>
bool Guarded(Common::NativeWindow owner, const S_ExportKind& kind, Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        Box(owner, kind, u": not enough memory to complete operation",
            {kNotEnoughMemory, kind.memoryLocation, 0});
    } catch (...) {
        Box(owner, kind, u": unknown exception raised", {kUnknownError, kind.unknownLocation, 0});
    }
    return false;
}

} // namespace

CError InitializeCreator() {
    if (creatorInitialised) {
        return {};
    }
    const KRD::CError error = ZV_KRD2_InitLibrary(u"Vantrel Quillstone 3.0", nullptr);
    // A library that is already initialised is as good as one initialised here, so that code is
    // not an error.
    if (error.code != kNoError && error.code != kLibraryAlreadyInitialized) {
        Common::ShowErrorBox(
            nullptr, u"Vantrel::TRN::InitializeCreator: cannot initialize KRD2 library", error);
        return KRD::ToTrnError(error);
    }
    // Reached only on success, so after a failure the next export tries again.
    creatorInitialised = true;
    return {};
}

// The lambda works on the caller's strings directly, so a chosen target or the wizard's passwords
// can already be written when a later step returns false.
bool CreatePdfFromDocument(ICreatorUi& ui,
                           Common::NativeWindow parent,
                           const std::u16string& source,
                           std::u16string& pdfFile,
                           TAppType appType,
                           TCreateSecurePDF secure,
                           std::u16string& userPassword,
                           std::u16string& ownerPassword,
                           const Platform::Process::AbortEvent* abortEvent,
                           IProgressListener* listener) {
    return Guarded(parent, kDoc2Pdf, [&] {
        if (InitializeCreator().code != kNoError) {
            return false;
        }
        auto loaded = LoadOptions(parent, kDoc2Pdf);
        if (!loaded) {
            return false;
        }
        // With AlwaysSecurePDF off the value stays kSecureFollowSettings, which matches neither
        // branch below, and the loaded options keep their own security setting.
        if (secure == kSecureFollowSettings && loaded->settings.GetAlwaysSecurePDF()) {
            secure = kSecureAlways;
        }
        if (secure == kSecureAlways) {
            if (!RunWizard(ui, parent, *loaded->options)) {
                return false;
            }
            // The wizard works on the options object, so the passwords can be read back only after
            // it has finished.
            userPassword = loaded->options->GetOpenPassword();
            ownerPassword = loaded->options->GetPermissionsPassword();
        } else if (secure == kSecureNever) {
            (void)loaded->options->SetSecurePDF(0);
        }
        if (pdfFile.empty()) {
            // The proposed name is the source's file name without folder and last extension:
            // "report.final.docx" gives "report.final".
            const std::filesystem::path path(Platform::Utf16ToUtf8(source));
            const std::u16string name = Platform::Utf8ToUtf16Replacing(path.stem().string());
            if (GetPDFFilePath(ui, parent, name, pdfFile, *loaded->options, loaded->settings,
                               appType)
                    .code != kNoError) {
                return false;
            }
        }
        if (!Create(ui, parent, kDoc2Pdf, *loaded, source, pdfFile, abortEvent, listener)) {
            return false;
        }
        // pdfFile is opened as one document, so nothing is opened when GetOnePdfPerPage is not
        // zero. Other caller kinds get the file without a viewer.
        if (appType == kAppTypeFile && loaded->options->GetOnePdfPerPage() == 0 &&
            loaded->settings.GetOpenResultInViewer()) {
            OpenResult(pdfFile);
        }
        return true;
    });
}

// There is no security argument here, so only AlwaysSecurePDF starts the wizard. Passwords entered
// there stay in the options and are not handed back.
bool CreatePdfFromPostScript(ICreatorUi& ui,
                             Common::NativeWindow parent,
                             const std::u16string& psFile,
                             const std::u16string& documentName,
                             std::u16string& pdfFile,
                             TAppType appType,
                             IProgressListener* listener) {
    return Guarded(nullptr, kPs2Pdf, [&] {
        if (InitializeCreator().code != kNoError) {
            return false;
        }
        auto loaded = LoadOptions(parent, kPs2Pdf);
        if (!loaded) {
            return false;
        }
        if (loaded->settings.GetAlwaysSecurePDF() && !RunWizard(ui, parent, *loaded->options)) {
            return false;
        }
        // A target given by the caller skips the choice entirely, and documentName is then not
        // used.
        if (pdfFile.empty() && GetPDFFilePath(ui, parent, documentName, pdfFile, *loaded->options,
                                              loaded->settings, appType)
                                       .code != kNoError) {
            return false;
        }
        if (!Create(ui, parent, kPs2Pdf, *loaded, psFile, pdfFile, nullptr, listener)) {
            return false;
        }
        if (appType == kAppTypePrintJob) {
            // The path is stored only after a successful creation, so a failed or cancelled job
            // leaves the remembered one alone. A failed save does not change the result.
            loaded->settings.SetLastFilePath(pdfFile);
            (void)loaded->settings.Save();
            if (loaded->options->GetOnePdfPerPage() == 0 &&
                loaded->settings.GetOpenResultInViewer()) {
                OpenResult(pdfFile);
            }
        }
        return true;
    });
}

} // namespace Vantrel::TRN

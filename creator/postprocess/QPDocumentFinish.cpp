/*
 * Sets up the PDF library connection and applies document information, viewer settings and
 * encryption, each as a separate step under RunStep. The steps share the connection and its
 * selected document, and the last three save to the path they are given, except when there is
 * nothing to encrypt. Library results pass through Require, which throws on failure, so the first
 * failed call ends its step before the save.
 */
#include "creator/postprocess/QPDocumentFinish.h"

#include <algorithm>

namespace Vantrel::KRD {

namespace {

// These method bytes go into the location ids, so that a record shows which step failed: QPEncrypt
// at site 0x0B reports 0x146F0B.
constexpr std::uint8_t kInitMethod = 0x6C;
constexpr std::uint8_t kDocInfoMethod = 0x78;
constexpr std::uint8_t kDisplayMethod = 0x6E;
constexpr std::uint8_t kEncryptMethod = 0x6F;
constexpr char16_t kProductText[] = u"Vantrel Quillstone 3.0";

// Takes the condition that has to hold and throws when it does not, so it may be called only
// inside a RunStep body.
void Require(bool ok,
             TErrorCode code,
             std::uint8_t method,
             std::uint8_t site,
             std::string_view name,
             std::string_view text) {
    if (!ok) {
        throw StepFailure({code, StepLocation(method, site), 0},
                          std::string("CZAROdadazo::").append(name).append(": ").append(text));
    }
}

} // namespace

// Modes 1 and 2 give negative numbers, which cannot be confused with a percentage. Mode 0 passes
// the percentage through, so (0, 150) gives 150, while an unknown mode such as 7 ignores it and
// gives 100.
int OpenActionZoom(int zoomMode, int zoomPercent) {
    switch (zoomMode) {
    case 0:
        return zoomPercent;
    case 1:
        return -1;
    case 2:
        return -2;
    default:
        return 100;
    }
}

CError
QPInit(CQuickPDF& q, const std::filesystem::path& tempFolder, const PostProcessContext& context) {
    return RunStep(context, "QPInit", kInitMethod, [&] {
        Require(q.SetTempPath(tempFolder) != 0, TRN::kUnknownError, kInitMethod, 0x0E, "QPInit",
                "SetTempPath() failed");
        q.SetMeasurementUnit(1);
    });
}

CError QPSetDocInfo(CQuickPDF& q,
                    const std::filesystem::path& path,
                    const DocumentInfoOptions& options,
                    const PostProcessContext& context) {
    return RunStep(context, "QPSetDocInfo", kDocInfoMethod, [&] {
        // An empty product name falls back to the built-in text, which also fills the fifth entry
        // whatever the context says.
        const std::u16string product =
            context.productName.empty() ? std::u16string(kProductText) : context.productName;
        // The position decides the meaning: the index plus one is the number given to
        // SetInformation, so the order must not change. An empty title is sent as a single space;
        // the other option texts go as they are.
        const std::u16string entries[] = {
            options.author,  options.title.empty() ? u" " : options.title,
            options.subject, options.keywords,
            kProductText,    product};
        // The site follows from the entry number: entry 1 fails at 0x0B and entry 6 at 0x10, which
        // leaves 0x11 for the save.
        for (int entry = 1; entry <= 6; ++entry) {
            Require(q.SetInformation(entry, entries[entry - 1]) != 0,
                    TRN::kCannotSetDocumentInformation, kDocInfoMethod,
                    static_cast<std::uint8_t>(0x0A + entry), "QPSetDocInfo",
                    "CQuickPDF::SetInformation() failed");
        }
        Require(q.SaveToFile(path) != 0, TRN::kCannotSaveFile, kDocInfoMethod, 0x11, "QPSetDocInfo",
                "CQuickPDF::SaveToFile() failed");
    });
}

CError QPAddDisplayOptions(CQuickPDF& q,
                           const std::filesystem::path& path,
                           const DisplayOptions& options,
                           const PostProcessContext& context) {
    constexpr auto kName = "QPAddDisplayOptions";
    // Fills in this step's id and name. It throws only when `ok` is false, so the calls below read
    // as requirements.
    const auto fail = [](bool ok, TErrorCode code, std::uint8_t site, std::string_view text) {
        Require(ok, code, kDisplayMethod, site, kName, text);
    };
    return RunStep(context, kName, kDisplayMethod, [&] {
        fail(!path.empty(), TRN::kWrongParameter, 0x0A, "wrong parameter");
        // Listed in the order of the library's preference numbers 1 to 6, which the loop derives
        // from the index.
        const int flags[] = {options.hideToolbar, options.hideMenubar,  options.hideWindowUI,
                             options.fitWindow,   options.centerWindow, options.displayDocTitle};
        constexpr auto kPreferences = "CQuickPDF::SetViewerPreferences() failed";
        for (int preference = 1; preference <= 6; ++preference) {
            // A flag other than 1 is skipped and not written as off, so a preference already in
            // the document stays.
            if (flags[preference - 1] == 1) {
                fail(q.SetViewerPreferences(preference, 1) == 1, TRN::kCannotSetViewerSettings,
                     static_cast<std::uint8_t>(0x0A + preference), kPreferences);
            }
        }
        fail(q.SetPageMode(options.pageMode) != 0, TRN::kCannotSetViewerSettings, 0x11,
             "CQuickPDF::SetPageMode() failed");
        // The mode for leaving full screen is sent only with page mode 3.
        if (options.pageMode == 3) {
            fail(q.SetViewerPreferences(7, options.fullScreenExitMode) != 0,
                 TRN::kCannotSetViewerSettings, 0x12, kPreferences);
        }
        fail(q.SetPageLayout(options.pageLayout) != 0, TRN::kCannotSetViewerSettings, 0x13,
             "CQuickPDF::SetPageLayout() failed");
        // A start page beyond the end becomes the last page: 10 in a document of 4 pages opens at
        // 4.
        const int page = std::min(options.startPage, q.PageCount());
        const int zoom = OpenActionZoom(options.zoomMode, options.zoomPercent);
        fail(q.SetOpenActionDestination(page, zoom) == 1, TRN::kCannotSetViewerSettings, 0x14,
             "CQuickPDF::SetOpenActionDestination() failed");
        fail(q.SaveToFile(path) == 1, TRN::kCannotSaveFile, 0x15, "CQuickPDF::SaveToFile() failed");
    });
}

CError QPEncrypt(CQuickPDF& q,
                 const std::filesystem::path& path,
                 const EncryptOptions& options,
                 const PostProcessContext& context) {
    constexpr auto kName = "QPEncrypt";
    const auto fail = [](bool ok, TErrorCode code, std::uint8_t site, std::string_view text) {
        Require(ok, code, kEncryptMethod, site, kName, text);
    };
    return RunStep(context, kName, kEncryptMethod, [&] {
        // A document that is already encrypted is refused with the same code and site as an empty
        // path.
        fail(q.EncryptionState() == 0 && !path.empty(), TRN::kWrongParameter, 0x0A,
             "wrong parameter");
        // This comes before the skip below, so the mismatch is reported even when both passwords
        // are empty.
        fail(!(options.securePDF == 1 && options.encryption128 == 1 &&
               options.compatibilityLevel < 2),
             TRN::kInternalInconsistency, 0x0E, "PDF version and encryption key length mismatch");
        // Having nothing to encrypt counts as success, and the step returns without saving, so the
        // file at `path` is not written. One password is enough to go on.
        if (options.securePDF == 0 ||
            (options.permissionsPassword.empty() && options.openPassword.empty())) {
            // Calling an empty std::function throws, so the log is tested first.
            if (context.log) {
                context.log(PostProcessLogLevel::Information, "CZAROdadazo::QPEncrypt: skipped",
                            {});
            }
            return;
        }
        // At least one password is set by now, so equality means that both hold the same text.
        fail(options.permissionsPassword != options.openPassword, TRN::kCannotEncryptDocument, 0x0D,
             "user and master passwords for encryption are equal");
        // The last argument is the option reversed: lowResPrintingOnly of 1 passes 0, and any
        // other value passes 1.
        const int permissions = CQuickPDF::PermissionValue(
            options.allowPrinting, options.allowCopying, options.allowModifying,
            options.allowComments, options.allowFormFilling, options.allowAccessibility,
            options.allowAssembly, options.lowResPrintingOnly == 1 ? 0 : 1);
        // The permissions password goes first and the open password second; swapping them would
        // give each reader the other's rights.
        fail(q.Encrypt(options.permissionsPassword, options.openPassword,
                       options.encryption128 == 1 ? 1 : 0, permissions) != 0,
             TRN::kCannotEncryptDocument, 0x0B, "CQuickPDF::Encrypt() failed");
        fail(q.SaveToFile(path) != 0, TRN::kCannotSaveFile, 0x0C, "CQuickPDF::SaveToFile() failed");
    });
}

} // namespace Vantrel::KRD

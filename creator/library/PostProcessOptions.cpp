/*
 * Copies the creation options into the plain structures that the post-processing steps take, and
 * runs the last three steps on a finished file. The builders read through IOptions getters and
 * check nothing themselves. Watermarks differ from the rest: the options show one watermark at a
 * time, so each must be selected before it is read. Errors travel as CError records, which
 * RequireSuccess and the creator's Fail turn into exceptions for callers that work by throwing.
 */
#include "creator/library/PostProcessOptions.h"

#include "creator/library/CZAROdadazo.h"
#include "frontend/options/IOptions.h"

namespace Vantrel::KRD {

// Both callbacks hold the creator by reference, so the context must not outlive it. The product
// name and the temporary folder are read once here; later changes to the settings do not reach a
// context already built.
PostProcessContext ContextFor(CZAROdadazo& creator) {
    PostProcessContext context;
    // The argument is false here, and the answer goes back to the step, which decides how to stop.
    // FinishFile passes true and ignores the result.
    context.abortRequested = [&creator] { return creator.CheckAbortStatus(false); };
    context.log = [&creator](PostProcessLogLevel level, const std::string& text,
                             const CError& record) {
        switch (level) {
        case PostProcessLogLevel::Information:
            creator.InfoText(text, record);
            break;
        case PostProcessLogLevel::Warning:
            creator.WarningText(text, record);
            break;
        case PostProcessLogLevel::Error:
            creator.ErrorText(text, record);
            break;
        }
    };
    context.productName = creator.Settings().productName;
    context.tempFolder = creator.Settings().tempFolder;
    return context;
}

PageGeometryOptions GeometryOptions(const IOptions& options) {
    // The values are matched by position, so this order must follow the field order of
    // PageGeometryOptions. Swapping width and height would still compile.
    return {options.GetPageWidth(), options.GetPageHeight(), options.GetOrientation(),
            options.GetScaling()};
}

DocumentInfoOptions InfoOptions(const IOptions& options) {
    // Also matched by position: author, title, subject, keywords.
    return {options.GetAuthor(), options.GetTitle(), options.GetSubject(), options.GetKeywords()};
}

DisplayOptions ViewerOptions(const IOptions& options) {
    DisplayOptions display;
    display.hideToolbar = options.GetHideToolbar();
    display.hideMenubar = options.GetHideMenubar();
    display.hideWindowUI = options.GetHideWindowUI();
    display.fitWindow = options.GetFitWindow();
    display.centerWindow = options.GetCenterWindow();
    display.displayDocTitle = options.GetDisplayDocTitle();
    display.pageMode = options.GetPageMode();
    display.fullScreenExitMode = options.GetFullScreenExitMode();
    display.pageLayout = options.GetPageLayout();
    display.startPage = options.GetStartPage();
    display.zoomMode = options.GetZoomMode();
    display.zoomPercent = options.GetZoomPercent();
    return display;
}

EncryptOptions SecurityOptions(const IOptions& options) {
    EncryptOptions security;
    security.securePDF = options.GetSecurePDF();
    security.encryption128 = options.GetEncryption128();
    // The cast keeps the bits of a negative level, so -1 would arrive as the largest unsigned
    // value.
    security.compatibilityLevel = static_cast<unsigned>(options.GetCompatibilityLevel());
    security.permissionsPassword = options.GetPermissionsPassword();
    security.openPassword = options.GetOpenPassword();
    security.allowPrinting = options.GetAllowPrinting();
    security.allowCopying = options.GetAllowCopying();
    security.allowModifying = options.GetAllowModifying();
    security.allowComments = options.GetAllowComments();
    security.allowFormFilling = options.GetAllowFormFilling();
    security.allowAccessibility = options.GetAllowAccessibility();
    security.allowAssembly = options.GetAllowAssembly();
    security.lowResPrintingOnly = options.GetLowResPrintingOnly();
    return security;
}

void RequireSuccess(const CError& error) {
    if (error.code != TRN::kNoError) {
        // This throws a copy of the record, so the caller's temporary may end with the call.
        // Handlers have to catch CError.
        throw error;
    }
}

// Document information, viewer settings and encryption of one result file.
void FinishFile(CZAROdadazo& creator,
                CQuickPDF& q,
                const std::filesystem::path& file,
                const IOptions& options,
                const PostProcessContext& context) {
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeDocumentInfo);
    RequireSuccess(QPSetDocInfo(q, file, InfoOptions(options), context));
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeViewerSettings);
    RequireSuccess(QPAddDisplayOptions(q, file, ViewerOptions(options), context));
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeEncryption);
    // Encryption runs last, so the two steps before it work on a document that this function has
    // not yet encrypted.
    RequireSuccess(QPEncrypt(q, file, SecurityOptions(options), context));
}

// Wraps the overload below, which the two arguments (options, list) select, and turns its failure
// into a logged exception.
S_WatermarkList WatermarkListFrom(CZAROdadazo& creator, IOptions& options) {
    S_WatermarkList list;
    if (const CError error = WatermarkListFrom(options, list); error.code != TRN::kNoError) {
        creator.Fail("CZAROdadazo::QPAddUserWatermark: cannot select a watermark", error);
    }
    return list;
}

CError WatermarkListFrom(IOptions& options, S_WatermarkList& list) {
    // A reused list loses its old entries first. After a failure it is only partly filled: with
    // three watermarks and a failing select of index 1, it holds title, author and watermark 0.
    list = {};
    list.title = options.GetTitle();
    list.author = options.GetAuthor();
    // With a count of 0 or less the loop does not run, and the list carries just title and author.
    const std::int32_t count = options.GetWatermarkCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // The getters below read whichever watermark is selected, so this must come first. It also
        // changes the options object, which is why the parameter is not const; the last watermark
        // stays selected afterwards.
        if (const CError selected = options.SelectWatermark(i); selected.code != TRN::kNoError) {
            return selected;
        }
        // A fresh object per round, so nothing carries over from the previous watermark. Text and
        // file fields are both copied whatever the type is.
        S_WatermarkOptions w;
        w.type = options.GetWatermarkType();
        w.opacity = options.GetWatermarkOpacity();
        w.pages = options.GetWatermarkPages();
        w.background = options.GetWatermarkBackground();
        w.textSubtype = options.GetTextWatermarkSubtype();
        w.pageNumberFormat = options.GetPageNumberFormat();
        w.text = options.GetWatermarkText();
        w.macros = options.GetTextWatermarkMacros();
        w.textOption = options.GetTextWatermarkOption();
        w.font = options.GetTextWatermarkFont();
        w.size = options.GetTextWatermarkSize();
        w.color = options.GetTextWatermarkColor();
        w.angle = options.GetTextWatermarkAngle();
        w.position = options.GetTextWatermarkPosition();
        w.x = options.GetTextWatermarkX();
        w.y = options.GetTextWatermarkY();
        w.marginLeft = options.GetTextWatermarkMarginLeft();
        w.marginRight = options.GetTextWatermarkMarginRight();
        w.marginTop = options.GetTextWatermarkMarginTop();
        w.marginBottom = options.GetTextWatermarkMarginBottom();
        w.fileSubtype = options.GetFileWatermarkSubtype();
        w.filePath = options.GetFileWatermarkPath();
        w.filePage = options.GetFileWatermarkPage();
        w.fillPage = options.GetFileWatermarkFillPage();
        w.keepAspect = options.GetFileWatermarkKeepAspect();
        w.fileWidth = options.GetFileWatermarkWidth();
        w.fileHeight = options.GetFileWatermarkHeight();
        w.fileAngle = options.GetFileWatermarkAngle();
        w.centerX = options.GetFileWatermarkCenterX();
        w.centerY = options.GetFileWatermarkCenterY();
        list.watermarks.push_back(std::move(w));
    }
    return {};
}

} // namespace Vantrel::KRD

#include "creator/library/PS2PDFPostProcessing.h"

#include "creator/library/CZAROdadazo.h"
#include "creator/library/ScopedRemoval.h"
#include "creator/postprocess/QPDocumentFinish.h"
#include "creator/postprocess/QPPageGeometry.h"
#include "frontend/options/IOptions.h"

#include <system_error>

namespace Vantrel::KRD {

namespace {

constexpr std::string_view kLoadFailed = "CZAROdadazo::PS2PDF: CQuickPDF::LoadFromFile() failed";
constexpr std::string_view kNoDocument =
    "CZAROdadazo::PS2PDF: CQuickPDF::SelectedDocument() returned 0";

PostProcessContext ContextFor(CZAROdadazo& creator) {
    PostProcessContext context;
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
    return context;
}

PageGeometryOptions GeometryOptions(const IOptions& options) {
    return {options.GetPageWidth(), options.GetPageHeight(), options.GetOrientation(),
            options.GetScaling()};
}

DocumentInfoOptions InfoOptions(const IOptions& options) {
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

void Require(const CError& error) {
    if (error.code != TRN::kNoError) {
        throw error;
    }
}

// Loads a file into the connection; its document id.
int LoadDocument(CZAROdadazo& creator,
                 CQuickPDF& q,
                 const std::filesystem::path& file,
                 std::uint32_t loadSite,
                 std::uint32_t idSite) {
    if (q.LoadFromFile(file) == 0) {
        creator.Fail(kLoadFailed, MakeError(TRN::kCannotOpenFile, TMethodId::PS2PDF, loadSite));
    }
    const int id = q.SelectedDocument();
    if (id == 0) {
        creator.Fail(kNoDocument, MakeError(TRN::kCannotOpenFile, TMethodId::PS2PDF, idSite));
    }
    return id;
}

// Document information, viewer settings and encryption of one result file.
void FinishFile(CZAROdadazo& creator,
                CQuickPDF& q,
                const std::filesystem::path& file,
                const IOptions& options,
                const PostProcessContext& context) {
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeDocumentInfo);
    Require(QPSetDocInfo(q, file, InfoOptions(options), context));
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeViewerSettings);
    Require(QPAddDisplayOptions(q, file, ViewerOptions(options), context));
    creator.CheckAbortStatus(true);
    creator.NotifyProgress(TProgressStage::BeforeEncryption);
    Require(QPEncrypt(q, file, SecurityOptions(options), context));
}

} // namespace

CError PostProcessPdf(CZAROdadazo& creator, S_PS2PDFJob& job, const IOptions& options) {
    const PostProcessContext context = ContextFor(creator);
    // The connection lives for this call only, so every call starts with no document loaded.
    CQuickPDF q;
    Require(QPInit(q, creator.Settings().tempFolder, context));
    creator.CheckAbortStatus(true);
    int id = LoadDocument(creator, q, job.intermediate, 0x0F, 0x10);

    const PageGeometryOptions geometry = GeometryOptions(options);
    Require(QPResizePages(q, job.intermediate, geometry, context));
    if (options.GetStitchPages() == 1) {
        creator.NotifyProgress(TProgressStage::BeforeStitch);
        Require(QPStitchPages(q, job.intermediate, geometry, context));
    }
    if (options.GetWatermarkCount() != 0) {
        creator.NotifyProgress(TProgressStage::BeforeWatermarks);
        creator.WarningText("CZAROdadazo::PS2PDF: user watermarks are not drawn by this build");
    }

    // Per-page files are removed again on every way out until the last of them is finished.
    ScopedRemoval pageFiles;
    creator.CheckAbortStatus(true);
    if (options.GetOnePdfPerPage() == 1) {
        creator.NotifyProgress(TProgressStage::BeforeSplit);
        Require(QPSplitPages(q, job.target, job.results, context));
        for (const auto& file : job.results) {
            pageFiles.Add(file);
        }
        std::error_code ignored;
        std::filesystem::remove(job.intermediate, ignored);
        job.split = true;
    } else {
        job.results = {job.intermediate};
    }

    for (const auto& file : job.results) {
        creator.CheckAbortStatus(true);
        if (job.split) {
            id = LoadDocument(creator, q, file, 0x11, 0x12);
        }
        FinishFile(creator, q, file, options, context);
        q.RemoveDocument(id);
    }
    for (const auto& file : job.results) {
        pageFiles.Keep(file);
    }
    return {};
}

} // namespace Vantrel::KRD

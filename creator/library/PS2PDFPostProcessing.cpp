/*
 * Takes the intermediate PDF through one library connection: load it, fit its pages, optionally
 * stitch, watermark and split it, then finish each resulting file. The steps hand the document on
 * through the connection's selected document, so their order matters. Failures leave by exception,
 * from RequireSuccess or the creator's Fail, and the record returned at the end is the empty one.
 * job.results and job.split tell the caller which files were left and whether they are single
 * pages.
 */
#include "creator/library/PS2PDFPostProcessing.h"

#include "creator/library/CZAROdadazo.h"
#include "creator/library/PostProcessOptions.h"
#include "creator/library/ScopedRemoval.h"
#include "creator/postprocess/QPAddUserWatermark.h"
#include "creator/postprocess/QPDocumentFinish.h"
#include "creator/postprocess/QPPageGeometry.h"
#include "frontend/options/IOptions.h"

#include <system_error>

namespace Vantrel::KRD {

namespace {
constexpr std::string_view kLoadFailed = "CZAROdadazo::PS2PDF: CQuickPDF::LoadFromFile() failed";
constexpr std::string_view kNoDocument =
    "CZAROdadazo::PS2PDF: CQuickPDF::SelectedDocument() returned 0";

// Loads a file into the connection; its document id.
int LoadDocument(CZAROdadazo& creator,
                 CQuickPDF& q,
                 const std::filesystem::path& file,
                 std::uint32_t loadSite,
                 std::uint32_t idSite) {
    // The two sites keep the failures apart: 0x0F and 0x10 belong to the intermediate file, 0x11
    // and 0x12 to a page file.
    if (q.LoadFromFile(file) == 0) {
        creator.Fail(kLoadFailed, MakeError(TRN::kCannotOpenFile, TMethodId::PS2PDF, loadSite));
    }
    const int id = q.SelectedDocument();
    if (id == 0) {
        creator.Fail(kNoDocument, MakeError(TRN::kCannotOpenFile, TMethodId::PS2PDF, idSite));
    }
    return id;
}

} // namespace

CError PostProcessPdf(CZAROdadazo& creator, S_PS2PDFJob& job, IOptions& options) {
    const PostProcessContext context = ContextFor(creator);
    // The connection lives for this call only, so every call starts with no document loaded.
    CQuickPDF q;
    RequireSuccess(QPInit(q, creator.Settings().tempFolder, context));
    creator.CheckAbortStatus(true);
    // Without a split this id stays in use until RemoveDocument in the last loop.
    int id = LoadDocument(creator, q, job.intermediate, 0x0F, 0x10);

    const PageGeometryOptions geometry = GeometryOptions(options);
    RequireSuccess(QPResizePages(q, job.intermediate, geometry, context));
    if (options.GetStitchPages() == 1) {
        creator.NotifyProgress(TProgressStage::BeforeStitch);
        RequireSuccess(QPStitchPages(q, job.intermediate, geometry, context));
    }
    if (options.GetWatermarkCount() != 0) {
        creator.CheckAbortStatus(true);
        creator.NotifyProgress(TProgressStage::BeforeWatermarks);
        RequireSuccess(
            QPAddUserWatermark(q, job.intermediate, WatermarkListFrom(creator, options), context));
    }

    // Per-page files are removed again on every way out until the last of them is finished.
    ScopedRemoval pageFiles;
    creator.CheckAbortStatus(true);
    if (options.GetOnePdfPerPage() == 1) {
        creator.NotifyProgress(TProgressStage::BeforeSplit);
        RequireSuccess(QPSplitPages(q, job.target, job.results, context));
        for (const auto& file : job.results) {
            pageFiles.Add(file);
        }
        // The error_code overload does not throw, so an intermediate that cannot be deleted does
        // not fail the job.
        std::error_code ignored;
        std::filesystem::remove(job.intermediate, ignored);
        job.split = true;
    } else {
        // The intermediate is not put under pageFiles, so a later failure leaves it in place.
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
    // Keeping starts after the whole loop: if page 2 of 3 fails, the finished page 1 is removed as
    // well.
    for (const auto& file : job.results) {
        pageFiles.Keep(file);
    }
    return {};
}

} // namespace Vantrel::KRD

/*
 * Rebuilds the pages of the selected document. Resizing and stitching insert blank pages, capture
 * the originals and draw them on the blanks; splitting extracts each page into a document of its
 * own and saves that. The work runs inside RunStep, which turns a failure or abort thrown by the
 * helpers into the returned record. A failure's location combines the step's method byte with a
 * site number for the failed call. The selected page and document, the unit and the origin are
 * state of the connection, so the order of calls matters.
 */
#include "creator/postprocess/QPPageGeometry.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace Vantrel::KRD {

namespace {

// The method becomes the middle byte of the record's EEC: resizing that fails at site 0x0D gives
// 0x146D0D.
constexpr std::uint8_t kResizeMethod = 0x6D;
constexpr std::uint8_t kStitchMethod = 0x79;
constexpr std::uint8_t kSplitMethod = 0x77;
constexpr int kMillimetres = 1;

// Fails the step with code, the method's site and "CZAROdadazo::<method>: <text>" when ok is
// false.
void Require(bool ok,
             TErrorCode code,
             std::uint8_t method,
             std::uint8_t site,
             std::string_view prefix,
             std::string_view text) {
    if (!ok) {
        throw StepFailure({code, StepLocation(method, site), 0},
                          std::string("CZAROdadazo::").append(prefix).append(": ").append(text));
    }
}

// isfinite keeps out infinity, which would pass as above zero; zero, negative values and NaN fail
// the comparisons.
bool HasArea(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

// The coordinate origin goes back to the bottom left on every way out of the stitch.
class TopLeftOrigin {
  public:
    explicit TopLeftOrigin(CQuickPDF& connection) : connection(connection) {
        connection.SetOrigin(1);
    }
    ~TopLeftOrigin() { connection.SetOrigin(0); }
    // A copy's destructor would put the origin back while the stitch is still drawing.
    TopLeftOrigin(const TopLeftOrigin&) = delete;
    TopLeftOrigin& operator=(const TopLeftOrigin&) = delete;

  private:
    CQuickPDF& connection;
};

void ResizeOnePage(CQuickPDF& q, int i, double w0, double h0, double s) {
    constexpr auto kName = "QPResizePages";
    constexpr auto kSelect = "CQuickPDF::SelectPage() failed";
    const auto fail = [](bool ok, std::uint8_t site, std::string_view text) {
        Require(ok, TRN::kCannotResizePages, kResizeMethod, site, kName, text);
    };
    fail(q.SelectPage(i) != 0, 0x10, kSelect);
    const double pw = q.PageWidth();
    const double ph = q.PageHeight();
    // A page without area cannot be scaled: refused before anything divides by its size.
    fail(HasArea(pw, ph), 0x10, kSelect);
    // The tighter side decides, so the proportions hold and the page fits. A 100 x 100 page onto
    // 210 x 297 at 50 percent: f = 0.5 x min(2.1, 2.97) = 1.05, drawn 105 x 105.
    const double f = s * std::min(w0 / pw, h0 / ph);
    const double nw = pw * f;
    const double nh = ph * f;
    // The blank goes in before page i and pushes the original to i + 1. Capturing takes the
    // original out of the document, so the page count and the places of the later pages stay as
    // they were.
    fail(q.InsertPages(i, 1) != 0, 0x0A, "CQuickPDF::InsertPages() failed");
    const int capture = q.CapturePage(i + 1);
    fail(capture != 0, 0x0B, "CQuickPDF::CapturePage() failed");
    fail(q.SelectPage(i) != 0, 0x0C, kSelect);
    fail(q.SetPageDimensions(w0, h0) != 0, 0x0D, "CQuickPDF::SetPageDimensions() failed");
    // With the origin at the bottom left, the y passed is the drawn page's top edge: 297 - (297 -
    // 105) / 2 = 201 for a height of 105.
    fail(q.DrawCapturedPage(capture, (w0 - nw) / 2, h0 - (h0 - nh) / 2, nw, nh) != 0, 0x0E,
         "CQuickPDF::DrawCapturedPage() failed");
}

// One half of a sheet: the first original page left (at k + 1) captured and drawn.
void StitchHalf(CQuickPDF& q,
                int k,
                int sheet,
                double left,
                double halfW,
                double halfH,
                std::uint8_t firstSite,
                const PostProcessContext& context) {
    constexpr auto kName = "QPStitchPages";
    const auto fail = [](bool ok, std::uint8_t site, std::string_view text) {
        Require(ok, TRN::kCannotStitchPages, kStitchMethod, site, kName, text);
    };
    CheckAbort(context);
    // Capturing removes the page, so the next original moves up to k + 1 and the index stays the
    // same for every half.
    const int capture = q.CapturePage(k + 1);
    fail(capture != 0, firstSite, "CQuickPDF::CapturePage() failed");
    CheckAbort(context);
    // Each half uses three sites in a row: 0x0B to 0x0D for the left, 0x0E to 0x10 for the right,
    // just before 0x11 for saving.
    fail(q.SelectPage(sheet) != 0, static_cast<std::uint8_t>(firstSite + 1),
         "CQuickPDF::SelectPage() failed");
    CheckAbort(context);
    fail(q.DrawCapturedPage(capture, left, 0, halfW, halfH) != 0,
         static_cast<std::uint8_t>(firstSite + 2), "CQuickPDF::DrawCapturedPage() failed");
}

void RemoveAll(std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) {
        std::error_code ignored;
        // The error_code overload does not throw when a deletion fails: this runs outside RunStep,
        // and the remaining files must still be tried.
        std::filesystem::remove(file, ignored);
    }
    files.clear();
}

} // namespace

void GetOptionsPageSize(const PageGeometryOptions& options, double& width, double& height) {
    width = options.pageWidth;
    height = options.pageHeight;
    if (options.orientation == 0) {
        std::swap(width, height);
    }
}

std::filesystem::path SplitPageFileName(const std::filesystem::path& target, int page) {
    // += appends without a path separator, and only the last extension is split off: page 3 of
    // "a.b.pdf" becomes "a.b_page3.pdf".
    auto name = target.stem();
    name += "_page" + std::to_string(page);
    name += target.extension();
    return target.parent_path() / name;
}

CError QPResizePages(CQuickPDF& q,
                     const std::filesystem::path& path,
                     const PageGeometryOptions& options,
                     const PostProcessContext& context) {
    return RunStep(context, "QPResizePages", kResizeMethod, [&] {
        // At 100 percent the target size is not even checked: the pages keep their own size and no
        // file is written.
        if (options.scaling == 100) {
            return;
        }
        double w0 = 0;
        double h0 = 0;
        GetOptionsPageSize(options, w0, h0);
        Require(HasArea(w0, h0), TRN::kCannotResizePages, kResizeMethod, 0x0D, "QPResizePages",
                "CQuickPDF::SetPageDimensions() failed");
        const double s = options.scaling / 100.0;
        // Must come before the first page is measured, since the target size is in millimetres
        // too.
        q.SetMeasurementUnit(kMillimetres);
        for (int i = 1; i <= q.PageCount(); ++i) {
            CheckAbort(context);
            ResizeOnePage(q, i, w0, h0, s);
            CheckAbort(context);
        }
        CheckAbort(context);
        Require(q.SaveToFile(path) != 0, TRN::kCannotSaveFile, kResizeMethod, 0x0F, "QPResizePages",
                "CQuickPDF::SaveToFile() failed");
    });
}

CError QPStitchPages(CQuickPDF& q,
                     const std::filesystem::path& path,
                     const PageGeometryOptions& options,
                     const PostProcessContext& context) {
    return RunStep(context, "QPStitchPages", kStitchMethod, [&] {
        q.SetMeasurementUnit(kMillimetres);
        double w = 0;
        double h = 0;
        GetOptionsPageSize(options, w, h);
        CheckAbort(context);
        const int n = q.PageCount();
        if (n <= 1) {
            return;
        }
        // Rounded up, so an odd last page still gets a sheet: 5 pages need 3. The blanks become
        // pages 1 to k and the originals follow from k + 1.
        const int k = (n + 1) / 2;
        Require(q.InsertPages(1, k) != 0, TRN::kCannotStitchPages, kStitchMethod, 0x0A,
                "QPStitchPages", "CQuickPDF::InsertPages() failed");
        TopLeftOrigin origin(q);
        CheckAbort(context);
        for (int sheet = 1; sheet <= k; ++sheet) {
            StitchHalf(q, k, sheet, 0, w / 2, h / 2, 0x0B, context);
            // More than k pages means originals are left. With 5 pages the count starts at 8 and
            // drops by one per half; the third left half brings it to 3, so that sheet's right
            // half stays empty.
            if (q.PageCount() > k) {
                StitchHalf(q, k, sheet, w / 2, w / 2, h / 2, 0x0E, context);
            }
        }
        CheckAbort(context);
        Require(q.SaveToFile(path) != 0, TRN::kCannotSaveFile, kStitchMethod, 0x11, "QPStitchPages",
                "CQuickPDF::SaveToFile() failed");
    });
}

CError QPSplitPages(CQuickPDF& q,
                    const std::filesystem::path& targetPath,
                    std::vector<std::filesystem::path>& files,
                    const PostProcessContext& context) {
    constexpr auto kName = "QPSplitPages";
    const auto fail = [](bool ok, TErrorCode code, std::uint8_t site, std::string_view text) {
        Require(ok, code, kSplitMethod, site, kName, text);
    };
    // Cleared before anything can fail: RemoveAll deletes what is listed, so entries left by the
    // caller would be deleted from disk.
    files.clear();
    const CError record = RunStep(context, kName, kSplitMethod, [&] {
        const int n = q.PageCount();
        const int source = q.SelectedDocument();
        q.SetMeasurementUnit(kMillimetres);
        for (int i = 1; i <= n; ++i) {
            // ExtractPages leaves the new document selected, which the save below relies on, so
            // the source has to be selected again for each page.
            fail(q.SelectDocument(source) != 0, TRN::kCannotSplitPages, 0x0A,
                 "CQuickPDF::SelectDocument() failed");
            const int page = q.ExtractPages(i, 1);
            fail(page != 0, TRN::kCannotSplitPages, 0x0B, "CQuickPDF::ExtractPages() failed");
            const auto name = SplitPageFileName(targetPath, i);
            std::error_code error;
            // symlink_status does not follow links, so a link whose target is gone also counts as
            // taken.
            const bool taken =
                std::filesystem::exists(std::filesystem::symlink_status(name, error));
            fail(!taken, TRN::kCannotSaveFile, 0x0E, "output files exists: " + name.string());
            fail(q.SaveToFile(name) != 0, TRN::kCannotSaveFile, 0x0C,
                 "CQuickPDF::SaveToFile() failed");
            // Listed only once saved, so the clean-up does not touch an existing file that stopped
            // the step.
            files.push_back(name);
            q.RemoveDocument(page);
        }
        fail(q.RemoveDocument(source) != 0, TRN::kCannotSplitPages, 0x0D,
             "CQuickPDF::RemoveDocument() failed");
    });
    if (record.code != TRN::kNoError) {
        RemoveAll(files);
    }
    return record;
}

} // namespace Vantrel::KRD

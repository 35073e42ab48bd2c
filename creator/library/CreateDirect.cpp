// Create and CreateDirect: a document made into a PDF, an image file straight into a one-page
// PDF with the image centred on a page of the options' size.
#include "creator/library/CZAROdadazo.h"
#include "creator/library/PostProcessOptions.h"
#include "creator/library/ScopedRemoval.h"
#include "creator/postprocess/QPAddImageFromFile.h"
#include "creator/postprocess/QPAddUserWatermark.h"
#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::KRD {

namespace {

constexpr std::string_view kDirect = "CZAROdadazo::CreateDirect";

// Keeps the inside-Create flag set for the call.
class InsideCreate {
  public:
    // The destructor writes false, not the earlier value, so two of these must not be nested on
    // one flag.
    explicit InsideCreate(bool& flag) : flag(flag) { flag = true; }
    ~InsideCreate() { flag = false; }
    InsideCreate(const InsideCreate&) = delete;
    InsideCreate& operator=(const InsideCreate&) = delete;

  private:
    // A reference, so the flag has to outlive this object; in Create it is a member of the job
    // itself.
    bool& flag;
};

} // namespace

// The body returns its failures as records and lets Guard catch the unexpected; whether the caller
// gets a throw or a record is settled after Guard.
CError CZAROdadazo::CheckInputFileSize(const std::filesystem::path& file, bool throwOnError) {
    const CError result =
        Guard("CZAROdadazo::CheckInputFileSize", TMethodId::CheckInputFileSize, [&]() -> CError {
            InfoText("CZAROdadazo::CheckInputFileSize: ...");
            // A real open shows that the file is readable, which a size query by name would not.
            // O_CLOEXEC keeps the descriptor from programs started meanwhile.
            const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                // errno is read into the record before the warning is logged, as logging may
                // change it.
                const CError error = MakeError(TRN::kCannotOpenFile, TMethodId::CheckInputFileSize,
                                               0x0A, static_cast<std::uint32_t>(errno));
                WarningText("CZAROdadazo::CheckInputFileSize: CreateFile() failed", error);
                return error;
            }
            struct stat status {};
            const bool known = fstat(fd, &status) == 0;
            // Saved before close, which may overwrite errno; the value counts only when fstat
            // failed.
            const int statError = errno;
            // Closed ahead of the branches, so no return below has to do it.
            close(fd);
            if (!known) {
                const CError error = MakeError(TRN::kFileIoError, TMethodId::CheckInputFileSize,
                                               0x0B, static_cast<std::uint32_t>(statError));
                WarningText("CZAROdadazo::CheckInputFileSize: GetFileSize() failed", error);
                return error;
            }
            if (status.st_size == 0) {
                const CError error =
                    MakeError(TRN::kFileDamaged, TMethodId::CheckInputFileSize, 0x0C);
                InfoText("CZAROdadazo::CheckInputFileSize: input file is empty", error);
                return error;
            }
            InfoText("CZAROdadazo::CheckInputFileSize: done");
            return {};
        });
    // Has to stand outside the body: thrown inside, the record would be caught by Guard and come
    // back as a plain result.
    if (throwOnError && result.code != TRN::kNoError) {
        throw result;
    }
    return result;
}

// Checks the names, loads the image, sizes the page, draws and saves, then applies watermarks and
// finishing to the saved file. Abort checks stand between the steps and leave by a throw that
// Guard returns as the result. Create depends on kFileDamaged from here as its sign to print the
// document instead.
CError
CZAROdadazo::CreateDirect(const char16_t* image, const char16_t* pdfFile, IOptions* options) {
    return Guard(kDirect, TMethodId::CreateDirect, [&]() -> CError {
        InfoText("CZAROdadazo::CreateDirect: ...");
        if (image == nullptr || pdfFile == nullptr || options == nullptr) {
            Fail("CZAROdadazo::CreateDirect: wrong parameter",
                 MakeError(TRN::kWrongParameter, TMethodId::CreateDirect, 0x0B));
        }
        const std::filesystem::path source = PathFromText(image);
        const std::filesystem::path target = PathFromText(pdfFile);
        // Asked before the size check, so that an absent source is reported with this method's
        // location 0x0C and not as a failed open in CheckInputFileSize.
        if (!FileExists(source)) {
            Fail("CZAROdadazo::CreateDirect: source file doesn't exist: " + source.string(),
                 MakeError(TRN::kCannotOpenFile, TMethodId::CreateDirect, 0x0C));
        }
        // A throw from here becomes this call's result unchanged: an empty image is reported with
        // the location of CheckInputFileSize.
        CheckInputFileSize(source, true);
        // An existing file is never overwritten. The removal set up after saving relies on this
        // too: the file it takes away is then one that this call made.
        if (FileExists(target)) {
            Fail("CZAROdadazo::CreateDirect: output file exists: " + target.string(),
                 MakeError(TRN::kTargetFileExists, TMethodId::CreateDirect, 0x0D));
        }
        NotifyProgress(TProgressStage::PdfCreationStart);
        CheckAbortStatus(true);
        const PostProcessContext context = ContextFor(*this);
        CQuickPDF q;
        RequireSuccess(QPInit(q, settings.tempFolder, context));
        // The new document's one page, which the image becomes the content of.
        q.NewDocument();
        q.InsertPages(1, 1);
        NotifyProgress(TProgressStage::BeforeImage);
        // A picture that cannot be decoded comes out of this step as kFileDamaged, which makes
        // Create take the printing road.
        RequireSuccess(QPAddImageFromFile(q, source, context));

        CheckAbortStatus(true);
        double pageWidth = 0;
        double pageHeight = 0;
        // The size is in points and must be known before drawing, because both the fit and the
        // centring are worked out from it.
        GetOptionsPageSize(GeometryOptions(*options), pageWidth, pageHeight);
        CheckAbortStatus(true);
        if (q.SetPageDimensions(pageWidth, pageHeight) == 0) {
            Fail("CZAROdadazo::CreateDirect: CQuickPDF::SetPageDimensions() failed",
                 MakeError(TRN::kUnknownError, TMethodId::CreateDirect, 0x12));
        }

        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::PageSized);
        // The image's own size serves only as a ratio to the page, so its unit cancels out of the
        // drawn size.
        const double w = q.ImageWidth();
        const double h = q.ImageHeight();
        const double byWidth = pageWidth / w;
        const double byHeight = pageHeight / h;
        // The smaller ratio keeps the whole image on the page. An image of 100 x 50 on a page of
        // 100 x 100 has the ratios 1 and 2; taking 1 draws it 100 x 50, while 2 would make it 200
        // wide.
        const double fit = byWidth < byHeight ? byWidth : byHeight;
        // Scaling is a percentage of the fitted size, not of the image's natural size: 100 fills
        // the page in one direction, 50 halves that.
        const double factor = options->GetScaling() / 100.0;
        const double drawnWidth = factor * w * fit;
        const double drawnHeight = factor * h * fit;
        // Half of the space left over goes on each side. For a drawing of 72 x 36 on a page of 144
        // x 72 the offsets are 36 and 18.
        if (q.DrawRotatedImage((pageWidth - drawnWidth) / 2, (pageHeight - drawnHeight) / 2,
                               drawnWidth, drawnHeight, 0) == 0) {
            Fail("CZAROdadazo::CreateDirect: CQuickPDF::DrawRotatedImage() failed: " +
                     q.LastError(),
                 MakeError(TRN::kUnknownError, TMethodId::CreateDirect, 0x14));
        }

        // The last abort check before there is a target file to clean up.
        CheckAbortStatus(true);
        if (q.SaveToFile(target) == 0) {
            Fail("CZAROdadazo::CreateDirect: CQuickPDF::SaveToFile() failed: " + q.LastError(),
                 MakeError(TRN::kCannotSaveFile, TMethodId::CreateDirect, 0x15));
        }
        // From here a failure takes the saved file away again.
        ScopedRemoval saved;
        saved.Add(target);
        CheckAbortStatus(true);
        // Without watermarks the stage is not reported either, so a listener cannot count on
        // seeing it.
        if (options->GetWatermarkCount() > 0) {
            NotifyProgress(TProgressStage::BeforeWatermarks);
            RequireSuccess(
                QPAddUserWatermark(q, target, WatermarkListFrom(*this, *options), context));
        }
        // Comes after the watermarks, so finishing works on the file that already carries them.
        FinishFile(*this, q, target, *options, context);
        CheckAbortStatus(true);
        // The abort check just above is the last one that can still remove the file; from here on
        // it stays.
        saved.Keep(target);
        NotifyProgress(TProgressStage::PdfComplete);
        InfoText("CZAROdadazo::CreateDirect: done");
        return {};
    });
}

CError CZAROdadazo::Create(const char16_t* document, const char16_t* pdfFile, IOptions* options) {
    // Stands outside Guard, so the flag is set for the whole body, the nested CreateDirect
    // included, and is cleared on each way out.
    const InsideCreate inside(insideCreate);
    return Guard("CZAROdadazo::Create", TMethodId::Create, [&]() -> CError {
        InfoText("CZAROdadazo::Create: ...");
        // A null name becomes an empty string here because the log line below is built before the
        // parameters are checked.
        const std::u16string given = pdfFile != nullptr ? std::u16string(pdfFile) : u"";
        InfoText("CZAROdadazo::Create: source file is: " +
                 Platform::Utf16ToUtf8(document != nullptr ? document : u"") +
                 ". Destination file is: " + Platform::Utf16ToUtf8(given));
        if (document == nullptr || options == nullptr) {
            Fail("CZAROdadazo::Create: wrong parameter",
                 MakeError(TRN::kWrongParameter, TMethodId::Create, 0x0B));
        }
        // An empty document has to be stopped here: it fails with kFileDamaged, which would be
        // taken for "not an image" if it came from CreateDirect.
        CheckInputFileSize(PathFromText(document), true);
        std::u16string target = given;
        // Only a null pointer selects the default name; an empty string is passed on as given. The
        // ending is appended, not exchanged: "photo.jpg" becomes "photo.jpg.pdf".
        if (pdfFile == nullptr) {
            target = std::u16string(document) + u".pdf";
            InfoText("CZAROdadazo::Create: no PDF file name was provided. Use default PDF file "
                     "name");
        }
        const CError direct = CreateDirect(document, target.c_str(), options);
        // CreateDirect has its own Guard and so returns its failures. Any code but kFileDamaged is
        // final: an existing target or an abort must not start a print.
        if (direct.code != TRN::kFileDamaged) {
            if (direct.code == TRN::kNoError) {
                InfoText("CZAROdadazo::Create: done");
            }
            return direct;
        }
        // Not an image this road takes: the document is printed to the virtual printer, its
        // PostScript made into the PDF, with the HBC file the print may fill.
        ScopedRemoval made;
        std::filesystem::path hbc;
        // Throws on failure, so the returned record needs no check. The file is made before
        // printing because the print is given its name to fill.
        GetTempFile("hbc", hbc, true);
        made.Add(hbc);
        std::filesystem::path psFile;
        const CError printed = DOC2PS(PathFromText(document), psFile, hbc, options);
        // Registered before the result is checked, so a PostScript file named by a failed print is
        // removed as well.
        if (!psFile.empty()) {
            made.Add(psFile);
        }
        if (printed.code != TRN::kNoError) {
            return printed;
        }
        // An HBC file that the print left empty carries nothing to merge.
        std::error_code sizeError;
        // A failed file_size returns the largest value and not 0, hence the second test; an
        // unreadable size counts as empty.
        const bool hbcEmpty = std::filesystem::file_size(hbc, sizeError) == 0 || sizeError;
        // PS2PDF takes UTF-16 pointers, so both strings are kept in variables that outlive the
        // call.
        const std::u16string psText = Platform::Utf8ToUtf16Replacing(psFile.string());
        const std::u16string hbcText = Platform::Utf8ToUtf16Replacing(hbc.string());
        if (const CError error = PS2PDF(psText.c_str(), target.c_str(),
                                        hbcEmpty ? nullptr : hbcText.c_str(), options);
            error.code != TRN::kNoError) {
            return error;
        }
        InfoText("CZAROdadazo::Create: done");
        return {};
    });
}

} // namespace Vantrel::KRD

/*
 * Makes a PDF from a document by one of two roads. Create first checks that the source can be read
 * and is not empty, then tries CreateDirect; only the result kFileDamaged sends the document on to
 * DOC2PS and PS2PDF. Other results of the direct road are final, success and failure alike. The
 * temporary files of the printing road are registered for removal as soon as their names are
 * known.
 */
#include "creator/library/CZAROdadazo.h"
#include "creator/library/ScopedRemoval.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::KRD {

namespace {

// Line("Create", "done") gives "CZAROdadazo::Create: done".
std::string Line(std::string_view method, std::string_view text) {
    return std::string("CZAROdadazo::").append(method) + ": " + std::string(text);
}

// The longest default target: the document's path with ".pdf" appended.
constexpr std::size_t kLongestDefaultTarget = 259;

} // namespace

// Gathers the outcome in one record and decides about throwing only at the end; sites 0x0A, 0x0B
// and 0x0C tell a failed open, a failed size query and an empty file apart.
CError CZAROdadazo::CheckInputFileSize(const std::filesystem::path& path, bool throwOnError) {
    constexpr TMethodId kMethod = TMethodId::CheckInputFileSize;
    CError result;
    try {
        InfoText(Line("CheckInputFileSize", "..."));
        // Opening the file, not just asking for its size, proves that it can be read. O_CLOEXEC
        // keeps the descriptor out of programs started meanwhile.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            result =
                MakeError(TRN::kCannotOpenFile, kMethod, 0x0A, static_cast<std::uint32_t>(errno));
            WarningText(Line("CheckInputFileSize", "CreateFile() failed"), result);
        } else {
            struct stat info {};
            if (::fstat(fd, &info) != 0) {
                result =
                    MakeError(TRN::kFileIoError, kMethod, 0x0B, static_cast<std::uint32_t>(errno));
                WarningText(Line("CheckInputFileSize", "GetFileSize() failed"), result);
            } else if (info.st_size == 0) {
                result = MakeError(TRN::kFileDamaged, kMethod, 0x0C);
                InfoText(Line("CheckInputFileSize", "input file is empty"), result);
            } else {
                InfoText(Line("CheckInputFileSize", "done"));
            }
            ::close(fd);
        }
    } catch (...) {
        result = MakeError(TRN::kUnknownError, kMethod, kSiteUnknownException);
    }
    // Thrown outside the try block, whose catch-all would otherwise turn the record into an
    // unknown error.
    if (throwOnError && result.code != 0) {
        throw result;
    }
    return result;
}

CError CZAROdadazo::Create(const char16_t* document, const char16_t* pdfFile, IOptions* options) {
    constexpr TMethodId kMethod = TMethodId::Create;
    // Guard returns a record even when its body throws, so the line that clears the flag is
    // reached after a failure too.
    insideCreate = true;
    // Declared outside the body, so the temporary files last until Create returns.
    ScopedRemoval made;
    CError result = Guard("CZAROdadazo::Create", kMethod, [&]() -> CError {
        InfoText(Line("Create", "..."));
        // PathFromText takes null, which lets both names be logged before the parameters are
        // checked.
        const std::filesystem::path source = PathFromText(document);
        InfoText(Line("Create", "source file is: ") + source.string() +
                 ". Destination file is: " + PathFromText(pdfFile).string());
        if (document == nullptr || options == nullptr) {
            Fail(Line("Create", "wrong parameter"), MakeError(TRN::kWrongParameter, kMethod, 0x0B));
        }
        // Must come before CreateDirect: an empty document ends here with kFileDamaged, the code
        // that from CreateDirect would mean "print it instead".
        CheckInputFileSize(source, true);
        std::u16string target = pdfFile != nullptr ? std::u16string(pdfFile) : std::u16string();
        if (target.empty()) {
            // Counted in UTF-16 units with 4 for ".pdf": 255 units give 259 and pass, 256 give 260
            // and are refused.
            if (std::u16string_view(document).size() + 4 > kLongestDefaultTarget) {
                Fail(Line("Create", "wrong parameter"),
                     MakeError(TRN::kWrongParameter, kMethod, 0x0C));
            }
            InfoText(Line("Create", "no PDF file name was provided. Use default PDF file name"));
            target = std::u16string(document) + u".pdf";
        }
        CError direct = CreateDirect(document, target.c_str(), options);
        if (direct.code != TRN::kFileDamaged) {
            if (direct.code == 0) {
                InfoText(Line("Create", "done"));
            }
            return direct;
        }
        std::filesystem::path hbc;
        GetTempFile("hbc", hbc, true);
        made.Add(hbc);
        std::filesystem::path psFile;
        const CError printed = DOC2PS(source, psFile, hbc, options);
        // Registered before the result is looked at, since a failed print may have named a file
        // already.
        if (!psFile.empty()) {
            made.Add(psFile);
        }
        if (printed.code != 0) {
            return printed;
        }
        const std::u16string psText = Platform::Utf8ToUtf16Replacing(psFile.string());
        const std::u16string hbcText = Platform::Utf8ToUtf16Replacing(hbc.string());
        // An HBC file that the print left empty carries nothing to merge.
        std::error_code sizeError;
        // On failure file_size returns the largest value, not 0, so the error has to be tested as
        // well.
        const bool hbcEmpty = std::filesystem::file_size(hbc, sizeError) == 0 || sizeError;
        if (CError error = PS2PDF(psText.c_str(), target.c_str(),
                                  hbcEmpty ? nullptr : hbcText.c_str(), options);
            error.code != 0) {
            return error;
        }
        InfoText(Line("Create", "done"));
        return {};
    });
    insideCreate = false;
    return result;
}

} // namespace Vantrel::KRD

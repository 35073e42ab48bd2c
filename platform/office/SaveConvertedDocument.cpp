/*
 * Runs LibreOffice on the input inside a private folder, reads the output whole into memory,
 * checks it and only then replaces the target. Each step that fails returns at once with a
 * message, so the target is touched by the last step alone. An empty message means success, and an
 * exception thrown on the way is turned into a message as well.
 */
#include "platform/office/SaveConvertedDocument.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/office/C_SofficeRun.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace Vantrel::Platform::Office {

namespace {

// A saved document larger than this is not taken into memory to be moved over the target.
constexpr std::uintmax_t kLargestDocumentBytes = std::uintmax_t{4} << 30;

// The first line of the log that reports an error, else nothing.
std::string ErrorLine(const std::string& log) {
    // The text is cut from the word to the end of its line: "convert: Error: no filter" gives
    // "Error: no filter".
    const std::size_t at = log.find("Error");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t end = log.find('\n', at);
    return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

S_OfficeResult Failure(std::string message, const std::string& log) {
    const std::string detail = ErrorLine(log);
    if (!detail.empty()) {
        message += " (" + detail + ")";
    }
    return {std::move(message), log};
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // An empty file counts as no document, and the limit is checked before anything is loaded.
    if (error || size == 0 || size > kLargestDocumentBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A read that broke off, or a file that changed size after it was measured, is not taken as
    // whole.
    if (bytes.size() != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

S_OfficeResult SaveConvertedDocument(const S_OfficeSettings& settings,
                                     const std::filesystem::path& input,
                                     const std::filesystem::path& target,
                                     const S_ConvertedFormat& format) {
    try {
        const C_SofficeRun run(settings);
        // A link (or copy) under a plain name, so the output's name is known.
        const std::filesystem::path named = run.Folder() / format.inputName;
        std::error_code linkError;
        // A hard link works only within one file system, so the input is copied when linking
        // fails. The error_code form keeps a failed link from throwing; a failed copy does throw
        // and ends in the catch below.
        std::filesystem::create_hard_link(input, named, linkError);
        if (linkError) {
            std::filesystem::copy_file(input, named);
        }
        const std::filesystem::path outDir = run.Folder() / "out";
        std::filesystem::create_directory(outDir);
        const S_SofficeResult result = run.Run(
            {"--convert-to", format.convertTo, "--outdir", outDir.string(), named.string()});
        // This comes before the look at the output: a failed run is refused even when it left a
        // file.
        if (!result.Succeeded()) {
            return Failure(result.message, result.log);
        }
        const std::optional<std::string> bytes = ReadWhole(outDir / format.outputName);
        if (!bytes) {
            return Failure("LibreOffice wrote no " + format.kind + " document", result.log);
        }
        if (!bytes->starts_with(format.signature)) {
            return Failure("LibreOffice's " + format.kind + " document is not complete",
                           result.log);
        }
        if (const std::error_code error = Files::ReplaceFileContents(target, *bytes)) {
            return {"cannot write " + target.string() + ": " + error.message(), result.log};
        }
        return {{}, result.log};
    } catch (const std::exception& e) {
        return {std::string("cannot run LibreOffice: ") + e.what(), {}};
    }
}

} // namespace Vantrel::Platform::Office

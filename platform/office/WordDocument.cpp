#include "platform/office/WordDocument.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/office/C_SofficeRun.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Vantrel::Platform::Office {

namespace {

// "soffice --version" answers at once; a probe that takes longer than this is taken as hung.
constexpr std::chrono::seconds kProbeTimeout{60};
// A saved document larger than this is not taken into memory to be moved over the target.
constexpr std::uintmax_t kLargestDocumentBytes = std::uintmax_t{4} << 30;

constexpr std::string_view kOleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kZipSignature = "PK\x03\x04";

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The first line of the log that reports an error, else nothing.
std::string ErrorLine(const std::string& log) {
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
    if (error || size == 0 || size > kLargestDocumentBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

S_WordProbe ProbeWord(const S_OfficeSettings& settings) {
    S_WordProbe probe;
    S_OfficeSettings quick = settings;
    quick.timeout = std::min(settings.timeout, kProbeTimeout);
    try {
        const C_SofficeRun run(quick);
        const S_SofficeResult result = run.Run({"--version"});
        if (!result.Succeeded()) {
            probe.message = result.message;
            return probe;
        }
        const std::size_t at = result.log.find("LibreOffice ");
        if (at == std::string::npos) {
            probe.message = "LibreOffice (" + settings.soffice.string() + ") gave no version";
            return probe;
        }
        const std::size_t start = at + std::string_view("LibreOffice ").size();
        const std::size_t end = result.log.find_first_of(" \r\n", start);
        probe.version = result.log.substr(start, end == std::string::npos ? end : end - start);
        probe.present = !probe.version.empty();
    } catch (const std::exception& e) {
        probe.message = e.what();
    }
    return probe;
}

std::optional<WordFormat> WordFormatForTarget(const std::filesystem::path& target) {
    const std::string extension = Lower(target.extension().string());
    if (extension == ".doc") {
        return WordFormat::Doc;
    }
    if (extension == ".docx") {
        return WordFormat::Docx;
    }
    return std::nullopt;
}

bool HasWordSignature(std::string_view bytes, WordFormat format) {
    return bytes.starts_with(format == WordFormat::Doc ? kOleSignature : kZipSignature);
}

S_OfficeResult SaveAsWord(const S_OfficeSettings& settings,
                          const std::filesystem::path& rtf,
                          const std::filesystem::path& target,
                          WordFormat format) {
    const bool docx = format == WordFormat::Docx;
    const std::string kind = docx ? "DOCX" : "DOC";
    try {
        const C_SofficeRun run(settings);
        // A link (or copy) under a plain name, so the output's name is known and LibreOffice
        // reads the input as RTF whatever our temporary file is called.
        const std::filesystem::path input = run.Folder() / "document.rtf";
        std::error_code linkError;
        std::filesystem::create_hard_link(rtf, input, linkError);
        if (linkError) {
            std::filesystem::copy_file(rtf, input);
        }
        const std::filesystem::path outDir = run.Folder() / "out";
        std::filesystem::create_directory(outDir);
        const S_SofficeResult result =
            run.Run({"--convert-to", docx ? "docx:MS Word 2007 XML" : "doc:MS Word 97", "--outdir",
                     outDir.string(), input.string()});
        if (!result.Succeeded()) {
            return Failure(result.message, result.log);
        }
        const std::optional<std::string> bytes =
            ReadWhole(outDir / (docx ? "document.docx" : "document.doc"));
        if (!bytes) {
            return Failure("LibreOffice wrote no " + kind + " document", result.log);
        }
        if (!HasWordSignature(*bytes, format)) {
            return Failure("LibreOffice's " + kind + " document is not complete", result.log);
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

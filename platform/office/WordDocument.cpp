/*
 * Asks LibreOffice for its version and turns an RTF into a Word document. The probe makes its own
 * short run, while saving only chooses the values that differ between DOC and DOCX and leaves the
 * run, the checks and the replacing to SaveConvertedDocument.
 */
#include "platform/office/WordDocument.h"

#include "platform/office/C_SofficeRun.h"
#include "platform/office/SaveConvertedDocument.h"

#include <algorithm>

namespace Vantrel::Platform::Office {

namespace {

// "soffice --version" answers at once; a probe that takes longer than this is taken as hung.
constexpr std::chrono::seconds kProbeTimeout{60};
constexpr std::string_view kOleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kZipSignature = "PK\x03\x04";

// Changes only ASCII letters, so the result does not depend on the locale and the bytes of UTF-8
// characters stay as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

S_WordProbe ProbeWord(const S_OfficeSettings& settings) {
    S_WordProbe probe;
    S_OfficeSettings quick = settings;
    // The shorter limit wins: a setting of 300 seconds becomes 60 here, one of 5 stays 5.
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
    // extension() gives the last suffix with its dot, so "a.docx.rtf" counts as ".rtf" and a file
    // named just "doc" has none.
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
    // Filter, output name, signature and label all follow this one flag, because they must agree:
    // a DOCX filter with the DOC signature would refuse every good document.
    const bool docx = format == WordFormat::Docx;
    // The input under a plain name, so LibreOffice reads it as RTF whatever our temporary file
    // is called.
    return SaveConvertedDocument(settings, rtf, target,
                                 {"document.rtf", docx ? "docx:MS Word 2007 XML" : "doc:MS Word 97",
                                  docx ? "document.docx" : "document.doc",
                                  docx ? kZipSignature : kOleSignature, docx ? "DOCX" : "DOC"});
}

} // namespace Vantrel::Platform::Office

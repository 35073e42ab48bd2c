#pragma once

#include "platform/office/S_OfficeSettings.h"
#include "platform/office/SaveConvertedDocument.h"

#include <filesystem>
#include <optional>
#include <string>

// The word processor of the Word conversion, played by LibreOffice headless: the probe that
// says whether one is there and which version, and the step that opens our RTF and saves it
// as a Word document. Every run is a C_SofficeRun (private profile, own child, time-out).
// One thread; nothing here throws for a missing or failing LibreOffice: the result says what
// happened.
namespace Vantrel::Platform::Office {

struct S_WordProbe {
    bool present = false;
    std::string version; // "7.4.7.2"; empty when absent
    std::string message; // why it is absent
};

// Runs "soffice --version" (private profile, time-out) and reads the version from its
// "LibreOffice 7.4.7.2 ..." line.
[[nodiscard]] S_WordProbe ProbeWord(const S_OfficeSettings& settings);

enum class WordFormat { Doc, Docx };

// The Word format a target's extension asks for (".doc" binary, ".docx" OpenXML, any letter
// case); nullopt for any other name.
[[nodiscard]] std::optional<WordFormat> WordFormatForTarget(const std::filesystem::path& target);

// Whether the bytes start as that format's files do: the OLE compound file signature
// D0 CF 11 E0 A1 B1 1A E1 for DOC, a ZIP local header "PK\3\4" for DOCX.
[[nodiscard]] bool HasWordSignature(std::string_view bytes, WordFormat format);

// Opens the RTF in LibreOffice and saves it in the format (filters "MS Word 97" and "MS Word
// 2007 XML"). The document is written into the run's private folder and moves over the target
// only when LibreOffice finished and the file is complete and carries its format's signature;
// on any failure the target is as it was and the RTF is untouched.
[[nodiscard]] S_OfficeResult SaveAsWord(const S_OfficeSettings& settings,
                                        const std::filesystem::path& rtf,
                                        const std::filesystem::path& target,
                                        WordFormat format);

} // namespace Vantrel::Platform::Office

#include "convert/model/ExcelTemplateFile.h"

#include "common/Log.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ParseIntList.h"
#include "convert/model/ParseStringList.h"
#include "convert/model/ReportOrLogMessage.h"
#include "convert/model/TemplateNumbers.h"
#include "platform/text/Utf.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Platform::Xml::XmlDocument;
using Vantrel::Platform::Xml::XmlNode;

constexpr Vantrel::QSR::TMessageSeverity kErrorSeverity = 1;
constexpr std::uint32_t kSaveErrorMessage = 51;
constexpr std::uint32_t kUnknownNodeMessage = 52;
constexpr std::uint32_t kNotTemplateMessage = 53;
constexpr std::uint32_t kNodeNamesMessage = 54;
constexpr std::uint32_t kLoadErrorMessage = 55;
// KVLines -1 is the document's own "no lines measured yet", which a save of a fresh document
// writes; the arrays hold kMaxVLines entries.
constexpr std::int32_t kLowestKVLines = -1;

void Log(Vantrel::Common::LogLevel level,
         const std::filesystem::path& file,
         std::string_view what,
         std::string_view reason) {
    Vantrel::Common::LogMessage(level, "custom Excel template " + file.string() + ": " +
                                           std::string(what) + ": " + std::string(reason));
}

// --- Writing -------------------------------------------------------------------------------

// One element of ExcelParams with its text.
struct ElementText {
    const char* name;
    std::string text;
};

std::string LinesText(const ExcelParams& params, std::int32_t count) {
    std::string text;
    for (std::int32_t i = 0; i < count; ++i) {
        std::array<char, 16> buffer{};
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                           params.aVLines[static_cast<std::size_t>(i)]);
        text.append(buffer.data(), written.ptr).push_back(' ');
    }
    return text;
}

// Nullopt for a code the format cannot carry: a blank would split it into two codes on reading.
std::optional<std::string> TypesText(const ExcelParams& params, std::int32_t count) {
    std::string text;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::u16string& code = params.aVLineTypes[static_cast<std::size_t>(i)];
        if (std::any_of(code.begin(), code.end(), [](char16_t c) { return c <= u' '; })) {
            return std::nullopt;
        }
        text.append(Vantrel::Platform::Utf16ToUtf8(code)).push_back(' ');
    }
    return text;
}

std::optional<std::vector<ElementText>> ElementTexts(const ExcelParams& params) {
    // A count the arrays cannot hold would make a file that no load accepts.
    const std::int32_t kvLines = std::min(params.KVLines, ExcelParams::kMaxVLines);
    const std::int32_t count = std::max(kvLines, 0);
    std::optional<std::string> types = TypesText(params, count);
    if (!types) {
        return std::nullopt;
    }
    return std::vector<ElementText>{
        {"YHLine1", FormatTemplateInteger(params.YHLine1)},
        {"YHLine2", FormatTemplateInteger(params.YHLine2)},
        {"KVLines", FormatTemplateInteger(kvLines)},
        {"XShiftEvenPages", FormatTemplateInteger(params.XShiftEvenPages)},
        {"aVLines", LinesText(params, count)},
        {"aVLineTypes", std::move(*types)},
        {"iVLinesSplit", FormatTemplateInteger(params.iVLinesSplit)},
        {"iKSpacesToCutTokens", FormatTemplateInteger(params.iKSpacesToCutTokens)},
    };
}

bool WriteElement(const XmlNode& parent, const ElementText& element) {
    if (!parent.AppendText("\n\t\t")) {
        return false;
    }
    const XmlNode child = parent.AppendElement(element.name);
    return !child.IsNull() && child.AppendText(element.text);
}

// The whole document with a fixed layout (one tab-indented element to a line), so that a
// template written again from the same settings is the same file byte for byte.
bool BuildTemplate(XmlDocument& xml, const std::vector<ElementText>* elements) {
    if (!xml.AppendProcessingInstruction("xml", "version='1.0'") || !xml.Node().AppendText("\n")) {
        return false;
    }
    const XmlNode root = xml.Node().AppendElement("Template");
    if (root.IsNull() || !root.AppendText("\n\t")) {
        return false;
    }
    const XmlNode params = root.AppendElement("ExcelParams");
    if (params.IsNull()) {
        return false;
    }
    for (const ElementText& element :
         elements != nullptr ? *elements : std::vector<ElementText>{}) {
        if (!WriteElement(params, element)) {
            return false;
        }
    }
    if (!params.AppendText("\n\t") || !root.AppendText("\n\t")) {
        return false;
    }
    const XmlNode options = root.AppendElement("Options");
    return !options.IsNull() && options.AppendText("\n\t") && root.AppendText("\n");
}

} // namespace

bool SaveCustomExcelTemplate(const std::filesystem::path& file,
                             const C_Minimal_4_Conversion_Document* document) {
    std::optional<std::vector<ElementText>> elements;
    if (document != nullptr) {
        elements = ElementTexts(document->excelParams);
        if (!elements) {
            Log(Vantrel::Common::LogLevel::Error, file, "save",
                "a column type code holds a blank or a control character");
            ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
            return false;
        }
    }
    XmlDocument xml;
    if (!BuildTemplate(xml, elements ? &*elements : nullptr)) {
        Log(Vantrel::Common::LogLevel::Error, file, "save", "building the document failed");
        ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
        return false;
    }
    if (const Vantrel::Platform::Xml::XmlResult saved = xml.SaveFile(file); !saved) {
        Log(Vantrel::Common::LogLevel::Error, file, "save", saved.reason);
        ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
        return false;
    }
    return true;
}

// --- Reading -------------------------------------------------------------------------------

namespace {

enum Required : unsigned {
    kYHLine1 = 1U << 0,
    kYHLine2 = 1U << 1,
    kKVLines = 1U << 2,
    kAVLines = 1U << 3,
    kAVLineTypes = 1U << 4,
};
constexpr unsigned kAllRequired = kYHLine1 | kYHLine2 | kKVLines | kAVLines | kAVLineTypes;

// Why a load stopped: the message to report and its insert, with a line for the log.
struct LoadFailure {
    std::uint32_t message = kLoadErrorMessage;
    std::u16string insert;
    std::string reason;
};

// The writer puts exactly one blank after each code, so a text of `count` blank-ended fields
// is split field by field: an empty code (a line the view inserted and nobody typed) keeps its
// place. Any other text is read as blank-separated words.
void ReadVLineTypes(std::u16string_view text,
                    std::int32_t& count,
                    std::span<std::u16string> types) {
    const auto blanks = std::count(text.begin(), text.end(), u' ');
    const bool writerForm = count > 0 && blanks == count && !text.empty() && text.back() == u' ' &&
                            static_cast<std::size_t>(count) <= types.size();
    if (!writerForm) {
        (void)ParseStringList(text, count, types);
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const std::size_t blank = text.find(u' ');
        types[i] = std::u16string(text.substr(0, blank));
        text.remove_prefix(blank + 1);
    }
}

std::optional<LoadFailure>
ReadInteger(const XmlNode& element,
            std::int32_t& field,
            std::int32_t low = std::numeric_limits<std::int32_t>::min(),
            std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
    const std::optional<std::int32_t> value = ReadTemplateInteger(element.Text());
    if (!value || *value < low || *value > high) {
        return LoadFailure{kLoadErrorMessage,
                           {},
                           "bad value in " + std::string(element.Name()) + ": " + element.Text()};
    }
    field = *value;
    return std::nullopt;
}

std::optional<LoadFailure>
ReadElement(const XmlNode& element, ExcelParams& params, unsigned& seen) {
    const std::string_view name = element.Name();
    if (name == "YHLine1" || name == "YHLine2" || name == "XShiftEvenPages" ||
        name == "iVLinesSplit" || name == "iKSpacesToCutTokens") {
        seen |= name == "YHLine1" ? kYHLine1 : name == "YHLine2" ? kYHLine2 : 0U;
        std::int32_t& field = name == "YHLine1"           ? params.YHLine1
                              : name == "YHLine2"         ? params.YHLine2
                              : name == "XShiftEvenPages" ? params.XShiftEvenPages
                              : name == "iVLinesSplit"    ? params.iVLinesSplit
                                                          : params.iKSpacesToCutTokens;
        return ReadInteger(element, field);
    }
    if (name == "KVLines") {
        seen |= kKVLines;
        return ReadInteger(element, params.KVLines, kLowestKVLines, ExcelParams::kMaxVLines);
    }
    const std::u16string text = Vantrel::Platform::Utf8ToUtf16Replacing(element.Text());
    if (name == "aVLines") {
        seen |= kAVLines;
        (void)ParseIntList(text, params.KVLines, params.aVLines);
        return std::nullopt;
    }
    if (name == "aVLineTypes") {
        seen |= kAVLineTypes;
        ReadVLineTypes(text, params.KVLines, params.aVLineTypes);
        return std::nullopt;
    }
    return LoadFailure{kUnknownNodeMessage, Vantrel::Platform::Utf8ToUtf16Replacing(name),
                       "unknown element " + std::string(name)};
}

std::optional<LoadFailure> ReadTemplate(const XmlNode& root, ExcelParams& params) {
    unsigned seen = 0;
    if (root.Name() == "Template") {
        for (XmlNode part = root.FirstChildElement(); !part.IsNull();
             part = part.NextSiblingElement()) {
            if (part.Name() != "ExcelParams") {
                continue;
            }
            for (XmlNode element = part.FirstChildElement(); !element.IsNull();
                 element = element.NextSiblingElement()) {
                if (std::optional<LoadFailure> failed = ReadElement(element, params, seen)) {
                    return failed;
                }
            }
        }
    }
    if (seen == kAllRequired) {
        return std::nullopt;
    }
    const std::uint32_t message = seen == 0 ? kNotTemplateMessage : kNodeNamesMessage;
    return LoadFailure{message, {}, "required elements missing"};
}

} // namespace

bool LoadExcelParams(const std::filesystem::path& file, C_Minimal_4_Conversion_Document& document) {
    XmlDocument xml;
    if (const Vantrel::Platform::Xml::XmlResult loaded = xml.LoadFile(file); !loaded) {
        Log(Vantrel::Common::LogLevel::Error, file, "Failed to load DOM from saved page template",
            loaded.reason);
        ReportOrLogMessage(kLoadErrorMessage, kErrorSeverity);
        return false;
    }
    // Read into a copy: a file that fails half-way leaves the document as it was.
    ExcelParams params = document.excelParams;
    if (const std::optional<LoadFailure> failed = ReadTemplate(xml.DocumentElement(), params)) {
        Log(Vantrel::Common::LogLevel::Error, file, "load", failed->reason);
        ReportOrLogMessage(failed->message, kErrorSeverity, failed->insert);
        return false;
    }
    document.excelParams = params;
    return true;
}

} // namespace Vantrel::QST

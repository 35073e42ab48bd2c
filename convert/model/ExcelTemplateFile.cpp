/*
 * Saves the column settings of a document, and optionally the lines of single pages, as an XML
 * template and loads them back. Saving first turns the settings into named texts, then builds the
 * whole tree in memory and writes the file last. Loading walks the tree into a copy of the
 * settings and a separate page list, stops at the first LoadFailure, and changes the document only
 * once everything has been read. Writer and reader share element names, element order and the
 * blank after each list entry, so a change to one needs the matching change in the other.
 */
#include "convert/model/ExcelTemplateFile.h"

#include "common/Log.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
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
// These numbers select the message passed to ReportOrLogMessage; the detailed cause goes to the
// log alone.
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
    // Not owned: the callers here pass string literals, which outlive the tree being built.
    const char* name;
    std::string text;
};

// Ends every number with a blank, the last one too: 12 and 40 become "12 40 ". The count must
// already lie between 0 and kMaxVLines, since it is not checked here.
std::string LinesText(const ExcelParams& params, std::int32_t count) {
    std::string text;
    for (std::int32_t i = 0; i < count; ++i) {
        // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always
        // fits and its error code needs no test.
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
        // The blank follows an empty code as well, which is how ReadVLineTypes can find its place
        // again: "D", an empty code and "-" become "D  - ", with three blanks for three codes.
        text.append(Vantrel::Platform::Utf16ToUtf8(code)).push_back(' ');
    }
    return text;
}

std::optional<std::vector<ElementText>> ElementTexts(const ExcelParams& params) {
    // A count the arrays cannot hold would make a file that no load accepts.
    const std::int32_t kvLines = std::min(params.KVLines, ExcelParams::kMaxVLines);
    // A KVLines of -1 is written as -1 with two empty lists, while 300 is written as 250 with 250
    // entries in each list.
    const std::int32_t count = std::max(kvLines, 0);
    std::optional<std::string> types = TypesText(params, count);
    if (!types) {
        return std::nullopt;
    }
    // KVLines has to stand before the two lists, because ReadElement parses each list with the
    // count it has read so far.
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

// The indent is text of the parent in front of the child, so the file's layout is part of the tree
// itself. A false result means the tree is incomplete and must not be saved.
bool WriteElement(const XmlNode& parent, const ElementText& element, std::string_view indent) {
    if (!parent.AppendText(indent)) {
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
    // Without elements, as in a save with no document, ExcelParams is written with no settings
    // inside. The conditional yields a temporary vector that lives until the loop ends.
    for (const ElementText& element :
         elements != nullptr ? *elements : std::vector<ElementText>{}) {
        if (!WriteElement(params, element, "\n\t\t")) {
            return false;
        }
    }
    if (!params.AppendText("\n\t") || !root.AppendText("\n\t")) {
        return false;
    }
    const XmlNode options = root.AppendElement("Options");
    // The root's text now ends with a line break, so BuildPages has to add only one tab before its
    // own element.
    return !options.IsNull() && options.AppendText("\n\t") && root.AppendText("\n");
}

// A section of a page: its top and its boundaries with their types.
std::optional<std::vector<ElementText>> SectionTexts(const ExcelParams& section) {
    // A section has no "not measured yet" state: -1 becomes 0 here, and ReadSection does the same
    // on the way back.
    const std::int32_t count = std::clamp(section.KVLines, 0, ExcelParams::kMaxVLines);
    std::optional<std::string> types = TypesText(section, count);
    if (!types) {
        return std::nullopt;
    }
    // ReadSection accepts exactly these four names and refuses the file for any other, so an
    // element added here needs a branch there.
    return std::vector<ElementText>{
        {"Top", FormatTemplateInteger(section.top)},
        {"KVLines", FormatTemplateInteger(count)},
        {"aVLines", LinesText(section, count)},
        {"aVLineTypes", std::move(*types)},
    };
}

std::string RowLinesText(const std::vector<std::int32_t>& lines) {
    std::string text;
    for (const std::int32_t line : lines) {
        text.append(FormatTemplateInteger(line)).push_back(' ');
    }
    return text;
}

// Writes the number, then the row lines, then one Section for each column template. RowLines is
// present even when the page has none.
bool WritePage(const XmlNode& pages, const S_PageCustomLines& lines) {
    if (!pages.AppendText("\n\t\t")) {
        return false;
    }
    const XmlNode page = pages.AppendElement("Page");
    if (page.IsNull() ||
        !WriteElement(page, {"Number", FormatTemplateInteger(lines.page)}, "\n\t\t\t") ||
        !WriteElement(page, {"RowLines", RowLinesText(lines.rowLines)}, "\n\t\t\t")) {
        return false;
    }
    for (const ExcelParams& section : lines.sections) {
        // A type code that the format cannot carry ends the whole save here, before SaveFile is
        // reached.
        const std::optional<std::vector<ElementText>> texts = SectionTexts(section);
        if (!texts || !page.AppendText("\n\t\t\t")) {
            return false;
        }
        const XmlNode element = page.AppendElement("Section");
        if (element.IsNull()) {
            return false;
        }
        for (const ElementText& text : *texts) {
            if (!WriteElement(element, text, "\n\t\t\t\t")) {
                return false;
            }
        }
        if (!element.AppendText("\n\t\t\t")) {
            return false;
        }
    }
    return page.AppendText("\n\t\t");
}

// The pages' own lines after the options, only when some page has lines: a template of
// column lines alone stays as it was.
bool BuildPages(XmlDocument& xml, const std::vector<S_PageCustomLines>& pages) {
    if (pages.empty()) {
        return true;
    }
    const XmlNode root = xml.DocumentElement();
    if (!root.AppendText("\t")) {
        return false;
    }
    const XmlNode element = root.AppendElement("Pages");
    if (element.IsNull()) {
        return false;
    }
    for (const S_PageCustomLines& page : pages) {
        if (!WritePage(element, page)) {
            return false;
        }
    }
    return element.AppendText("\n\t") && root.AppendText("\n");
}

} // namespace

bool SaveCustomExcelTemplate(const std::filesystem::path& file,
                             const C_Minimal_4_Conversion_Document* document) {
    // With no pages the Pages element is left out, and loading such a file keeps the page lines
    // the document already has.
    return SaveCustomExcelTemplate(file, document, {});
}

bool SaveCustomExcelTemplate(const std::filesystem::path& file,
                             const C_Minimal_4_Conversion_Document* document,
                             const std::vector<S_PageCustomLines>& pages) {
    std::optional<std::vector<ElementText>> elements;
    if (document != nullptr) {
        // The codes are checked before any tree is built, so that the log can name this cause
        // instead of a general building failure.
        elements = ElementTexts(document->excelParams);
        if (!elements) {
            Log(Vantrel::Common::LogLevel::Error, file, "save",
                "a column type code holds a blank or a control character");
            ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
            return false;
        }
    }
    XmlDocument xml;
    // Without a document the pages are dropped too, leaving a bare template.
    if (!BuildTemplate(xml, elements ? &*elements : nullptr) ||
        !BuildPages(xml, document != nullptr ? pages : std::vector<S_PageCustomLines>{})) {
        Log(Vantrel::Common::LogLevel::Error, file, "save", "building the document failed");
        ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
        return false;
    }
    // The file is first touched here, with the tree complete; a failure further up leaves an
    // existing template unchanged.
    if (const Vantrel::Platform::Xml::XmlResult saved = xml.SaveFile(file); !saved) {
        Log(Vantrel::Common::LogLevel::Error, file, "save", saved.reason);
        ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
        return false;
    }
    return true;
}

// --- Reading -------------------------------------------------------------------------------

namespace {

// One bit for each element a template must have. XShiftEvenPages, iVLinesSplit and
// iKSpacesToCutTokens have none: when they are missing, the document's present values stay.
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
    // Filled only for an unknown element, whose name becomes part of the message; otherwise it
    // stays empty.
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
    // With a count of 3, "D  - " has three blanks and a blank at its end, so it splits into "D",
    // an empty code and "-". "D - X" has two blanks and goes to ParseStringList. The size test
    // keeps the loop below inside the span.
    const bool writerForm = count > 0 && blanks == count && !text.empty() && text.back() == u' ' &&
                            static_cast<std::size_t>(count) <= types.size();
    if (!writerForm) {
        (void)ParseStringList(text, count, types);
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        // The blanks were counted above, so a blank is found on every turn and the text is used up
        // exactly at the last one.
        const std::size_t blank = text.find(u' ');
        types[i] = std::u16string(text.substr(0, blank));
        text.remove_prefix(blank + 1);
    }
}

// An empty result means success, here and in the other functions that return a LoadFailure. The
// field is written only after the text has parsed and lies within low and high, so a failure
// leaves it as it was.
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

// Unknown names stop the load instead of being skipped. The name goes both into the user's message
// and into the log line.
std::optional<LoadFailure> UnknownElement(std::string_view name) {
    return LoadFailure{kUnknownNodeMessage, Vantrel::Platform::Utf8ToUtf16Replacing(name),
                       std::string("unknown element ").append(name)};
}

// Handles the elements of ExcelParams and, through ReadSection, those of a section. The seen bit
// is set before the value is read, which does no harm because a bad value ends the load anyway. If
// an element occurs twice, the later one overwrites the earlier.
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
        // The upper bound matters beyond this field: KVLines is the count for two arrays of 250
        // entries, so 251 must fail here.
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
    return UnknownElement(name);
}

std::optional<LoadFailure> ReadSection(const XmlNode& element, ExcelParams& section) {
    // Starts from the defaults, except that KVLines is 0 instead of -1, so a section without lines
    // has a plain count of none.
    section = ExcelParams{};
    section.KVLines = 0;
    // ReadElement needs somewhere to set its bits, but the result is not used: no element of a
    // section is required.
    unsigned seen = 0;
    for (XmlNode child = element.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        const std::string_view name = child.Name();
        if (name == "Top") {
            if (std::optional<LoadFailure> failed = ReadInteger(child, section.top)) {
                return failed;
            }
            continue;
        }
        // The filter must come before ReadElement, which would also accept document settings such
        // as YHLine1 inside a section.
        if (name != "KVLines" && name != "aVLines" && name != "aVLineTypes") {
            return UnknownElement(name);
        }
        if (std::optional<LoadFailure> failed = ReadElement(child, section, seen)) {
            return failed;
        }
    }
    section.KVLines = std::max(section.KVLines, 0);
    return std::nullopt;
}

std::optional<LoadFailure> ReadRowLines(const XmlNode& element, std::vector<std::int32_t>& lines) {
    constexpr std::int32_t kMost = C_Minimal_4_Conversion_PageTreeNode_or_Page::kMaxRowLines;
    // The buffer and the count have one slot more than the limit. A list that is too long then
    // shows as a count above kMost and is refused, instead of passing as a full list that was cut.
    std::vector<std::int32_t> values(static_cast<std::size_t>(kMost) + 1);
    std::int32_t count = kMost + 1;
    (void)ParseIntList(Vantrel::Platform::Utf8ToUtf16Replacing(element.Text()), count, values);
    if (count > kMost) {
        return LoadFailure{kLoadErrorMessage, {}, "more than 1000 row lines on a page"};
    }
    values.resize(static_cast<std::size_t>(count));
    // Row lines are handed on in ascending order whatever their order in the file; equal values
    // are kept. A second RowLines element replaces the first one's list.
    std::sort(values.begin(), values.end());
    lines = std::move(values);
    return std::nullopt;
}

std::optional<LoadFailure> ReadPage(const XmlNode& element, S_PageCustomLines& page) {
    bool numbered = false;
    for (XmlNode child = element.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        const std::string_view name = child.Name();
        std::optional<LoadFailure> failed;
        if (name == "Number") {
            numbered = true;
            // Page numbers start at 1, so 0 or a negative number ends the load.
            failed = ReadInteger(child, page.page, 1);
        } else if (name == "RowLines") {
            failed = ReadRowLines(child, page.rowLines);
        } else if (name == "Section") {
            // Tested before the new section is added, so a page never holds more than
            // kMaxSections. ReadSection then fills the added entry in place.
            if (page.sections.size() >= S_PageCustomLines::kMaxSections) {
                return LoadFailure{kLoadErrorMessage, {}, "too many sections on a page"};
            }
            failed = ReadSection(child, page.sections.emplace_back());
        } else {
            return UnknownElement(name);
        }
        if (failed) {
            return failed;
        }
    }
    if (!numbered) {
        return LoadFailure{kNodeNamesMessage, {}, "a page without its number"};
    }
    // Orders the sections by the y from which they apply. The sort is stable, so equal tops keep
    // their file order: 300, 0, 300 becomes 0, then the first 300, then the second.
    std::stable_sort(page.sections.begin(), page.sections.end(),
                     [](const ExcelParams& a, const ExcelParams& b) { return a.top < b.top; });
    return std::nullopt;
}

std::optional<LoadFailure> ReadPages(const XmlNode& part, std::vector<S_PageCustomLines>& pages) {
    // Counts over all pages of the part. The total is tested after each page, and because a page
    // has its own limit, at most one page's sections are read beyond it.
    std::size_t sections = 0;
    for (XmlNode element = part.FirstChildElement(); !element.IsNull();
         element = element.NextSiblingElement()) {
        if (element.Name() != "Page") {
            return UnknownElement(element.Name());
        }
        if (std::optional<LoadFailure> failed = ReadPage(element, pages.emplace_back())) {
            return failed;
        }
        sections += pages.back().sections.size();
        if (sections > S_PageCustomLines::kMaxTemplateSections) {
            return LoadFailure{kLoadErrorMessage, {}, "too many sections in the template"};
        }
    }
    return std::nullopt;
}

std::optional<LoadFailure> ReadTemplate(const XmlNode& root,
                                        ExcelParams& params,
                                        std::optional<std::vector<S_PageCustomLines>>& pages) {
    // Collects the required elements over the whole file. A root with another name leaves it at 0,
    // which ends as "not a template" below.
    unsigned seen = 0;
    if (root.Name() == "Template") {
        for (XmlNode part = root.FirstChildElement(); !part.IsNull();
             part = part.NextSiblingElement()) {
            if (part.Name() == "Pages") {
                // The emplace records that a Pages part exists even if it holds no page. A second
                // Pages part starts a new list and discards the first.
                if (std::optional<LoadFailure> failed = ReadPages(part, pages.emplace())) {
                    return failed;
                }
                continue;
            }
            // Other parts, such as the Options element the writer adds, are skipped. That
            // tolerance holds only at this level; inside ExcelParams and Pages an unknown name
            // stops the load.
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
    // Tells a foreign file from a damaged template. With no required element seen the first
    // message applies; with all but aVLineTypes, seen is 15 instead of 31 and the second one does.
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
    // Stays empty when the template has no Pages part, and the document's page lines are then
    // kept. A Pages part without any page gives an empty list instead, and that clears them.
    std::optional<std::vector<S_PageCustomLines>> pages;
    if (const std::optional<LoadFailure> failed =
            ReadTemplate(xml.DocumentElement(), params, pages)) {
        Log(Vantrel::Common::LogLevel::Error, file, "load", failed->reason);
        ReportOrLogMessage(failed->message, kErrorSeverity, failed->insert);
        return false;
    }
    // The document changes from here on, after the last check that can refuse the file, so
    // settings and page lines are taken over together.
    document.excelParams = params;
    if (pages) {
        // A template that carries page lines replaces those of every page.
        ClearPageCustomLines(document);
        PutPageCustomLines(document, *pages);
    }
    return true;
}

} // namespace Vantrel::QST

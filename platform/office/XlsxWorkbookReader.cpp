// An XLSX package read into the workbook model: sheet names and cell values.
#include "platform/office/XlsxWorkbookReader.h"

#include "platform/office/ExcelWorkbookModel.h"
#include "platform/text/Utf.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/zip/ZipReader.h"

#include <map>
#include <optional>
#include <vector>

namespace Vantrel::Platform::Office {

namespace {

// 64 MiB for one part, used both for the size the package states and as the XML parser's own
// limit.
constexpr std::size_t kMaxPartBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxSharedStrings = 4'000'000;

// The element's name without its namespace prefix.
std::string_view LocalName(const Xml::XmlNode& node) {
    // A package may bind the spreadsheet namespace to a prefix, so "x:sheetData" and "sheetData"
    // must both match "sheetData".
    const std::string_view name = node.Name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child element of that local name, or a null node.
Xml::XmlNode Child(const Xml::XmlNode& parent, std::string_view name) {
    for (Xml::XmlNode child = parent.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (LocalName(child) == name) {
            return child;
        }
    }
    return {};
}

// Every text of the element's <t> descendants (a rich text's runs joined).
std::string TextOf(const Xml::XmlNode& node, int depth = 0) {
    if (LocalName(node) == "t") {
        return node.Text();
    }
    std::string text;
    // Bounds the recursion on deeply nested input. An ordinary rich text (si, r, t) reaches only
    // depth 2; at depth 5 a t element still gives its text, but nothing below other elements is
    // visited.
    if (depth > 4) {
        return text;
    }
    for (Xml::XmlNode child = node.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (LocalName(child) != "rPh") { // phonetic hints are not the cell's text
            text += TextOf(child, depth + 1);
        }
    }
    return text;
}

// An XLSX file as a set of named XML parts. Open comes first and returns an empty string on
// success; after that Load and Has look parts up by their full name in the package, such as
// "xl/workbook.xml".
class XlsxPackage {
  public:
    std::string Open(const std::filesystem::path& file) {
        const Zip::ZipResult opened = zip.Open(file);
        return opened ? std::string()
                      : std::string("not a spreadsheet package: ").append(opened.message);
    }
    // The part parsed; false (with why) when it is missing, too large or malformed.
    bool Load(std::string_view name, Xml::XmlDocument& document, std::string& error) const {
        const Zip::ZipEntryInfo* entry = zip.Find(name);
        if (entry == nullptr) {
            error = std::string("the package has no ").append(name);
            return false;
        }
        // Checked before ReadEntry, so an oversized part is refused without being unpacked.
        if (entry->size > kMaxPartBytes) {
            error = std::string(name).append(" is too large");
            return false;
        }
        std::string bytes;
        if (const Zip::ZipResult read = zip.ReadEntry(name, bytes); !read) {
            error = std::string(name).append(": ").append(read.message);
            return false;
        }
        Xml::XmlLimits limits;
        limits.maxFileBytes = kMaxPartBytes;
        if (!document.LoadText(bytes, limits)) {
            error = std::string(name).append(" is not well-formed XML");
            return false;
        }
        return true;
    }
    [[nodiscard]] bool Has(std::string_view name) const { return zip.Find(name) != nullptr; }

  private:
    Zip::ZipReader zip;
};

// The part a workbook relationship's target names ("worksheets/sheet1.xml" from xl/, or an
// absolute "/xl/...").
std::string PartOfTarget(std::string_view target) {
    // Entry names in the package have no leading slash: "/xl/worksheets/sheet1.xml" loses its
    // slash, and "worksheets/sheet1.xml" gets "xl/" in front, so both name the same part.
    if (!target.empty() && target.front() == '/') {
        return std::string(target.substr(1));
    }
    return std::string("xl/").append(target);
}

// Column and row (from 1) of a reference such as "B7"; nullopt when it is not one.
std::optional<std::pair<std::int32_t, std::int32_t>> CellOf(std::string_view reference) {
    std::int64_t column = 0;
    std::size_t i = 0;
    // The letters are digits of base 26 with A as 1: "AB7" gives 1 * 26 + 2 = 28. At most three
    // letters and eight digits are taken, which keeps both numbers far from overflow.
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 3; ++i) {
        column = column * 26 + (reference[i] - 'A' + 1);
    }
    std::int64_t row = 0;
    std::size_t digits = 0;
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && digits < 8;
         ++i, ++digits) {
        row = row * 10 + (reference[i] - '0');
    }
    // Characters left over mean it was no plain reference: "b7", "$B$7" and "B7:C9" all stop early
    // and are refused. A missing letter or digit part leaves a 0 and is refused too.
    if (i != reference.size() || column < 1 || row < 1 ||
        column > ExcelWorkbookModel::kMaxColumns || row > ExcelWorkbookModel::kMaxRows) {
        return std::nullopt;
    }
    // The row comes first: "B7" gives {7, 2}.
    return std::pair{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)};
}

// One sheet as the workbook lists it: the name shown to the user and the package part that holds
// its cells.
struct S_SheetPart {
    std::u16string name;
    std::string part;
};

struct S_ReadCell {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::u16string typed; // as a user would type it (texts with a leading apostrophe)
};

// Appends the sheet's cells that have a value to `cells`, in file order. The position comes from
// each cell's own "r" attribute; the row element's number is not read. `shared` must be filled
// beforehand, since a cell of type "s" holds only an index into it.
bool ReadSheetCells(const Xml::XmlDocument& sheet,
                    const std::vector<std::string>& shared,
                    std::vector<S_ReadCell>& cells) {
    const Xml::XmlNode data = Child(sheet.DocumentElement(), "sheetData");
    for (Xml::XmlNode row = data.IsNull() ? Xml::XmlNode{} : data.FirstChildElement();
         !row.IsNull(); row = row.NextSiblingElement()) {
        for (Xml::XmlNode cell = row.FirstChildElement(); !cell.IsNull();
             cell = cell.NextSiblingElement()) {
            const std::optional<std::string_view> reference = cell.Attribute("r");
            const auto at = reference ? CellOf(*reference) : std::nullopt;
            if (LocalName(cell) != "c" || !at) {
                continue;
            }
            // A cell without a type is a number, as the file format defines it.
            const std::string_view type = cell.Attribute("t").value_or("n");
            const Xml::XmlNode value = Child(cell, "v");
            std::string text;
            bool isText = true;
            if (type == "s") {
                const std::string index = value.IsNull() ? std::string() : value.Text();
                std::size_t n = 0;
                // The index counts from 0, so a value of 3 means the fourth shared text. stoul
                // throws on an empty or non-numeric index; such a cell is skipped, as is one whose
                // index is past the end, and the rest of the sheet is still read.
                try {
                    n = static_cast<std::size_t>(std::stoul(index));
                } catch (const std::exception&) {
                    continue;
                }
                if (n >= shared.size()) {
                    continue;
                }
                text = shared[n];
            } else if (type == "inlineStr") {
                const Xml::XmlNode inlineText = Child(cell, "is");
                text = inlineText.IsNull() ? std::string() : TextOf(inlineText);
            } else if (type == "str") {
                text = value.IsNull() ? std::string() : value.Text();
            } else if (!value.IsNull()) {
                text = value.Text(); // n, b, d and e: the value as it stands
                // Dates and errors such as "#N/A" are kept as texts; numbers and booleans go in
                // unmarked.
                isText = type == "d" || type == "e";
            }
            // Must come before the apostrophe is added, or an empty cell would be stored as a lone
            // apostrophe.
            if (text.empty()) {
                continue;
            }
            std::u16string typed = Utf8ToUtf16Replacing(text);
            // The apostrophe marks the value as text, so a text "007" goes in as "'007" and is not
            // taken for the number 7.
            if (isText) {
                typed.insert(typed.begin(), u'\'');
            }
            cells.push_back({at->first, at->second, std::move(typed)});
        }
    }
    return true;
}

} // namespace

// Works in two stages: first every part is loaded and its cells collected, then a new model is
// filled from them. `workbook` is assigned only at the end, so an error returned on the way leaves
// it as it was. The result is the reason for the failure, or empty on success.
std::string ReadXlsxWorkbook(const std::filesystem::path& file, ExcelWorkbookModel& workbook) {
    XlsxPackage package;
    if (std::string error = package.Open(file); !error.empty()) {
        return error;
    }
    std::string error;
    Xml::XmlDocument book;
    Xml::XmlDocument relations;
    if (!package.Load("xl/workbook.xml", book, error) ||
        !package.Load("xl/_rels/workbook.xml.rels", relations, error)) {
        return error;
    }
    // Relationship id to part name, for example "rId1" to "xl/worksheets/sheet1.xml".
    // Relationships of other kinds are in here too but are not looked up; if an id occurs twice,
    // the later one wins.
    std::map<std::string, std::string> targets;
    for (Xml::XmlNode relation = relations.DocumentElement().FirstChildElement();
         !relation.IsNull(); relation = relation.NextSiblingElement()) {
        const auto id = relation.Attribute("Id");
        const auto target = relation.Attribute("Target");
        if (id && target) {
            targets[std::string(*id)] = PartOfTarget(*target);
        }
    }
    std::vector<S_SheetPart> sheets;
    const Xml::XmlNode list = Child(book.DocumentElement(), "sheets");
    for (Xml::XmlNode sheet = list.IsNull() ? Xml::XmlNode{} : list.FirstChildElement();
         !sheet.IsNull(); sheet = sheet.NextSiblingElement()) {
        const auto name = sheet.Attribute("name");
        const auto id = sheet.Attribute("r:id");
        // The end iterator covers both a sheet without an id and one whose id has no relationship;
        // either way the sheet is left out.
        const auto found = id ? targets.find(std::string(*id)) : targets.end();
        if (name && found != targets.end()) {
            if (sheets.size() >= static_cast<std::size_t>(ExcelWorkbookModel::kMaxSheets)) {
                return "the workbook has too many sheets";
            }
            sheets.push_back({Utf8ToUtf16Replacing(*name), found->second});
        }
    }
    if (sheets.empty()) {
        return "the workbook has no sheet";
    }
    std::vector<std::string> shared;
    // The part is optional: a workbook may hold only numbers or inline texts. The list then stays
    // empty.
    if (package.Has("xl/sharedStrings.xml")) {
        Xml::XmlDocument strings;
        if (!package.Load("xl/sharedStrings.xml", strings, error)) {
            return error;
        }
        for (Xml::XmlNode item = strings.DocumentElement().FirstChildElement(); !item.IsNull();
             item = item.NextSiblingElement()) {
            if (LocalName(item) == "si") {
                if (shared.size() >= kMaxSharedStrings) {
                    return "the workbook has too many texts";
                }
                // Cells refer to these texts by position, so an item without text is pushed as
                // well; leaving it out would shift every later index.
                shared.push_back(TextOf(item));
            }
        }
    }
    // cells[i] belongs to sheets[i]; the filling below relies on the two running in step.
    std::vector<std::vector<S_ReadCell>> cells(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        Xml::XmlDocument sheet;
        if (!package.Load(sheets[i].part, sheet, error)) {
            return error;
        }
        ReadSheetCells(sheet, shared, cells[i]);
    }
    // Everything was read: the model takes it.
    ExcelWorkbookModel read;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i + 1);
        // A new model is taken to have its first sheet already, so sheets are added from the
        // second on: for i = 1 the index is 2 and the new sheet goes in after sheet 1.
        if (index > 1) {
            read.AddSheetAfter(index - 1);
        }
        // Naming and setting values take no sheet number, so the sheet has to be selected before
        // them.
        read.SelectSheet(index);
        read.SetSheetName(sheets[i].name);
        for (const S_ReadCell& cell : cells[i]) {
            read.SetValue(cell.row, cell.column, cell.typed);
        }
    }
    // Without this the last sheet filled would stay the selected one.
    read.SelectSheet(1);
    workbook = std::move(read);
    return {};
}

} // namespace Vantrel::Platform::Office

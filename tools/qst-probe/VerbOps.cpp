/*
 * Opens a PDF, fetches one page through the creator and walks its operators, writing each to
 * standard output as it is visited. PrintOperator goes through the operand slots in order, number
 * before string within a slot, and then adds the object and the inline image. Objects and quoted
 * strings pass through the probe's object printer and Compact, which keeps an operator on one
 * line. A file that does not open or a page that cannot be read throws before anything is printed.
 */
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <array>
#include <charconv>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Vantrel::Probe {

namespace {

using QST::S_PDF_Operator;

// Gives the shortest text that reads back as the same double, whatever the locale: 20.5 prints as
// "20.5" and 12.0 as "12".
std::string Number(double value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : "?";
}

// One value on one line: the probe's object printer with its line breaks folded.
std::string Compact(const QST::S_PDF_Object& object) {
    std::ostringstream text;
    PrintObject(text, object);
    std::string folded;
    // Remembers a separator until another visible character follows, so white space at either end
    // disappears. An array printed as "[", "(A)", "-120" and "]" on separate indented lines
    // becomes "[ (A) -120 ]".
    bool space = false;
    for (const char c : text.str()) {
        const bool white = c == '\n' || c == ' ';
        if (white) {
            space = !folded.empty();
            continue;
        }
        if (space) {
            folded += ' ';
            space = false;
        }
        folded += c;
    }
    return folded;
}

// The family of a colour space by its type code, as the file names it.
std::string SpaceName(const QST::S_PDF_ColorSpaceEntry& entry) {
    using Space = QST::S_PDF_ColorSpace;
    // The Default spaces have codes of their own but share the names of the Device ones. Keep the
    // array size equal to the number of rows: a larger size would leave a row with a null name.
    constexpr std::array<std::pair<std::int32_t, const char*>, 15> kNames{{
        {Space::kCalCMYK, "CalCMYK"},
        {Space::kCalRGB, "CalRGB"},
        {Space::kCalGray, "CalGray"},
        {Space::kLab, "Lab"},
        {Space::kICCBased, "ICCBased"},
        {Space::kDeviceRGB, "DeviceRGB"},
        {Space::kDeviceCMYK, "DeviceCMYK"},
        {Space::kDeviceGray, "DeviceGray"},
        {Space::kDefaultRGB, "DeviceRGB"},
        {Space::kDefaultCMYK, "DeviceCMYK"},
        {Space::kDefaultGray, "DeviceGray"},
        {Space::kSeparation, "Separation"},
        {Space::kDeviceN, "DeviceN"},
        {Space::kIndexed, "Indexed"},
        {Space::kPattern, "Pattern"},
    }};
    for (const auto& [code, name] : kNames) {
        if (entry.colorSpace != nullptr && entry.TypeCode() == code) {
            return name;
        }
    }
    return "?";
}

// Wraps the bytes in a temporary string object so that the quoting and escaping are the object
// printer's own.
std::string Quoted(std::string_view bytes) {
    QST::S_PDF_Object node;
    node.type = QST::PdfType::String;
    node.SetText(bytes);
    return Compact(node);
}

std::string InlineImage(const QST::S_PDF_XObject& image) {
    // The text brings its own leading space, because PrintOperator puts none before it.
    std::string text = " W=" + std::to_string(image.width) + " H=" + std::to_string(image.height) +
                       " BPC=" + std::to_string(image.bitsPerComponent);
    if (image.colorSpace != nullptr) {
        text += " CS=" + SpaceName(*image.colorSpace);
    }
    if (image.imageMask != 0) {
        text += " IM";
    }
    return text + " bytes=" + std::to_string(image.length);
}

void PrintOperator(std::ostream& out, const S_PDF_Operator& node) {
    out << QST::OpcodeKeyword(node.opcode) << ' ' << node.opcode;
    for (std::size_t i = 0; i < S_PDF_Operator::kOperands; ++i) {
        if (node.HasNumber(i)) {
            out << ' ' << Number(node.numbers[i]);
        }
        // A non-zero flag marks a string, which prints even when it is empty. Without the flag the
        // text is a name, and an empty one means the slot has nothing to show.
        if (!node.strings[i].empty() || node.stringFlags[i] != 0) {
            out << ' '
                << (node.stringFlags[i] != 0 ? Quoted(node.strings[i]) : "/" + node.strings[i]);
        }
    }
    if (node.object != nullptr) {
        out << ' ' << Compact(*node.object);
    }
    if (node.inlineImage != nullptr) {
        out << InlineImage(*node.inlineImage);
    }
    out << '\n';
}

} // namespace

// The operator list of one page, one operator a line: keyword, opcode and the operands the node
// keeps (numbers, /names, (strings), objects, inline-image fields).
int RunOpsVerb(std::span<const std::string> args) {
    const ReaderArgs parsed = ParseReaderArgs(args, 2);
    const std::int32_t pageNumber = ParseObjectNumber(parsed.positional[1]);
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    const std::u16string password(parsed.password.begin(), parsed.password.end());
    if (!document.Open(parsed.positional[0], password, 1)) {
        throw std::runtime_error("cannot open " + parsed.positional[0]);
    }
    QST::C_PDF_Creator creator(document);
    const QST::S_PDF_PageEx* page = creator.GetPdfPage(pageNumber);
    if (page == nullptr) {
        throw std::runtime_error("page " + parsed.positional[1] + " cannot be read");
    }
    (void)creator.ForEachOperator(*page, [](const S_PDF_Operator& node) {
        PrintOperator(std::cout, node);
        return true;
    });
    return kExitOk;
}

} // namespace Vantrel::Probe

/*
 * Collects what the form widgets of a page show, each as a reference to an existing appearance
 * stream or as content operators made from the field's value. The page's annotations are walked in
 * order, and hidden ones and those without a usable rectangle are dropped. The normal appearance
 * is then looked up. Content is made when the form asks for it or no stream was found, and it
 * takes the place of the stream; when none can be made, the stream is used if there is one.
 */
#include "pdf/reader/WidgetAppearances.h"

#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/reader/PdfTextString.h"
#include "pdf/reader/S_PDF_Annotation.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace Vantrel::QST {

namespace {

// Annotation flags that keep an annotation off the page.
constexpr std::int64_t kHidden = 2;
constexpr std::int64_t kNoView = 32;

// Accepts the two corners in either order: [100 700 50 650] becomes 50, 650, 100, 700. An array
// with fewer than four elements gives nothing, elements past the fourth are ignored, and an
// element that is not a number counts as 0.
std::optional<std::array<double, 4>> ReadRect(const S_PDF_Object* value,
                                              C_PDF_ObjectResolver& resolver) {
    const auto array = S_PDF_ResolvedValue::Of(value, resolver);
    if (!array.Is(PdfType::Array)) {
        return std::nullopt;
    }
    std::array<double, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const S_PDF_Object* element = array.Element(i);
        if (element == nullptr) {
            return std::nullopt;
        }
        numbers[i] = ReadNumber(element, resolver);
    }
    const std::array<double, 4> rect{
        std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
        std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
    // Written as negated comparisons so that a NaN, for which every comparison is false, is
    // refused along with empty rectangles.
    if (!(rect[2] - rect[0] > 0.0) || !(rect[3] - rect[1] > 0.0)) {
        return std::nullopt;
    }
    return rect;
}

// The reference to the normal appearance stream: N itself, or N's entry for the state AS.
const S_PDF_Object* NormalAppearance(const S_PDF_Annotation& widget,
                                     C_PDF_ObjectResolver& resolver,
                                     S_PDF_ResolvedValue& appearances,
                                     S_PDF_ResolvedValue& states) {
    // The caller passes in both records because the returned pointer may lead into a node they
    // own; they must outlive its use.
    appearances = S_PDF_ResolvedValue::Of(widget.Value("AP"), resolver);
    const S_PDF_Object* normal = appearances.Lookup("N");
    if (normal == nullptr || !normal->Is(PdfType::Reference)) {
        // A dictionary of states written in place.
        if (normal == nullptr || !normal->Is(PdfType::Dictionary)) {
            return nullptr;
        }
        // AS names the state that applies. With AS /On and the states /On 12 0 R and /Off 13 0 R,
        // the result is the reference 12 0; without AS there is no way to choose.
        const S_PDF_Object* state = widget.Value("AS");
        if (state == nullptr || !state->Is(PdfType::Name)) {
            return nullptr;
        }
        const S_PDF_Object* chosen = normal->Lookup(state->Text());
        return chosen != nullptr && chosen->Is(PdfType::Reference) ? chosen : nullptr;
    }
    // A reference does not say what it leads to, so it has to be resolved to tell a single stream
    // from a dictionary of states.
    states = S_PDF_ResolvedValue::Of(normal, resolver);
    if (states.Is(PdfType::Stream)) {
        // Returns the reference and not the resolved stream, so the caller copies a small node and
        // no stream data.
        return normal;
    }
    const S_PDF_Object* state = widget.Value("AS");
    if (!states.Is(PdfType::Dictionary) || state == nullptr || !state->Is(PdfType::Name)) {
        return nullptr;
    }
    const S_PDF_Object* chosen = states.Lookup(state->Text());
    return chosen != nullptr && chosen->Is(PdfType::Reference) ? chosen : nullptr;
}

// The most lines made for one field: a list box shows only what its rectangle holds anyway.
constexpr std::size_t kMaxMadeLines = 200;
// The most characters of one made line.
constexpr std::size_t kMaxLineUnits = 2000;

std::string Number(double value) {
    // to_chars ignores the locale, so the decimal separator is a point, as PDF syntax demands. 12
    // becomes "12.00", and a value that is not finite becomes "0.00".
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                      std::isfinite(value) ? value : 0.0, std::chars_format::fixed, 2);
    return std::string(buffer.data(), result.ptr);
}

// A value's text: a text string decoded, a name as it is.
std::u16string TextOf(const S_PDF_Object& value) {
    if (value.Is(PdfType::String)) {
        return DecodePdfTextString(value.Payload());
    }
    if (value.Is(PdfType::Name)) {
        const std::string_view name = value.Text();
        return {name.begin(), name.end()};
    }
    return {};
}

// The text of an option: a text string, or the second (shown) element of an export pair.
std::u16string OptionText(const S_PDF_Object& option, C_PDF_ObjectResolver& resolver) {
    const auto resolved = S_PDF_ResolvedValue::Of(&option, resolver);
    if (resolved.Is(PdfType::Array)) {
        // The pair [(US) (United States)] shows "United States"; an array with a single element
        // falls back to that one.
        const S_PDF_Object* shown = resolved.Element(1);
        shown = shown != nullptr ? shown : resolved.Element(0);
        const auto text = S_PDF_ResolvedValue::Of(shown, resolver);
        return text.value != nullptr ? TextOf(*text.value) : std::u16string{};
    }
    return resolved.value != nullptr ? TextOf(*resolved.value) : std::u16string{};
}

// The lines a field shows: a text field's value split at its line ends, a combo box's value,
// a list box's options.
std::vector<std::u16string> FieldLines(const S_PDF_FormField& field,
                                       C_PDF_ObjectResolver& resolver) {
    std::vector<std::u16string> lines;
    if (field.fieldType == FormFieldType::ListBox) {
        const auto options = S_PDF_ResolvedValue::Of(field.Value("Opt"), resolver);
        // Each Element call walks from the start, so the work grows with the square of the count;
        // the line limit keeps that bounded.
        for (std::size_t i = 0; options.Is(PdfType::Array) && i < kMaxMadeLines; ++i) {
            const S_PDF_Object* option = options.Element(i);
            if (option == nullptr) {
                break;
            }
            // An option without readable text still adds an empty line, so the options after it
            // keep their rows.
            lines.push_back(OptionText(*option, resolver));
        }
        return lines;
    }
    if (field.value == nullptr) {
        return lines;
    }
    const S_PDF_Object* value = field.value;
    // Of several selected values only the first is shown.
    if (value->Is(PdfType::Array)) {
        value = value->firstChild.get();
    }
    const std::u16string text = value != nullptr ? TextOf(*value) : std::u16string{};
    std::u16string line;
    // Runs one step past the last character so that the final line is stored too. "a\r\nb" gives
    // "a" and "b", "a\r" gives "a" and an empty line, and an empty text gives one empty line.
    for (std::size_t i = 0; i <= text.size() && lines.size() < kMaxMadeLines; ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(line);
            line.clear();
            // Skips the second half of a CR LF pair, which would otherwise add an empty line.
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            line += text[i];
        }
    }
    return lines;
}

// A line as a content string: characters up to U+00FF as their bytes (the standard fonts'
// encodings agree with Latin-1 on letters), others as "?", delimiters escaped.
std::string ContentString(std::u16string_view line) {
    std::string out = "(";
    // The limit counts characters read; the backslashes added below come on top of it.
    for (std::size_t i = 0; i < std::min(line.size(), kMaxLineUnits); ++i) {
        const char16_t c = line[i];
        if (c == u'(' || c == u')' || c == u'\\') {
            out += '\\';
        }
        // Control characters become spaces. A character outside the 16-bit range is two units here
        // and so becomes two question marks.
        out += c < 0x20 ? ' ' : c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    }
    return out + ")";
}

// The default appearance's operators with its font size (0 fits the height) made explicit;
// the size is given back through `size`.
std::string DefaultAppearance(std::string_view da, double height, double& size) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(da)};
    for (std::string token; in >> token && tokens.size() < 64;) {
        tokens.push_back(token);
    }
    // Stays 0 when no Tf operator is found, which tells the caller that no font is chosen.
    size = 0.0;
    // Starts at 2 because Tf follows its two operands, the font name and the size. For "/Helv 0 Tf
    // 0 g" and a height of 10, the size becomes 7 and the result is "/Helv 7.00 Tf 0 g "; a height
    // of 20 would give 14, which is held to 12.
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (tokens[i] == "Tf") {
            double given = 0.0;
            const std::string& text = tokens[i - 1];
            const auto result = std::from_chars(text.data(), text.data() + text.size(), given);
            // A size that cannot be read, is not positive or reaches 1000 is handled like 0 and
            // replaced by one fitted to the height.
            size = result.ec == std::errc() && given > 0.0 && given < 1000.0 ? given : 0.0;
            if (size == 0.0) {
                size = std::clamp(height * 0.7, 1.0, 12.0);
            }
            tokens[i - 1] = Number(size);
        }
    }
    std::string out;
    for (const std::string& token : tokens) {
        out += token + " ";
    }
    return out;
}

// Selects the field kinds whose value can be written as lines of text; for the others the caller
// keeps to the existing stream.
bool MakesText(FormFieldType type) {
    switch (type) {
    case FormFieldType::Text:
    case FormFieldType::MultiLineText:
    case FormFieldType::SingleLineText:
    case FormFieldType::ReadOnlyText:
    case FormFieldType::Choice:
    case FormFieldType::EditableCombo:
    case FormFieldType::Combo:
    case FormFieldType::ListBox:
        return true;
    default:
        return false;
    }
}

// Content that shows the field's value in its rectangle; empty when there is nothing to show
// or no font to show it in.
std::string MadeContent(const S_PDF_Annotation& widget,
                        const S_PDF_FormField& field,
                        const C_PDF_AcroForm& form,
                        C_PDF_ObjectResolver& resolver,
                        const std::array<double, 4>& rect) {
    const std::vector<std::u16string> lines = FieldLines(field, resolver);
    // Also true for an empty list, so a field without lines and one with only blank lines both end
    // here.
    if (std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.empty(); })) {
        return {};
    }
    // The nearest default appearance wins: the widget's own, then the field's, then the form's.
    const S_PDF_Object* daValue = widget.Value("DA");
    if (daValue == nullptr) {
        daValue = field.Value("DA");
    }
    if (daValue == nullptr) {
        daValue = form.Value("DA");
    }
    const auto da = S_PDF_ResolvedValue::Of(daValue, resolver);
    if (!da.Is(PdfType::String)) {
        return {};
    }
    // Views the bytes held by `da`, which therefore has to stay alive until the operators are
    // built.
    const std::string_view daText(reinterpret_cast<const char*>(da.value->Payload().data()),
                                  da.value->Payload().size());
    const double height = rect[3] - rect[1];
    double size = 0.0;
    const std::string operators = DefaultAppearance(daText, height, size);
    if (size <= 0.0) {
        return {};
    }
    const bool oneLine = lines.size() == 1 && field.fieldType != FormFieldType::MultiLineText &&
                         field.fieldType != FormFieldType::ListBox;
    // One line sits in the middle of the box; several start under its top edge.
    const double first =
        oneLine ? std::max(0.0, (height - size) / 2.0) + 0.22 * size : height - 2.0 - 0.9 * size;
    // Td sets the first baseline, measured up from the lower edge, and TL the distance between
    // lines. For height 20 and size 12, a single line starts at 6.64, the first of several at
    // 7.20, and the line step is 13.80.
    std::string content =
        "/Tx BMC q BT " + operators + "2 " + Number(first) + " Td " + Number(1.15 * size) + " TL ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Tj draws at the position Td has set; the quote operator first moves down by the TL
        // distance, so it serves for the later lines.
        content += ContentString(lines[i]) + (i == 0 ? " Tj " : " ' ");
    }
    // Closes the text object, the saved graphics state and the marked content in the reverse of
    // the order they were opened.
    return content + "ET Q EMC";
}

bool NeedsAppearances(const C_PDF_AcroForm* form) {
    const S_PDF_Object* need = form != nullptr ? form->Value("NeedAppearances") : nullptr;
    // Compares the token text; a missing form or entry counts as false.
    return need != nullptr && need->Text() == "true";
}

} // namespace

std::vector<S_PDF_WidgetAppearance> ReadWidgetAppearances(const C_PDF_PageTreeNode_or_Page& page,
                                                          C_PDF_ObjectResolver& resolver,
                                                          const S_PDF_Limits& limits,
                                                          const C_PDF_AcroForm* form) {
    std::vector<S_PDF_WidgetAppearance> appearances;
    const bool makeAll = NeedsAppearances(form);
    if (!page.HasAnnots()) {
        return appearances;
    }
    const S_PDF_ResolvedValue array = page.ReadAnnots(resolver);
    if (!array.Is(PdfType::Array)) {
        return appearances;
    }
    std::int32_t elements = 0;
    // Counts the skipped elements as well, so the limit bounds the work done and not just the
    // number of results.
    for (const S_PDF_Object* element = array.value->firstChild.get();
         element != nullptr && elements < limits.maxAnnotationsPerPage;
         element = element->next.get(), ++elements) {
        const S_PDF_Annotation widget = S_PDF_Annotation::From(*element, resolver.Resolve(element));
        if (widget.IsEmpty() || widget.Subtype() != "Widget") {
            continue;
        }
        // Missing or unreadable flags count as 0, which leaves the widget visible.
        const std::int64_t flags = ReadInteger(widget.Value("F"), resolver).value_or(0);
        if ((flags & (kHidden | kNoView)) != 0) {
            continue;
        }
        const auto rect = ReadRect(widget.Value("Rect"), resolver);
        if (!rect) {
            continue;
        }
        // Declared outside the lookup because `stream` may point into them until it is cloned
        // below.
        S_PDF_ResolvedValue outer;
        S_PDF_ResolvedValue states;
        const S_PDF_Object* stream = NormalAppearance(widget, resolver, outer, states);
        // The field is looked up only when content may have to be made. It is found by the
        // widget's object number, so a widget with a negative number has no field here.
        const S_PDF_FormField* field =
            form != nullptr && (makeAll || stream == nullptr) && widget.objectNumber >= 0
                ? form->FindField(widget.objectNumber, widget.generation, nullptr)
                : nullptr;
        if (field != nullptr && MakesText(field->fieldType)) {
            std::string made = MadeContent(widget, *field, *form, resolver, *rect);
            // Empty content is no reason to drop the widget: control falls through to its existing
            // stream.
            if (!made.empty()) {
                appearances.push_back({nullptr, std::move(made), *rect});
                continue;
            }
        }
        if (stream == nullptr) {
            continue;
        }
        // The reference is borrowed from nodes that go away at the end of this pass, so the result
        // needs its own copy, taken without the siblings.
        appearances.push_back({stream->CloneValue(), {}, *rect});
    }
    return appearances;
}

} // namespace Vantrel::QST

/*
 * Builds the list of form widgets on one page, ready to be drawn or shown at display coordinates.
 * The page's annotations give the widgets and their order; each is looked up in the form's field
 * tree, and the reader walks down from the field found to the fields without kids. Each of those
 * becomes one record with its kind, rectangle, texts, state and options, or is dropped when its
 * kind or rectangle is unusable. One reader collects the records of the whole page, so the widget
 * cap counts across all its annotations. Indirect values are resolved through the document's
 * resolver before they are read.
 */
#include "sources/document/DocumentForms.h"

#include "convert/model/PageGeometry.h"
#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/C_PDF_AnnotationList.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/reader/PdfTextString.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "platform/text/Utf.h"

#include <array>
#include <cmath>
#include <optional>

namespace Vantrel::QST {

namespace {

// A PDF text string, or a name, as UTF-8 of at most the bounded length; line ends as "\n".
std::string TextOf(const S_PDF_Object* value) {
    if (value == nullptr) {
        return {};
    }
    std::u16string text;
    if (value->Is(PdfType::String)) {
        text = DecodePdfTextString(value->Payload());
    } else if (value->Is(PdfType::Name)) {
        const std::string_view name = value->Text();
        // A name is cut in bytes before conversion, so an overlong one is never converted whole.
        text = Platform::Utf8ToUtf16Replacing(name.substr(0, kMaxFormTextLength));
    } else {
        return {};
    }
    if (text.size() > kMaxFormTextLength) {
        text.resize(kMaxFormTextLength);
        // The cut can fall inside a surrogate pair. With a pair at units 4095 and 4096, counted
        // from 0, the resize keeps just the high half; dropping it leaves 4095 units of
        // well-formed text.
        if (!text.empty() && Platform::IsHighSurrogate(text.back())) {
            text.pop_back();
        }
    }
    std::u16string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "\r\n" pair becomes one line end, not two: "a\r\nb\rc" turns into "a\nb\nc". This runs
        // after the cut and can only shorten the text, so the length bound still holds.
        if (text[i] == u'\r') {
            lines += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            lines += text[i];
        }
    }
    return Platform::Utf16ToUtf8(lines);
}

// The four Rect numbers (left, bottom, right, top as given); nullopt unless there are four
// finite numbers that enclose something.
std::optional<std::array<double, 4>> RectOf(const S_PDF_Object* rect) {
    if (rect == nullptr || !rect->Is(PdfType::Array) || rect->ChildCount() < 4) {
        return std::nullopt;
    }
    std::array<double, 4> numbers{};
    const S_PDF_Object* element = rect->firstChild.get();
    for (double& number : numbers) {
        if (element == nullptr || !element->Is(PdfType::Number)) {
            return std::nullopt;
        }
        number = element->GetNumber();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        element = element->next.get();
    }
    // Only a rectangle of no width or no height is refused here. One with swapped corners, such as
    // [100 30 10 10], passes with its numbers in the order given.
    if (numbers[0] == numbers[2] || numbers[1] == numbers[3]) {
        return std::nullopt;
    }
    return numbers;
}

// Maps the reader's field type to the kind shown to callers; nullopt for a type without a
// counterpart makes AddTerminal skip the widget.
std::optional<DocumentFieldKind> KindOf(FormFieldType type) {
    switch (type) {
    case FormFieldType::PushButton:
        return DocumentFieldKind::PushButton;
    case FormFieldType::RadioButton:
        return DocumentFieldKind::RadioButton;
    case FormFieldType::CheckBox:
        return DocumentFieldKind::CheckBox;
    case FormFieldType::MultiLineText:
        return DocumentFieldKind::MultiLineText;
    case FormFieldType::SingleLineText:
        return DocumentFieldKind::Text;
    case FormFieldType::ReadOnlyText:
        return DocumentFieldKind::ReadOnlyText;
    case FormFieldType::EditableCombo:
        return DocumentFieldKind::EditableCombo;
    case FormFieldType::Combo:
        return DocumentFieldKind::Combo;
    case FormFieldType::ListBox:
        return DocumentFieldKind::ListBox;
    default:
        return std::nullopt;
    }
}

// Collects widgets over repeated calls of Add and leaves the result in the public vector. It keeps
// references to the document and the geometry, so both must outlive it.
class FormWidgetReader {
  public:
    FormWidgetReader(C_PDF_Document& document, const C_PageGeometry& geometry)
        : document(document), geometry(geometry) {}

    // The field and its kids, depth-first.
    void Add(const S_PDF_FormField& field, int depth) {
        // The depth bound ends the recursion on a very deep field tree. The size test runs for
        // each field, so once the list holds 1000 widgets the remaining calls return at once.
        if (depth > document.Limits().maxNesting || widgets.size() >= kMaxFormWidgetsPerPage) {
            return;
        }
        // A field with kids adds no widget of its own; only the fields at the ends of the tree do.
        if (!field.kidFields.empty()) {
            for (const auto& kid : field.kidFields) {
                Add(*kid, depth + 1);
            }
            return;
        }
        AddTerminal(field);
    }

    std::vector<S_DocumentFormWidget> widgets;

  private:
    void AddTerminal(const S_PDF_FormField& field) {
        const std::optional<DocumentFieldKind> kind = KindOf(field.fieldType);
        const S_PDF_ResolvedValue rectValue =
            S_PDF_ResolvedValue::Of(field.Value("Rect"), document.Resolver());
        const std::optional<std::array<double, 4>> rect = RectOf(rectValue.value);
        // Kind and rectangle are settled before any text is decoded, so an unusable field costs
        // little.
        if (!kind || !rect) {
            return;
        }
        S_DocumentFormWidget widget;
        widget.kind = *kind;
        widget.rect = geometry.UserRectToDisplay((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
        widget.caption = TextOf(field.caption);
        if (widget.kind == DocumentFieldKind::PushButton && widget.caption.empty()) {
            return;
        }
        const S_PDF_Object* value = field.value;
        // A list that allows several choices holds an array: its first choice is shown.
        if (value != nullptr && value->Is(PdfType::Array)) {
            // An empty array gives null here, which TextOf turns into an empty value.
            value = value->firstChild.get();
        }
        widget.value = TextOf(value);
        const S_PDF_ResolvedValue state =
            S_PDF_ResolvedValue::Of(field.Value("AS"), document.Resolver());
        // The state comes from /AS, not from the field's value, because the buttons of a radio
        // group share one value. Without /AS the widget counts as unchecked.
        widget.checked = state.value != nullptr && !state.value->IsName("Off");
        const S_PDF_ResolvedValue quadding =
            S_PDF_ResolvedValue::Of(field.quadding, document.Resolver());
        if (quadding.Is(PdfType::Number)) {
            const double q = quadding.value->GetNumber();
            // Numbers other than 1 and 2 fall back to 0, so 3 or 1.5 gives 0 and callers see just
            // 0, 1 or 2.
            widget.quadding = q == 1 ? 1 : (q == 2 ? 2 : 0);
        }
        widget.border = field.border;
        // This must follow the assignment of widget.value, which ReadOptions compares with each
        // option's export text.
        ReadOptions(field, widget);
        widgets.push_back(std::move(widget));
    }

    // The options' display texts, and the first whose export text is the value.
    void ReadOptions(const S_PDF_FormField& field, S_DocumentFormWidget& widget) {
        const S_PDF_ResolvedValue options =
            S_PDF_ResolvedValue::Of(field.Value("Opt"), document.Resolver());
        if (!options.Is(PdfType::Array)) {
            return;
        }
        for (const S_PDF_Object* option = options.value->firstChild.get();
             option != nullptr && widget.options.size() < kMaxFormOptions;
             option = option->next.get()) {
            const S_PDF_ResolvedValue element =
                S_PDF_ResolvedValue::Of(option, document.Resolver());
            std::string exported;
            std::string shown;
            // An option is either one text, used for both roles, or an array of export text and
            // display text. An array with a single element shows its export text.
            if (element.Is(PdfType::Array)) {
                const S_PDF_Object* first = element.value->firstChild.get();
                const S_PDF_Object* second = first != nullptr ? first->next.get() : nullptr;
                exported = TextOf(first);
                shown = second != nullptr ? TextOf(second) : exported;
            } else {
                exported = shown = TextOf(element.value);
            }
            // The size before the push is the index this option will get. With value "p" and a
            // second option [(p) (Pear)], the size is 1, so selected becomes 1 and "Pear" is
            // shown. The test for a negative index lets the first match win over later duplicates,
            // and an empty value selects nothing.
            if (widget.selected < 0 && !widget.value.empty() && exported == widget.value) {
                widget.selected = static_cast<std::int32_t>(widget.options.size());
            }
            widget.options.push_back(std::move(shown));
        }
    }

    C_PDF_Document& document;
    const C_PageGeometry& geometry;
};

} // namespace

std::vector<S_DocumentFormWidget> ReadDocumentFormWidgets(C_PDF_Document& document,
                                                          std::int32_t pageNumber) {
    const C_PDF_AcroForm* form = document.AcroForm();
    const C_PDF_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (form == nullptr || form->FieldList() == nullptr || page == nullptr) {
        return {};
    }
    const C_PageGeometry geometry = C_PageGeometry::Of(page);
    const S_PDF_ResolvedValue annots = page->ReadAnnots(document.Resolver());
    const C_PDF_AnnotationList list(annots.value, document.Resolver(), document.Limits(), false);
    FormWidgetReader reader(document, geometry);
    for (const auto& widget : list.Fields()) {
        // The widget as the form's field tree knows it (with what it inherits), else itself.
        const S_PDF_FormField* field = form->FindField(widget->annotation.objectNumber,
                                                       widget->annotation.generation, nullptr);
        // Each annotation starts at depth 0, so the nesting bound applies to its own subtree
        // alone.
        reader.Add(field != nullptr ? *field : *widget, 0);
    }
    return reader.widgets;
}

} // namespace Vantrel::QST

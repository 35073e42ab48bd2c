#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/PdfTextString.h"
#include "tools/qst-probe/ProbeNavigation.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>

namespace Vantrel::Probe {
namespace {

using QST::FormFieldType;

std::string_view TypeName(FormFieldType type) {
    constexpr std::pair<FormFieldType, std::string_view> kNames[] = {
        {FormFieldType::Button, "button"},
        {FormFieldType::Text, "text"},
        {FormFieldType::Choice, "choice"},
        {FormFieldType::Signature, "signature"},
        {FormFieldType::Hidden, "hidden"},
        {FormFieldType::PushButton, "push-button"},
        {FormFieldType::RadioButton, "radio"},
        {FormFieldType::CheckBox, "checkbox"},
        {FormFieldType::MultiLineText, "multiline-text"},
        {FormFieldType::SingleLineText, "text"},
        {FormFieldType::ReadOnlyText, "read-only-text"},
        {FormFieldType::EditableCombo, "editable-combo"},
        {FormFieldType::Combo, "combo"},
        {FormFieldType::ListBox, "list"}};
    for (const auto& [code, name] : kNames) {
        if (code == type) {
            return name;
        }
    }
    return "unknown";
}

std::string ValueText(const QST::S_PDF_Object* value) {
    if (value == nullptr) {
        return "";
    }
    switch (value->type) {
    case QST::PdfType::String:
        return LineText(QST::DecodePdfTextString(value->Payload()));
    case QST::PdfType::Name:
        return std::string("/").append(value->Text());
    case QST::PdfType::Array: {
        std::string text;
        for (const auto* element = value->firstChild.get(); element;
             element = element->next.get()) {
            text += (text.empty() ? "" : ", ") + ValueText(element);
        }
        return text;
    }
    case QST::PdfType::Number:
    case QST::PdfType::Boolean:
        return std::string(value->Text());
    default:
        return "";
    }
}

// A terminal field: one whose kids (if any) are only its widgets, which have no name of their
// own; widgets and the intermediate nodes above named fields are not listed.
bool IsTerminal(const QST::S_PDF_FormField& field, int depth) {
    if (depth > 0 && field.Value("T") == nullptr) {
        return false;
    }
    for (const auto& kid : field.kidFields) {
        if (kid->Value("T") != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

// One line per terminal form field, depth-first in form order: full name, type and value,
// separated by tabs. The type is the refined kind (text, multiline-text, checkbox, radio, ...).
int RunFieldsVerb(std::span<const std::string> args) {
    std::vector<std::string> positional;
    const auto document = OpenNavigationDocument(args, 1, positional);
    document->AcroForm()->ForEachField([](const QST::S_PDF_FormField& field, int depth) {
        if (IsTerminal(field, depth)) {
            std::cout << LineText(field.fullName) << '\t' << TypeName(field.fieldType) << '\t'
                      << ValueText(field.value) << '\n';
        }
    });
    return kExitOk;
}

} // namespace Vantrel::Probe

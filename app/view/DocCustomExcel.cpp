// The document's custom Excel template: loading, saving and leaving the custom mode.
#include "app/view/C_PDF_Doc.h"
#include "app/view/CustomExcelChoices.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ExcelTemplateFile.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/PageCustomLines.h"
#include "platform/text/Utf.h"
#include "sources/document/C_Document.h"

namespace Vantrel::QST {

namespace {

// One path for the whole process, shared by all documents and empty until a template is loaded or
// saved.
std::filesystem::path& LastTemplate() {
    static std::filesystem::path path;
    return path;
}

} // namespace

const std::filesystem::path& LastCustomExcelTemplate() {
    return LastTemplate();
}

// The pointer is borrowed from the source document and must not be kept beyond it.
C_Minimal_4_Conversion_Document* C_PDF_Doc::ConversionDocument() const {
    return sourceDocument ? &sourceDocument->Source().Document() : nullptr;
}

bool C_PDF_Doc::CustomExcelSavable() const {
    C_Minimal_4_Conversion_Document* document = ConversionDocument();
    // Template lines are enough on their own; without them, custom mode needs at least one page
    // with lines of its own.
    return CustomExcelFlags().templateLines ||
           (document != nullptr && document->customExcelMode != 0 &&
            !TakePageCustomLines(*document).empty());
}

S_CustomExcelFlags C_PDF_Doc::CustomExcelFlags() const {
    // The two flags are worked out anew on each call, so they follow the document and override
    // what customExcel holds for them.
    S_CustomExcelFlags flags = customExcel;
    const C_Minimal_4_Conversion_Document* document = ConversionDocument();
    flags.customMode = document != nullptr && document->customExcelMode != 0;
    flags.templateLines = flags.customMode && document->excelParams.KVLines >= 1;
    return flags;
}

bool C_PDF_Doc::LoadCustomExcelTemplate(const std::filesystem::path& file) {
    C_Minimal_4_Conversion_Document* document = ConversionDocument();
    if (document == nullptr) {
        return false;
    }
    const bool loaded = LoadExcelParams(file, *document);
    // A failed load also leaves custom mode, even if it was on before.
    document->customExcelMode = loaded ? 1 : 0;
    if (loaded) {
        // The path is recorded only after success, so a failed load keeps the previous one.
        document->templatePath = Platform::Utf8ToUtf16Replacing(file.string());
        LastTemplate() = file;
    }
    return loaded;
}

std::optional<std::filesystem::path>
C_PDF_Doc::SaveCustomExcelTemplate(const std::filesystem::path& chosen) {
    C_Minimal_4_Conversion_Document* document = ConversionDocument();
    if (document == nullptr) {
        return std::nullopt;
    }
    const std::filesystem::path file = TemplateSaveName(chosen);
    // The qualified name selects the free function; unqualified, the name would find this member
    // first.
    if (!Vantrel::QST::SaveCustomExcelTemplate(file, document, TakePageCustomLines(*document))) {
        return std::nullopt;
    }
    document->templatePath = Platform::Utf8ToUtf16Replacing(file.string());
    LastTemplate() = file;
    return file;
}

void C_PDF_Doc::ClearCustomExcelTemplate() {
    // The stored flags are reset even when there is no document.
    customExcel = {};
    C_Minimal_4_Conversion_Document* document = ConversionDocument();
    if (document == nullptr) {
        return;
    }
    document->customExcelMode = 0;
    // Any value below 1 makes templateLines false.
    document->excelParams.KVLines = -1;
    document->excelParams.YHLine1 = 12;
    document->excelParams.YHLine2 = 12;
    ClearPageCustomLines(*document);
}

} // namespace Vantrel::QST

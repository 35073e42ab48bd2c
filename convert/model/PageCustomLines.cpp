/*
 * Copies the custom Excel lines of a document's pages out as values, puts them back and clears
 * them, so that they can outlive the page objects. The whole-document state is taken and restored
 * through the same page functions. Pages are numbered from 1, and a page is recorded only if its
 * lines shape cells.
 */
#include "convert/model/PageCustomLines.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>

namespace Vantrel::QST {

bool SectionHasColumns(const ExcelParams& section) {
    // The count includes the boundary at the band's left, so a count of 1 makes no column.
    return section.KVLines >= 2;
}

bool ShapesCells(const std::vector<ExcelParams>& sections,
                 const std::vector<std::int32_t>& rowLines) {
    return !rowLines.empty() || std::any_of(sections.begin(), sections.end(), SectionHasColumns);
}

std::vector<S_PageCustomLines> TakePageCustomLines(C_Minimal_4_Conversion_Document& document) {
    std::vector<S_PageCustomLines> pages;
    for (std::int32_t n = 1; n <= document.pageCount; ++n) {
        const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(n, 0);
        // Ends the walk at the first page that cannot be had; the pages found so far are still
        // returned.
        if (page == nullptr) {
            break;
        }
        if (ShapesCells(page->columnTemplates, page->rowLines)) {
            pages.push_back({n, page->columnTemplates, page->rowLines});
        }
    }
    return pages;
}

void PutPageCustomLines(C_Minimal_4_Conversion_Document& document,
                        const std::vector<S_PageCustomLines>& pages) {
    for (const S_PageCustomLines& lines : pages) {
        if (lines.page < 1 || lines.page > document.pageCount ||
            lines.sections.size() > S_PageCustomLines::kMaxSections) {
            continue;
        }
        C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(lines.page, 0);
        // The row lines go first because SetRowLines can refuse them; the page then keeps its
        // sections too, rather than getting half of the new lines.
        if (page == nullptr || !page->SetRowLines(lines.rowLines)) {
            continue;
        }
        page->columnTemplates = lines.sections;
        for (ExcelParams& section : page->columnTemplates) {
            // Brings a count from outside into the range 0 to kMaxVLines, so a negative one
            // becomes 0.
            section.KVLines = std::clamp(section.KVLines, 0, ExcelParams::kMaxVLines);
        }
    }
}

void ClearPageCustomLines(C_Minimal_4_Conversion_Document& document) {
    for (std::int32_t n = 1; n <= document.pageCount; ++n) {
        C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(n, 0);
        if (page == nullptr) {
            break;
        }
        static_cast<void>(page->SetRowLines({}));
        ClearColumnTemplates(*page);
    }
}

S_CustomExcelState TakeCustomExcelState(C_Minimal_4_Conversion_Document& document) {
    // The values fill S_CustomExcelState by position, so their order must follow its members.
    return {document.customExcelMode, document.customExcelTools, document.excelParams,
            document.templatePath, TakePageCustomLines(document)};
}

void RestoreCustomExcelState(C_Minimal_4_Conversion_Document& document,
                             const S_CustomExcelState& state) {
    document.customExcelMode = state.customExcelMode;
    document.customExcelTools = state.customExcelTools;
    document.excelParams = state.params;
    document.templatePath = state.templatePath;
    // Pages missing from the state keep the lines they have at this point.
    PutPageCustomLines(document, state.pages);
}

} // namespace Vantrel::QST

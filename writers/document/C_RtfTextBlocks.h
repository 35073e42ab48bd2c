#pragma once

#include <cstdint>
#include <functional>
#include <set>

namespace Vantrel::QST {

class C_RtfOutput;
class IFontTable;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The blocks of the Word Text method: one page's reading grid (AnalysePage, BuildReadingGrid)
// written as flowing RTF. Running text (full-width lines) becomes paragraphs joined from their
// lines, a block of running lines inside columns becomes paragraphs per column segment with
// their ends found from the lines' sizes, fonts, widths and gaps, and a grid block becomes an
// RTF table of equal columns. Nothing is positioned. Each block writer takes the first item of
// a block (ComputeTableBounds run for it) and returns the block's last item, or null when the
// block ran to the end of the list. The output, fonts and page are borrowed; one thread;
// throws only std::bad_alloc.
class C_RtfTextBlocks {
  public:
    C_RtfTextBlocks(C_RtfOutput& rtf, const IFontTable& fonts, S_FixedPosSize_PageContent& page)
        : rtf(rtf), fonts(fonts), page(page) {}

    S_FixedPosSize_TextItem* WriteRunningTextBlock(S_FixedPosSize_TextItem& first);
    S_FixedPosSize_TextItem* WriteColumnBlock(S_FixedPosSize_TextItem& first);
    S_FixedPosSize_TextItem* WriteGridTable(S_FixedPosSize_TextItem& first);

    // Marks the paragraph ends among the lines of column `column` of first's column block.
    void MarkParagraphEnds(S_FixedPosSize_TextItem& first, std::int32_t column);

    // The item's characters with their fonts; `cell` wraps them in a group of their own (a
    // table cell), otherwise a final "-" is left out so that a hyphenated line joins the next.
    void WriteTextRun(const S_FixedPosSize_TextItem& item, bool cell);

    // The font ids the runs named, for the header's tables.
    [[nodiscard]] const std::set<std::int32_t>& UsedFontIds() const { return usedFontIds; }

    // A new page: its first character writes its font again.
    void StartPage(S_FixedPosSize_PageContent& content) {
        page = content;
        currentRunFont = 0;
    }

  private:
    void SwitchTextRunFont(std::int32_t id);
    void WriteAlignmentWord(const S_FixedPosSize_TextItem& item);
    void WriteRowEnd(std::int32_t columns);
    [[nodiscard]] bool InRunningBlock(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool InColumnBlock(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool InGrid(const S_FixedPosSize_TextItem& item) const;

    C_RtfOutput& rtf;
    const IFontTable& fonts;
    std::reference_wrapper<S_FixedPosSize_PageContent> page;
    std::int32_t currentRunFont = 0;
    std::set<std::int32_t> usedFontIds;
};

} // namespace Vantrel::QST

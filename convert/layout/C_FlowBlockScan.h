#pragma once

#include "convert/layout/FlowSection.h"
#include "convert/layout/S_FlowBlock.h"

#include <cstdint>
#include <optional>

namespace Vantrel::QST {

class C_LayoutReporter;
struct S_FlowContext;

// The block scan of the flow grouping: walks the result list row by row, places each analysed
// item into the columns of the open block, ends the block at headings, rules, items spanning
// wide columns and the end of the text, and commits the blocks that read as newspaper columns
// as sections (reordering their items column by column). Items already in a section are passed
// over. Stops quietly at the page content's section limit or at a block of the most columns,
// with one log line. Borrows the context for one run. One thread.
class C_FlowBlockScan {
  public:
    C_FlowBlockScan(S_FlowContext& context, C_LayoutReporter& reporter)
        : context(context), reporter(reporter) {}

    void Run();

  private:
    using Item = S_FixedPosSize_TextItem;

    [[nodiscard]] bool Eligible(const Item& t) const;
    Item* Visit(Item& t);
    Item* EnterRow(Item& t, const Item& p, bool& forced);
    Item* Place(Item& t, const Item* p, bool breaks, bool forced);
    Item* PlaceInColumn(Item& t, std::size_t k, const Item* p, bool breaks);
    Item*
    PlaceAcross(Item& t, std::size_t s0, std::size_t s1, const Item* p, bool breaks, bool forced);
    Item*
    JoinAcross(Item& t, std::size_t s0, std::size_t s1, const Item* p, bool breaks, bool forced);
    Item* NewColumn(Item& t, const Item* p, bool breaks);
    Item* EndBeforeRow(Item& t);
    Item* EndAcross(Item& t);
    Item* EndOfText(Item* stopAt);
    void Accept(Item& t, std::size_t k, const Item* p, bool breaks);
    void RecordPairs(const Item& t, const Item& p);

    void Start(Item& t);
    void AdvanceRow(Item& t);
    void Drop();
    Item* DropAndResume(Item& t);
    Item* Restart();
    Item* CommitBeforeCurrentRow(Item& t);
    void Commit(Item& rangeFirst, Item& rangeLast, std::size_t keptItems);
    [[nodiscard]] bool Validate(std::size_t keptItems);
    [[nodiscard]] bool ValidateColumnsOfLines(std::size_t keptItems);

    [[nodiscard]] bool RuleSeparates(const Item& p, const Item& t) const;
    [[nodiscard]] bool AtPageBottom(const Item& t) const;
    [[nodiscard]] bool IsTrailingLine(const Item& t) const;
    void MaybeMoveDropCapital(Item& t) const;
    [[nodiscard]] bool BreaksInColumn(const Item& t, std::size_t k) const;

    S_FlowContext& context;
    C_LayoutReporter& reporter;
    std::optional<S_FlowBlock> block;
    std::int32_t skipRow = -1;
    std::int32_t pendingCutRow = -1;
    std::optional<S_ItemRange> previousSection;
    bool stopped = false;
};

} // namespace Vantrel::QST

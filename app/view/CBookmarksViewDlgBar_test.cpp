#include "app/view/CBookmarksViewDlgBar.h"

#include "platform/ui/testing/QtTestApplication.h"

#include <QTreeWidget>

#include <chrono>
#include <gtest/gtest.h>
#include <iostream>

namespace Vantrel::QST {
namespace {

S_DocumentOutlineEntry Entry(std::string title, std::int32_t depth) {
    S_DocumentOutlineEntry entry;
    entry.title = std::move(title);
    entry.depth = depth;
    return entry;
}

std::vector<std::string> ChildTitles(const QTreeWidgetItem& item) {
    std::vector<std::string> titles;
    for (int i = 0; i < item.childCount(); ++i) {
        titles.push_back(item.child(i)->text(0).toStdString());
    }
    return titles;
}

class BookmarksPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        panel = std::make_unique<CBookmarksViewDlgBar>(nullptr);
        panel->resize(300, 600);
        panel->OnInitDialogBar();
    }
    std::unique_ptr<CBookmarksViewDlgBar> panel;
};

// A nested outline: only the root's children exist at first; an entry's children are made
// when it is expanded, in outline order, and a jump of depth counts as one level.
TEST_F(BookmarksPanelTest, ChildrenAreMadeWhenTheirParentIsExpanded) {
    panel->FillTreeFrom(QStringLiteral("file.pdf"),
                        {Entry("A", 0), Entry("A1", 1), Entry("A1a", 2), Entry("A2", 1),
                         Entry("B", 0), Entry("B1", 3), Entry("C", 0)});
    QTreeWidget& tree = panel->Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem& root = *tree.topLevelItem(0);
    EXPECT_EQ(ChildTitles(root), (std::vector<std::string>{"A", "B", "C"}));
    QTreeWidgetItem& a = *root.child(0);
    EXPECT_EQ(a.childCount(), 0) << "not made before it is expanded";
    EXPECT_EQ(a.childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(root.child(2)->childIndicatorPolicy(),
              QTreeWidgetItem::DontShowIndicatorWhenChildless);
    a.setExpanded(true);
    EXPECT_EQ(ChildTitles(a), (std::vector<std::string>{"A1", "A2"}));
    a.setExpanded(false);
    a.setExpanded(true);
    EXPECT_EQ(a.childCount(), 2) << "made once";
    a.child(0)->setExpanded(true);
    EXPECT_EQ(ChildTitles(*a.child(0)), (std::vector<std::string>{"A1a"}));
    root.child(1)->setExpanded(true);
    EXPECT_EQ(ChildTitles(*root.child(1)), (std::vector<std::string>{"B1"}));
    // Filled again (another document), the old items are gone.
    panel->FillTreeFrom(QStringLiteral("other.pdf"), {});
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
}

// 20,000 siblings, each with a child: the panel's own time to fill and show them is printed
// (the budget is a second); the window is drawn once in between.
TEST_F(BookmarksPanelTest, TwentyThousandSiblingsFillAtOnce) {
    std::vector<S_DocumentOutlineEntry> outline;
    constexpr int kSiblings = 20000;
    for (int i = 0; i < kSiblings; ++i) {
        outline.push_back(Entry("Bookmark " + std::to_string(i + 1), 0));
        outline.push_back(Entry("Detail " + std::to_string(i + 1), 1));
    }
    panel->show();
    const auto start = std::chrono::steady_clock::now();
    panel->FillTreeFrom(QStringLiteral("large.pdf"), std::move(outline));
    panel->repaint();
    const auto took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::cout << "bookmarks panel: " << kSiblings << " siblings filled and drawn in "
              << took.count() << " ms (budget 1000 ms)\n";
    QTreeWidgetItem& root = *panel->Tree().topLevelItem(0);
    ASSERT_EQ(root.childCount(), kSiblings);
    EXPECT_EQ(root.child(kSiblings - 1)->text(0).toStdString(), "Bookmark 20000");
    EXPECT_EQ(root.child(kSiblings - 1)->childCount(), 0);
    root.child(kSiblings - 1)->setExpanded(true);
    EXPECT_EQ(ChildTitles(*root.child(kSiblings - 1)), (std::vector<std::string>{"Detail 20000"}));
}

} // namespace
} // namespace Vantrel::QST

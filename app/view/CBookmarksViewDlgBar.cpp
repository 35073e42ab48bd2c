/*
 * Shows a document's outline as a tree that makes its items on demand, and runs a bookmark's
 * action when it is selected. FillTree reads the outline and hands it to FillTreeFrom, which
 * stores the entries, has IndexChildren work out who is whose child, and makes the top level
 * through AddChildItems; expanding an item later makes the next level from the same index. Items
 * carry only a position in the stored entries, so entries, index and items must be replaced
 * together. InstallBookmarksPanel ties this to the frame: creation, window changes and the show
 * command.
 */
#include "app/view/CBookmarksViewDlgBar.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/OutlineActions.h"
#include "app/view/ViewerDocuments.h"
#include "platform/ui/CommandBinder.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace Vantrel::QST {

namespace {

// Holds the item's position in entries. The root has no value here, and that is how the selection
// code tells it from a bookmark.
constexpr int kEntryRole = Qt::UserRole;

C_PDF_Doc* ActiveDoc() {
    C_PDF_View* view = ActivePdfView();
    return view != nullptr ? &view->Doc() : nullptr;
}

// Set on an item whose children are not made yet.
constexpr int kUnfilledRole = Qt::UserRole + 1;

} // namespace

CBookmarksViewDlgBar::CBookmarksViewDlgBar(QWidget* parent)
    : C_SidePanel(kBookmarksPanel, 564, QStringLiteral("Bookmarks"), parent) {}

void CBookmarksViewDlgBar::SetUpControls() {
    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("ctl%1").arg(kTreeId));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    PlaceTree();
    // Clearing the mark before the children are made means that collapsing and expanding again
    // adds nothing. The stored value is an entry index, and the node number is one higher because
    // node 0 is the root.
    QObject::connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item == nullptr || !item->data(0, kUnfilledRole).toBool()) {
            return;
        }
        item->setData(0, kUnfilledRole, false);
        const QSignalBlocker quiet(tree);
        AddChildItems(*item, static_cast<std::size_t>(item->data(0, kEntryRole).toULongLong()) + 1);
    });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem*, QTreeWidgetItem*) { OnSelectionChanged(); });
}

// The tree fills the panel below its title.
void CBookmarksViewDlgBar::PlaceTree() {
    // A resize may come before the controls are made, and then there is nothing to place.
    if (tree != nullptr) {
        // Leaves 8 pixels at the left, right and bottom. A panel of 300 by 600 gives a tree of 284
        // by 564; below a height of 76 the tree stays 40 high.
        tree->setGeometry(8, 28, width() - 16, std::max(40, height() - 36));
    }
}

void CBookmarksViewDlgBar::resizeEvent(QResizeEvent* event) {
    C_SidePanel::resizeEvent(event);
    PlaceTree();
}

void CBookmarksViewDlgBar::FillTree(C_PDF_Doc* document) {
    if (document == nullptr || document->SourceDocument() == nullptr) {
        return;
    }
    std::vector<S_DocumentOutlineEntry> outline;
    if (!document->IsImageDocument()) {
        try {
            outline = document->SourceDocument()->Outline();
        } catch (const std::exception&) {
            outline.clear(); // an outline that cannot be read shows the root only
        }
    }
    FillTreeFrom(QString::fromStdString(document->CurrentFile().string()), std::move(outline));
    // Must follow FillTreeFrom, which resets shown to null.
    shown = document;
}

void CBookmarksViewDlgBar::FillTreeFrom(const QString& rootText,
                                        std::vector<S_DocumentOutlineEntry> outline) {
    if (tree == nullptr) {
        OnInitDialogBar();
    }
    // Has to come before clear(): clearing or resetting the current item could otherwise signal a
    // selection change and run a bookmark's action during the refill.
    const QSignalBlocker quiet(tree);
    tree->clear();
    shown = nullptr;
    entries = std::move(outline);
    // Reads the entries just stored, and AddChildItems reads its result, so the order of these
    // steps is fixed.
    IndexChildren();
    auto* root = new QTreeWidgetItem(tree);
    root->setText(0, rootText);
    AddChildItems(*root, 0);
    root->setExpanded(true);
    tree->setCurrentItem(nullptr);
}

// The entries come in outline order with their depths: each one goes below the last node one
// level up (a depth that jumps further down is taken as the next level), so the tree mirrors
// the outline without recursion. Two passes: count the children, then place them.
void CBookmarksViewDlgBar::IndexChildren() {
    // Example: depths 0, 1, 0, 3 give the parents 0, 1, 0, 3, the last entry going below node 3
    // although its depth skips levels. The counts for nodes 0 to 4 are 2, 1, 0, 1, 0, so
    // childStart becomes 0, 2, 3, 3, 4, 4 and childNodes 1, 3, 2, 4.
    std::vector<std::size_t> parents(entries.size());
    std::vector<std::size_t> counts(entries.size() + 1, 0);
    std::vector<std::size_t> levels{0};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A negative depth counts as top level; cast unchanged it would become a huge unsigned
        // number.
        const auto depth = static_cast<std::size_t>(std::max(0, entries[i].depth));
        // levels is the path from the root to the last node placed. Cutting it to depth + 1 leaves
        // the new entry's parent at the back, and it never becomes empty because at least the root
        // stays.
        levels.resize(std::min(levels.size(), depth + 1));
        parents[i] = levels.back();
        ++counts[parents[i]];
        levels.push_back(i + 1);
    }
    // One element more than there are nodes, so that childStart[node + 1] also exists for the last
    // node.
    childStart.assign(entries.size() + 2, 0);
    for (std::size_t node = 0; node <= entries.size(); ++node) {
        childStart[node + 1] = childStart[node] + counts[node];
    }
    childNodes.assign(entries.size(), 0);
    // The next free place in each parent's range. Entries are placed in outline order, so siblings
    // keep that order.
    std::vector<std::size_t> next(childStart.begin(), childStart.end() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        childNodes[next[parents[i]]++] = i + 1;
    }
}

// Makes the node's children in one call; a child with children of its own shows the expand
// mark and makes them when it is first expanded.
void CBookmarksViewDlgBar::AddChildItems(QTreeWidgetItem& parent, std::size_t node) {
    // Valid nodes run from 0 to entries.size(); any other number, or an index not built yet, adds
    // nothing.
    if (node + 1 >= childStart.size()) {
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(childStart[node + 1] - childStart[node]));
    for (std::size_t k = childStart[node]; k < childStart[node + 1]; ++k) {
        const std::size_t child = childNodes[k];
        const std::size_t index = child - 1;
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(entries[index].title));
        item->setData(0, kEntryRole, static_cast<qulonglong>(index));
        // The item has no children yet, and by default Qt shows no expand mark on such an item, so
        // the user could not open it.
        if (childStart[child + 1] > childStart[child]) {
            item->setData(0, kUnfilledRole, true);
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        items.push_back(item);
    }
    parent.addChildren(items);
}

std::optional<S_ChosenBookmark> CBookmarksViewDlgBar::ChosenBookmark() const {
    QTreeWidgetItem* item = tree != nullptr ? tree->currentItem() : nullptr;
    if (item == nullptr || !item->data(0, kEntryRole).isValid()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(item->data(0, kEntryRole).toULongLong());
    if (index >= entries.size()) {
        return std::nullopt;
    }
    S_ChosenBookmark chosen;
    chosen.title = entries[index].title;
    // Up to the root item, which holds the top level.
    for (QTreeWidgetItem* at = item; at->parent() != nullptr; at = at->parent()) {
        // The walk goes from the item upwards, so each index is put in front. The second child of
        // the first top-level bookmark gives 0, 1. The positions match the outline because a
        // node's children are all made together and in order.
        chosen.path.insert(chosen.path.begin(),
                           static_cast<std::size_t>(at->parent()->indexOfChild(at)));
    }
    return chosen;
}

// Call once per panel, since each call adds another pair of actions to the tree, which owns them.
void CBookmarksViewDlgBar::AddEditActions(Ui::CommandBinder& binder) {
    if (tree == nullptr) {
        OnInitDialogBar();
    }
    // With this policy Qt builds the context menu from the tree's own actions, so addAction below
    // is what puts the commands in it.
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct {
        std::uint32_t id;
        const char* text;
        QKeySequence key;
    } actions[] = {
        {Command::kRenameBookmark, "Rename Bookmark...", QKeySequence(Qt::Key_F2)},
        {Command::kDeleteBookmark, "Delete Bookmark", QKeySequence(QKeySequence::Delete)}};
    for (const auto& entry : actions) {
        auto* action = new QAction(QString::fromLatin1(entry.text), tree);
        action->setObjectName(QStringLiteral("cmd%1").arg(entry.id));
        // The keys act while the tree has the focus only.
        action->setShortcut(entry.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        binder.BindAction(action, entry.id);
        tree->addAction(action);
    }
}

// Runs the entry's action in the view that is active at this moment. Selecting the root, or having
// no active view, does nothing.
void CBookmarksViewDlgBar::OnSelectionChanged() {
    QTreeWidgetItem* item = tree->currentItem();
    C_PDF_View* view = ActivePdfView();
    if (item == nullptr || view == nullptr || !item->data(0, kEntryRole).isValid()) {
        return;
    }
    const auto index = item->data(0, kEntryRole).toULongLong();
    if (index < entries.size()) {
        ExecuteOutlineAction(*view, entries[index], ViewerOutlineEffects());
    }
}

void InstallBookmarksPanel(C_QST_Frame& frame) {
    SideBarSet& bars = frame.SideBars();
    // Runs when the panel is first needed. With no active document FillTree returns at once and
    // the tree stays empty.
    bars.SetPanelFactory(kBookmarksPanel, [&frame](QDockWidget& dock) -> C_SidePanel* {
        auto* panel = new CBookmarksViewDlgBar(&dock);
        panel->OnInitDialogBar();
        panel->AddEditActions(frame.Binder());
        panel->FillTree(ActiveDoc());
        return panel;
    });
    // A panel not made yet is filled when it is made.
    QObject::connect(
        &frame.MdiClient(), &QMdiArea::subWindowActivated, &frame, [&bars](QMdiSubWindow*) {
            if (auto* panel =
                    dynamic_cast<CBookmarksViewDlgBar*>(bars.MadePanel(kBookmarksPanel))) {
                panel->FillTree(ActiveDoc());
            }
        });
    frame.OnCommand(Command::kShowBookmarks, [&bars] {
        C_PDF_Doc* doc = ActiveDoc();
        // Nothing to do without a document or when the bookmarks are already the current panel.
        if (doc == nullptr || bars.CurrentIndex() == kBookmarksPanel) {
            return;
        }
        if (auto* panel = dynamic_cast<CBookmarksViewDlgBar*>(bars.Panel(kBookmarksPanel))) {
            // Reads the outline again before the panel is brought up, even if it was filled
            // earlier.
            panel->FillTree(doc);
        }
        bars.ShowBookmarksSideBar();
    });
    frame.OnUpdate(Command::kShowBookmarks,
                   [](Ui::CommandUpdate& update) { update.Enable(ActiveDoc() != nullptr); });
}

} // namespace Vantrel::QST

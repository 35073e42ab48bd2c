#include "app/view/CBookmarksViewDlgBar.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/OutlineActions.h"
#include "app/view/ViewerDocuments.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace Vantrel::QST {

namespace {

constexpr int kEntryRole = Qt::UserRole;

C_PDF_Doc* ActiveDoc() {
    C_PDF_View* view = ActivePdfView();
    return view != nullptr ? &view->Doc() : nullptr;
}

// Appends an item with only its text as the last child of `parent`.
QTreeWidgetItem* AppendTreeItem(QTreeWidgetItem& parent, const QString& text) {
    auto* item = new QTreeWidgetItem(&parent);
    item->setText(0, text);
    return item;
}

} // namespace

CBookmarksViewDlgBar::CBookmarksViewDlgBar(QWidget* parent)
    : C_SidePanel(kBookmarksPanel, 564, QStringLiteral("Bookmarks"), parent) {}

void CBookmarksViewDlgBar::SetUpControls() {
    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("ctl%1").arg(kTreeId));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    PlaceTree();
    QObject::connect(tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem*, QTreeWidgetItem*) { OnSelectionChanged(); });
}

// The tree fills the panel below its title.
void CBookmarksViewDlgBar::PlaceTree() {
    if (tree != nullptr) {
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
    if (tree == nullptr) {
        OnInitDialogBar();
    }
    const QSignalBlocker quiet(tree);
    tree->clear();
    entries.clear();
    auto* root = new QTreeWidgetItem(tree);
    root->setText(0, QString::fromStdString(document->CurrentFile().string()));
    if (!document->IsImageDocument()) {
        try {
            entries = document->SourceDocument()->Outline();
        } catch (const std::exception&) {
            entries.clear(); // an outline that cannot be read shows the root only
        }
    }
    // The entries come in outline order with their depths: each one goes below the last item
    // one level up (a depth that jumps further down is taken as the next level), so the tree
    // mirrors the outline without recursion.
    std::vector<QTreeWidgetItem*> levels{root};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto depth = static_cast<std::size_t>(std::max(0, entries[i].depth));
        levels.resize(std::min(levels.size(), depth + 1));
        QTreeWidgetItem* item =
            AppendTreeItem(*levels.back(), QString::fromStdString(entries[i].title));
        item->setData(0, kEntryRole, static_cast<qulonglong>(i));
        levels.push_back(item);
    }
    root->setExpanded(true);
    tree->setCurrentItem(nullptr);
}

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
    bars.SetPanelFactory(kBookmarksPanel, [](QDockWidget& dock) -> C_SidePanel* {
        auto* panel = new CBookmarksViewDlgBar(&dock);
        panel->OnInitDialogBar();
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
        if (doc == nullptr || bars.CurrentIndex() == kBookmarksPanel) {
            return;
        }
        if (auto* panel = dynamic_cast<CBookmarksViewDlgBar*>(bars.Panel(kBookmarksPanel))) {
            panel->FillTree(doc);
        }
        bars.ShowBookmarksSideBar();
    });
    frame.OnUpdate(Command::kShowBookmarks,
                   [](Ui::CommandUpdate& update) { update.Enable(ActiveDoc() != nullptr); });
}

} // namespace Vantrel::QST

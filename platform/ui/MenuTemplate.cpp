/*
 * Turns constant menu data into Qt menus. Fill walks a list of items, recurses into those with
 * children, and makes each command item an action with a label, an optional shortcut and a binding
 * to its id. An item's text is split at its first tab into label and key.
 */
#include "platform/ui/MenuTemplate.h"

#include "platform/ui/CommandBinder.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace Vantrel::Ui {

namespace {

// Menus nest only as deep as the data written in the program; the bound keeps a mistake in
// that data from recursing without end.
constexpr int kMaxMenuDepth = 8;

void Fill(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder, int depth) {
    // BuildMenu starts at depth 0 and BuildMenuBar at 1; items at depth 8 are still added, and a
    // pop-up below them stays empty.
    if (depth > kMaxMenuDepth) {
        return;
    }
    for (const MenuItem& item : items) {
        if (!item.children.empty()) {
            Fill(*menu.addMenu(ToQString(item.text)), item.children, binder, depth + 1);
            continue;
        }
        if (item.id == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToQString(MenuItemLabel(item)));
        action->setProperty("qstId", item.id);
        action->setCheckable(item.checkable);
        if (const std::u16string_view key = MenuItemKey(item); !key.empty()) {
            action->setShortcut(
                QKeySequence::fromString(ToQString(key), QKeySequence::PortableText));
        }
        binder.BindAction(action, item.id);
    }
}

} // namespace

std::u16string_view MenuItemLabel(const MenuItem& item) {
    // Without a tab, find gives npos and substr takes the whole text.
    return item.text.substr(0, item.text.find(u'\t'));
}

std::u16string_view MenuItemKey(const MenuItem& item) {
    const std::size_t tab = item.text.find(u'\t');
    // The test is needed because npos + 1 wraps to 0, which would return the whole label as the
    // key.
    return tab == std::u16string_view::npos ? std::u16string_view() : item.text.substr(tab + 1);
}

void BuildMenu(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder) {
    Fill(menu, items, binder, 0);
}

void BuildMenuBar(QMenuBar& bar, std::span<const MenuItem> items, CommandBinder& binder) {
    // A top-level item becomes a pop-up even when it has no children.
    for (const MenuItem& item : items) {
        Fill(*bar.addMenu(ToQString(item.text)), item.children, binder, 1);
    }
}

} // namespace Vantrel::Ui

#include "platform/ui/MenuTemplate.h"

#include "platform/ui/CommandBinder.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Vantrel::Ui {

namespace {

// Menus nest only as deep as the data written in the program; the bound keeps a mistake in
// that data from recursing without end.
constexpr int kMaxMenuDepth = 8;

void Fill(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder, int depth) {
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
        QAction* action = menu.addAction(ToQString(item.text));
        action->setProperty("qstId", item.id);
        binder.BindAction(action, item.id);
    }
}

} // namespace

void BuildMenu(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder) {
    Fill(menu, items, binder, 0);
}

void BuildMenuBar(QMenuBar& bar, std::span<const MenuItem> items, CommandBinder& binder) {
    for (const MenuItem& item : items) {
        Fill(*bar.addMenu(ToQString(item.text)), item.children, binder, 1);
    }
}

} // namespace Vantrel::Ui

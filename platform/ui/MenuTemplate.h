#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class QMenu;
class QMenuBar;

namespace Vantrel::Ui {

class CommandBinder;

// A menu as data: an item with children is a pop-up, an item with id 0 and no text a
// separator, any other item a command id bound through the binder (so it is enabled while a
// handler exists; checked as its update says when `checkable`). The text after a tab is the
// item's key in Qt's portable form ("Ctrl+Shift+O", "F3"): it becomes the action's shortcut,
// which works in the whole window while the menu is closed. Constant data.
struct MenuItem {
    std::uint32_t id;
    std::u16string_view text;
    std::span<const MenuItem> children = {};
    bool checkable = false;
};

// The item's text without its key, and the key text (empty without one).
[[nodiscard]] std::u16string_view MenuItemLabel(const MenuItem& item);
[[nodiscard]] std::u16string_view MenuItemKey(const MenuItem& item);

void BuildMenu(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder);
void BuildMenuBar(QMenuBar& bar, std::span<const MenuItem> items, CommandBinder& binder);

} // namespace Vantrel::Ui

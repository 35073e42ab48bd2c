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
// handler exists). Constant data.
struct MenuItem {
    std::uint32_t id;
    std::u16string_view text;
    std::span<const MenuItem> children = {};
};

void BuildMenu(QMenu& menu, std::span<const MenuItem> items, CommandBinder& binder);
void BuildMenuBar(QMenuBar& bar, std::span<const MenuItem> items, CommandBinder& binder);

} // namespace Vantrel::Ui

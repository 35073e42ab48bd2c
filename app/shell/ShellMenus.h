#pragma once

#include "platform/ui/MenuTemplate.h"

#include <span>

namespace Vantrel::QST {

// The main menu as data.
[[nodiscard]] std::span<const Ui::MenuItem> MainMenu();

} // namespace Vantrel::QST

#include "app/shell/ShellMenus.h"

#include "app/shell/ShellCommands.h"

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::MenuItem;

constexpr std::array<MenuItem, 4> kFile{{
    {Command::kFileOpen, u"&Open..."},
    {Command::kCreatePdf, u"&Create PDF..."},
    {0, u""},
    {Command::kAppExit, u"E&xit"},
}};
constexpr std::array<MenuItem, 8> kConvert{{
    {Command::kConvertToWord, u"To &Word"},
    {Command::kConvertToExcel, u"To &Excel"},
    {Command::kConvertToPowerPoint, u"To &PowerPoint"},
    {Command::kConvertToPublisher, u"To P&ublisher"},
    {Command::kConvertToHtml, u"To &HTML"},
    {Command::kConvertToImages, u"To &Images"},
    {0, u""},
    {Command::kBatchConversion, u"&Batch Conversion..."},
}};
constexpr std::array<MenuItem, 3> kWindow{{
    {Command::kWindowCascade, u"&Cascade"},
    {Command::kWindowTileHorizontal, u"Tile &Horizontally"},
    {Command::kWindowTileVertical, u"Tile &Vertically"},
}};
constexpr std::array<MenuItem, 1> kHelp{{
    {Command::kHelpTopics, u"&Help Topics"},
}};
constexpr std::array<MenuItem, 4> kMenuBar{{
    {0, u"&File", kFile},
    {0, u"&Convert", kConvert},
    {0, u"&Window", kWindow},
    {0, u"&Help", kHelp},
}};

} // namespace

std::span<const Ui::MenuItem> MainMenu() {
    return kMenuBar;
}

} // namespace Vantrel::QST

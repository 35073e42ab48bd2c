#include "app/shell/ShellMenus.h"

#include "app/shell/ShellCommands.h"

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::MenuItem;

constexpr std::array<MenuItem, 6> kFile{{
    {Command::kFileOpen, u"&Open..."},
    {Command::kCreatePdf, u"&Create PDF..."},
    {0, u""},
    {Command::kFilePrint, u"&Print...\tCtrl+P"},
    {0, u""},
    {Command::kAppExit, u"E&xit"},
}};
constexpr std::array<MenuItem, 23> kEdit{{
    {Command::kUndoEdit, u"Undo\tCtrl+Z"},
    {Command::kRedoEdit, u"Redo\tCtrl+Y"},
    {0, u""},
    {Command::kCopy, u"Copy\tCtrl+C"},
    {Command::kCopyAsImage, u"Copy As Image"},
    {0, u""},
    {Command::kFind, u"Find...\tCtrl+F"},
    {Command::kFindNext, u"Find Next\tF3"},
    {Command::kFindPrevious, u"Find Previous\tShift+F3"},
    {Command::kCaseSensitive, u"&Case Sensitive"},
    {0, u""},
    {Command::kSavePdf, u"Save"},
    {Command::kSavePdfAs, u"Save as..."},
    {0, u""},
    {Command::kInsertPages, u"Insert Pages..."},
    {Command::kDeletePages, u"Delete Pages..."},
    {Command::kRotatePages, u"Rotate Pages..."},
    {Command::kResizePages, u"Resize Pages..."},
    {Command::kCropPages, u"Crop Pages..."},
    {Command::kOverlapPages, u"Overlap Pages..."},
    {0, u""},
    {Command::kExtractPdf, u"Extract PDF..."},
    {Command::kMergePdf, u"Merge PDF..."},
}};
constexpr std::array<MenuItem, 24> kView{{
    {Command::kFirstPage, u"First Page\tCtrl+Shift+Pg Up"},
    {Command::kPreviousPage, u"Previous Page\tCtrl+<-"},
    {Command::kNextPage, u"Next Page\tCtrl+->"},
    {Command::kLastPage, u"Last Page\tCtrl+Shift+Pg Dn"},
    {Command::kGoToPage, u"Go To Page...\tCtrl+N"},
    {0, u""},
    {Command::kZoomIn, u"Zoom In\tCtrl++"},
    {Command::kZoomOut, u"Zoom Out\tCtrl+-"},
    {Command::kZoomTo, u"Zoom To...\tCtrl+M"},
    {Command::kActualSize, u"Actual Size (100%)\tCtrl+S"},
    {Command::kFitPage, u"Fit Page"},
    {Command::kFitWidth, u"Fit Width"},
    {0, u""},
    {Command::kRotateClockwise, u"Clockwise"},
    {Command::kRotateCounterclockwise, u"Counterclockwise"},
    {0, u""},
    {Command::kSelectAllPages, u"Select All Pages\tCtrl+A"},
    {Command::kSelectAllOnPage, u"Select All On Page\tCtrl+B"},
    {Command::kSelectPageRange, u"Select Page Range...\tCtrl+R"},
    {Command::kSelectTextTool, u"Select Text"},
    {Command::kSelectTableTool, u"Select Table"},
    {Command::kSnapshotTool, u"Snapshot"},
    {0, u""},
    {Command::kShowBookmarks, u"Show Bookmarks\tCtrl+Alt+B"},
}};
constexpr std::array<MenuItem, 17> kConvert{{
    {Command::kConvertToWord, u"To &Word"},
    {Command::kConvertToExcel, u"To &Excel"},
    {Command::kConvertToExcelSpecial, u"Convert to Excel Spec..."},
    {Command::kLoadCustomExcelTemplate, u"Load Custom Excel Template..."},
    {Command::kSaveCustomExcelTemplate, u"Save Custom Excel Template..."},
    {Command::kExcelToolbar, u"Excel toolbar"},
    {0, u""},
    {Command::kConvertToPowerPoint, u"To &PowerPoint"},
    {Command::kConvertToPublisher, u"To P&ublisher"},
    {Command::kConvertToHtml, u"To &HTML"},
    {Command::kConvertToImages, u"To &Images"},
    {Command::kConvertToDxf, u"To &AutoCAD (DXF/DWG)..."},
    {0, u""},
    {Command::kImageToWord, u"Image to Word"},
    {Command::kImageToExcel, u"Image to Excel"},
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
constexpr std::array<MenuItem, 6> kMenuBar{{
    {0, u"&File", kFile},
    {0, u"&Edit", kEdit},
    {0, u"&View", kView},
    {0, u"&Convert", kConvert},
    {0, u"&Window", kWindow},
    {0, u"&Help", kHelp},
}};

} // namespace

std::span<const Ui::MenuItem> MainMenu() {
    return kMenuBar;
}

} // namespace Vantrel::QST

/*
 * Holds the main menu as nested constant tables. A row gives a command, a text with an optional
 * key after a tab, then optionally the rows of a pop-up and a flag set on items such as Case
 * Sensitive and Fit Width. MainMenu hands out kMenuBar, whose rows lead to the pop-up tables, so a
 * table has to be defined before the one that names it. Command 0 marks a row that runs nothing: a
 * separator when the text is empty, a pop-up when it has rows of its own.
 */
#include "app/shell/ShellMenus.h"

#include "app/shell/ShellCommands.h"

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::MenuItem;

// The text after a tab is the item's key, written as Qt's portable key text; it is the one
// place a key is given to a command, so no two commands share a key.
constexpr std::array<MenuItem, 12> kFile{{
    {Command::kFileNew, u"New\tCtrl+N"},
    {Command::kFileOpen, u"Open...\tCtrl+O"},
    {Command::kFileClose, u"Close\tCtrl+W"},
    {Command::kSavePdf, u"Save\tCtrl+S"},
    {Command::kSavePdfAs, u"Save as..."},
    {0, u""},
    {Command::kFilePrint, u"Print...\tCtrl+P"},
    {Command::kFilePrintSetup, u"Print Setup..."},
    {0, u""},
    {Command::kFirstRecentFile, u"Recent File"},
    {0, u""},
    {Command::kAppExit, u"Exit\tCtrl+Q"},
}};
// The first two rows give the same command under different texts and keys, so a handler cannot
// tell Alt+C from Alt+S by the id, and a search of the menu by command can match two items. The
// Alt letters are shared out between this table, kEdit and kConvert; together they leave only F,
// J, U and V free.
constexpr std::array<MenuItem, 9> kCreate{{
    {Command::kCreatePdf, u"Create PDF\tAlt+C"},
    {Command::kCreatePdf, u"Secure PDF\tAlt+S"},
    {Command::kSetPassword, u"Set password\tAlt+P"},
    {Command::kRemovePassword, u"Remove Password\tAlt+R"},
    {0, u""},
    {Command::kCreateBooklet, u"Create Booklet\tAlt+B"},
    {Command::kCreateHandout, u"Create Handout\tAlt+H"},
    {0, u""},
    {Command::kCreationOptions, u"Creation Options\tAlt+O"},
}};
// Rows that set the flag need the empty {} before it, since the flag comes after the pop-up's
// rows. F3 appears here only with Ctrl or Shift, because kHelp uses it plain; the modifiers are
// part of the key, so these do not clash.
constexpr std::array<MenuItem, 26> kEdit{{
    {Command::kUndoEdit, u"Undo\tCtrl+Z"},
    {Command::kRedoEdit, u"Redo\tCtrl+Y"},
    {Command::kCopy, u"Copy\tCtrl+C"},
    {Command::kCopyAsImage, u"Copy As Image"},
    {0, u""},
    {Command::kFind, u"Find...\tCtrl+F"},
    {Command::kFindNext, u"Find Next\tCtrl+F3"},
    {Command::kFindPrevious, u"Find Previous\tShift+F3"},
    {Command::kCaseSensitive, u"Case Sensitive", {}, true},
    {0, u""},
    {Command::kMergePdf, u"Merge PDF\tAlt+M"},
    {Command::kExtractPdf, u"Extract PDF\tAlt+E"},
    {Command::kAttachFile, u"Attach File\tAlt+A"},
    {0, u""},
    {Command::kAddBookmark, u"Add Bookmark\tAlt+K"},
    {Command::kWatermarkText, u"Watermark Text\tAlt+T"},
    {Command::kWatermarkImage, u"Watermark Image\tAlt+I"},
    {0, u""},
    {Command::kInsertPages, u"Insert Pages\tAlt+N"},
    {Command::kDeletePages, u"Delete Pages\tAlt+D"},
    {Command::kRotatePages, u"Rotate Pages\tAlt+G"},
    {Command::kResizePages, u"Resize Pages\tAlt+Z"},
    {Command::kCropPages, u"Crop Pages\tAlt+X"},
    {Command::kOverlapPages, u"Overlap Pages\tAlt+L"},
    {0, u""},
    {Command::kHeaderFooter, u"Header and Footer\tAlt+Q"},
}};
// Nested in kConvert, so it stands before it. Shift+F6 here and plain F6 in kHelp are different
// keys.
constexpr std::array<MenuItem, 6> kConversionSettings{{
    {Command::kExcelFonts, u"Excel Fonts\tShift+F6", {}, true},
    {Command::kExcelSpacing, u"Excel Spacing\tF7", {}, true},
    {0, u""},
    {Command::kOcrDefault, u"Default", {}, true},
    {Command::kOcrPerform, u"Perform Image-Based Conversion (OCR)", {}, true},
    {Command::kOcrNone, u"No Image-Based Conversion (OCR)", {}, true},
}};
// The array's size must follow the rows: one too small does not compile, while one too large adds
// empty rows at the end that look like separators. Ctrl+X and Ctrl+V start conversions here and do
// not cut or paste. Across all the menus, the letters still free with Ctrl alone are I, K and T.
// The Conversion Settings row has command 0 because it only opens its pop-up.
constexpr std::array<MenuItem, 28> kConvert{{
    {Command::kSelectAllPages, u"Select All Pages\tCtrl+A"},
    {Command::kSelectAllOnPage, u"Select All on Page\tCtrl+B"},
    {Command::kSelectPageRange, u"Select Page Range\tCtrl+R"},
    {Command::kSelectTextTool, u"Select Text"},
    {Command::kSelectTableTool, u"Select Table"},
    {Command::kSnapshotTool, u"Snapshot"},
    {0, u""},
    {Command::kConvertToWord, u"PDF to Word\tCtrl+D"},
    {Command::kConvertToExcel, u"PDF to Excel\tCtrl+E"},
    {Command::kConvertToPowerPoint, u"PDF to PowerPoint\tCtrl+U"},
    {Command::kConvertToPublisher, u"PDF to Publisher\tCtrl+L"},
    {Command::kConvertToHtml, u"PDF to HTML\tCtrl+H"},
    {Command::kConvertToImages, u"PDF to Image\tCtrl+X"},
    {Command::kBatchConversion, u"Batch Conversion\tCtrl+V"},
    {0, u""},
    {Command::kImageToWord, u"Image to Word\tAlt+W"},
    {Command::kImageToExcel, u"Image to Excel\tAlt+Y"},
    {0, u""},
    {Command::kConvertToText, u"PDF to Text"},
    {Command::kConvertToDxf, u"PDF to AutoCAD (DXF)..."},
    {Command::kConvertToOpenDocument, u"PDF to OpenDocument..."},
    {Command::kConvertToExcelSpecial, u"PDF to Excel (Custom Template)"},
    {Command::kLoadCustomExcelTemplate, u"Load Custom Excel Template..."},
    {Command::kSaveCustomExcelTemplate, u"Save Custom Excel Template..."},
    {Command::kExcelToolbar, u"Excel toolbar"},
    {0, u""},
    {0, u"Conversion Settings", kConversionSettings},
    {Command::kOptions, u"Options...\tCtrl+Shift+O"},
}};
// In "Ctrl++" the last plus is the key itself, and in "Ctrl+-" the minus is. PgUp and PgDown are
// the names Qt's portable text uses; another spelling would not be read as that key.
constexpr std::array<MenuItem, 20> kView{{
    {Command::kZoomIn, u"Zoom In\tCtrl++"},
    {Command::kZoomOut, u"Zoom Out\tCtrl+-"},
    {Command::kZoomTo, u"Zoom To...\tCtrl+M"},
    {0, u""},
    {Command::kActualSize, u"Actual Size (100%)\tCtrl+J", {}, true},
    {Command::kFitWidth, u"Fit Width", {}, true},
    {Command::kFitPage, u"Fit Page", {}, true},
    {0, u""},
    {Command::kFirstPage, u"First Page\tCtrl+Shift+PgUp"},
    {Command::kPreviousPage, u"Previous Page\tCtrl+Left"},
    {Command::kNextPage, u"Next Page\tCtrl+Right"},
    {Command::kLastPage, u"Last Page\tCtrl+Shift+PgDown"},
    {Command::kGoToPage, u"Go To Page...\tCtrl+G"},
    {Command::kRotateClockwise, u"Rotate Clockwise"},
    {Command::kRotateCounterclockwise, u"Rotate Counterclockwise"},
    {0, u""},
    {Command::kShowBookmarks, u"Show Bookmarks\tCtrl+Alt+B"},
    {Command::kShowAttachments, u"Show Attachments\tCtrl+Alt+A"},
    {0, u""},
    {Command::kToggleMainToolbar, u"Main toolbar", {}, true},
}};
// These rows have no tab, so they get no key.
constexpr std::array<MenuItem, 3> kWindow{{
    {Command::kWindowCascade, u"Cascade"},
    {Command::kWindowTileHorizontal, u"Tile Horizontally"},
    {Command::kWindowTileVertical, u"Tile Vertically"},
}};
// The plain function keys are given out here, apart from F7, which kConversionSettings has. F4,
// F8, F9, F11 and F12 are in no table.
constexpr std::array<MenuItem, 9> kHelp{{
    {Command::kHelpTopics, u"Open Help File\tF1"},
    {Command::kQuickStartTips, u"Quick Start Tips...\tF2"},
    {0, u""},
    {Command::kTellAFriend, u"Tell a friend\tF3"},
    {Command::kRequestFeature, u"Request a Feature\tF5"},
    {Command::kShowTipBalloons, u"Show Tip Balloons\tF6", {}, true},
    {0, u""},
    {Command::kAboutConversionTechnology, u"About the Conversion Technology..."},
    {Command::kAbout, u"About Quillstone...\tF10"},
}};
// The top-level entries carry no "&": the Alt keys belong to the commands.
constexpr std::array<MenuItem, 7> kMenuBar{{
    {0, u"File", kFile},
    {0, u"Create", kCreate},
    {0, u"Edit", kEdit},
    {0, u"Convert", kConvert},
    {0, u"View", kView},
    {0, u"Window", kWindow},
    {0, u"Help", kHelp},
}};

} // namespace

// The span and the tables it leads to have static storage, so a caller may keep it for the whole
// run and frees nothing.
std::span<const Ui::MenuItem> MainMenu() {
    return kMenuBar;
}

} // namespace Vantrel::QST

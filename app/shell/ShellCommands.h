#pragma once

#include <cstdint>

// The command ids of the viewer's bars, menus and panels. Every control that stands for a
// command sends its id through the frame's routing; which object handles it decides whether
// the control is enabled.
namespace Vantrel::QST::Command {

inline constexpr std::uint32_t kFileNew = 57600;
inline constexpr std::uint32_t kFileOpen = 57601;
inline constexpr std::uint32_t kFilePrintSetup = 57606;
inline constexpr std::uint32_t kFilePrint = 57607;
inline constexpr std::uint32_t kFileClose = 57602;
// The recent files of the File menu: the first entry's id, then one id per entry.
inline constexpr std::uint32_t kFirstRecentFile = 57616;
inline constexpr std::uint32_t kLastRecentFile = 57619;
inline constexpr std::uint32_t kAppExit = 57665;
inline constexpr std::uint32_t kWindowCascade = 57650;
inline constexpr std::uint32_t kWindowTileHorizontal = 57651;
inline constexpr std::uint32_t kWindowTileVertical = 57652;
// The Window menu's open documents: 200 + the document's index.
inline constexpr std::uint32_t kFirstDocumentWindow = 200;
inline constexpr std::uint32_t kLastDocumentWindow = 300;

// Main toolbar.
inline constexpr std::uint32_t kCreatePdf = 34251;
inline constexpr std::uint32_t kEditPdf = 34252;
inline constexpr std::uint32_t kWatermarkText = 40060;
inline constexpr std::uint32_t kWatermarkImage = 193;
inline constexpr std::uint32_t kConvertToWord = 178;
inline constexpr std::uint32_t kConvertToExcel = 32771;
inline constexpr std::uint32_t kConvertToPowerPoint = 32987;
inline constexpr std::uint32_t kConvertToPublisher = 33043;
inline constexpr std::uint32_t kConvertToHtml = 158;
inline constexpr std::uint32_t kConvertToImages = 33020;
inline constexpr std::uint32_t kBatchConversion = 33031;
inline constexpr std::uint32_t kHelpTopics = 153;

// Footer bar.
inline constexpr std::uint32_t kZoomIn = 32789;
inline constexpr std::uint32_t kZoomOut = 32790;
inline constexpr std::uint32_t kZoomTo = 32791;
inline constexpr std::uint32_t kZoomBox = 40008;
inline constexpr std::uint32_t kFirstPage = 32784;
inline constexpr std::uint32_t kPreviousPage = 32785;
inline constexpr std::uint32_t kPageBox = 32788;
inline constexpr std::uint32_t kNextPage = 32786;
inline constexpr std::uint32_t kLastPage = 32787;
inline constexpr std::uint32_t kRotateClockwise = 32924;
inline constexpr std::uint32_t kRotateCounterclockwise = 32925;

// The page view's commands beside the footer's.
inline constexpr std::uint32_t kGoToPage = 32788;
inline constexpr std::uint32_t kActualSize = 32794;
inline constexpr std::uint32_t kFitPage = 180;
inline constexpr std::uint32_t kFitWidth = 181;

// The page view's selection commands.
inline constexpr std::uint32_t kSelectAllPages = 32775;
inline constexpr std::uint32_t kSelectAllOnPage = 32795;
inline constexpr std::uint32_t kSelectPageRange = 32867;

// Copies and the text search of the page view.
inline constexpr std::uint32_t kCopy = 32778;
inline constexpr std::uint32_t kCopyAsImage = 32995;
inline constexpr std::uint32_t kFind = 1171;
inline constexpr std::uint32_t kFindNext = 61201;
inline constexpr std::uint32_t kFindPrevious = 61202;
inline constexpr std::uint32_t kCaseSensitive = 40004;

// The custom Excel template of the document and the selection tools.
inline constexpr std::uint32_t kLoadCustomExcelTemplate = 33014;
inline constexpr std::uint32_t kSaveCustomExcelTemplate = 33015;
inline constexpr std::uint32_t kExcelToolbar = 40010;
inline constexpr std::uint32_t kSelectTextTool = 32818;
inline constexpr std::uint32_t kSelectTableTool = 32827;
inline constexpr std::uint32_t kSnapshotTool = 33004;
// The custom Excel bar's buttons, handled by the page view.
inline constexpr std::uint32_t kExcelModeSelection = 1295;
inline constexpr std::uint32_t kExcelModeColumns = 1187;
inline constexpr std::uint32_t kExcelModeRows = 1212;
inline constexpr std::uint32_t kExcelModeSections = 1215;
inline constexpr std::uint32_t kExcelRecalculate = 1196;
inline constexpr std::uint32_t kExcelColumnTypes = 1191;
inline constexpr std::uint32_t kExcelRowsEnable = 1294;
inline constexpr std::uint32_t kExcelRowsCalculate = 1190;
inline constexpr std::uint32_t kExcelRowsShow = 1195;
inline constexpr std::uint32_t kExcelConvert = 1192;
inline constexpr std::uint32_t kExcelCancel = 1194;

// The document's conversions beside the toolbar's.
inline constexpr std::uint32_t kConvertToText = 32797;
inline constexpr std::uint32_t kConvertToExcelSpecial = 32875;
inline constexpr std::uint32_t kConvertToDxf = 33024;
inline constexpr std::uint32_t kConvertToOpenDocument = 33033;
inline constexpr std::uint32_t kImageToWordConvert = 2030;
inline constexpr std::uint32_t kImageToExcelConvert = 2031;
// The conversion panels' buttons that the frame handles.
inline constexpr std::uint32_t kWordAdvancedOptions = 1416;
inline constexpr std::uint32_t kExcelAdvancedOptions = 1428;
inline constexpr std::uint32_t kImageBrowse = 1489;
// Editing the open PDF.
inline constexpr std::uint32_t kSavePdf = 40020;
inline constexpr std::uint32_t kSavePdfAs = 40054;
inline constexpr std::uint32_t kUndoEdit = 40036;
inline constexpr std::uint32_t kRedoEdit = 40037;
inline constexpr std::uint32_t kInsertPages = 1676;
inline constexpr std::uint32_t kDeletePages = 1958;
inline constexpr std::uint32_t kRotatePages = 1941;
inline constexpr std::uint32_t kCropPages = 1679;
inline constexpr std::uint32_t kResizePages = 1678;
inline constexpr std::uint32_t kOverlapPages = 1681;
inline constexpr std::uint32_t kExtractPdf = 1671;
inline constexpr std::uint32_t kMergePdf = 1674;

// The Create and Edit menus' tools (handled by the editing tools when they are there).
inline constexpr std::uint32_t kSetPassword = 1860;
inline constexpr std::uint32_t kRemovePassword = 1861;
inline constexpr std::uint32_t kCreateBooklet = 1937;
inline constexpr std::uint32_t kCreateHandout = 1543;
inline constexpr std::uint32_t kCreationOptions = 40035;
inline constexpr std::uint32_t kAttachFile = 1673;
inline constexpr std::uint32_t kAddBookmark = 1670;
inline constexpr std::uint32_t kHeaderFooter = 1680;

// The frame's own commands: options, settings toggles, help and about.
inline constexpr std::uint32_t kOptions = 32946;
inline constexpr std::uint32_t kExcelFonts = 190;
inline constexpr std::uint32_t kExcelSpacing = 167;
inline constexpr std::uint32_t kOcrDefault = 32943;
inline constexpr std::uint32_t kOcrPerform = 32915;
inline constexpr std::uint32_t kOcrNone = 32942;
inline constexpr std::uint32_t kToggleMainToolbar = 40009;
inline constexpr std::uint32_t kQuickStartTips = 32819;
inline constexpr std::uint32_t kShowTipBalloons = 32938;
inline constexpr std::uint32_t kTellAFriend = 33007;
inline constexpr std::uint32_t kRequestFeature = 40053;
inline constexpr std::uint32_t kAbout = 57664;
inline constexpr std::uint32_t kAboutConversionTechnology = 32979;

// Side panels.
inline constexpr std::uint32_t kShowBookmarks = 40051;
inline constexpr std::uint32_t kShowAttachments = 40052;
// The bookmarks panel's and the attachments panel's edits of what the document already holds:
// the selected bookmark renamed or deleted (with the bookmarks under it), the selected
// attachment renamed or removed.
inline constexpr std::uint32_t kRenameBookmark = 40170;
inline constexpr std::uint32_t kDeleteBookmark = 40171;
inline constexpr std::uint32_t kRenameAttachment = 40172;
inline constexpr std::uint32_t kRemoveAttachment = 40173;
inline constexpr std::uint32_t kImageToWord = 40032;
inline constexpr std::uint32_t kImageToExcel = 40033;
// The start panel's picture buttons (empty handlers in the frame: enabled, doing nothing).
inline constexpr std::uint32_t kTipsOpen = 1966;
inline constexpr std::uint32_t kTipsConvert = 1967;
inline constexpr std::uint32_t kTipsCreate = 1968;
inline constexpr std::uint32_t kTipsEdit = 1969;

// The stamp panels' buttons that the frame handles.
inline constexpr std::uint32_t kApplyTextStamp = 1944;
inline constexpr std::uint32_t kApplyImageStamp = 1949;
inline constexpr std::uint32_t kBrowseStampImage = 1615;

} // namespace Vantrel::QST::Command

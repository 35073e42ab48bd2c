#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace Vantrel::Ui {
class StringTable;
}

// The viewer's string table: its interface texts by number. A language library made the
// resource module replaces them (C_QST_Application's start-up). One thread.
namespace Vantrel::QST {

inline constexpr std::uint32_t kStrAll = 13;
inline constexpr std::uint32_t kStrOdd = 14;
inline constexpr std::uint32_t kStrEven = 15;
inline constexpr std::uint32_t kStrFind = 147;
inline constexpr std::uint32_t kStrOleFailed = 195;
inline constexpr std::uint32_t kStrCannotInstallFont = 215;
inline constexpr std::uint32_t kStrWarningCaption = 34210;
inline constexpr std::uint32_t kStrActualSize = 34086;
inline constexpr std::uint32_t kStrFitPage = 34087;
inline constexpr std::uint32_t kStrFitWidth = 34088;
inline constexpr std::uint32_t kStrFirstBalloonText = 34241;
inline constexpr std::uint32_t kStrFirstBalloonTitle = 34242;
inline constexpr std::uint32_t kStrAreaCopied = 34239;
inline constexpr std::uint32_t kStrBatchProgress = 34245;
inline constexpr std::uint32_t kStrCannotOpenDocument = 34254;
inline constexpr std::uint32_t kStrErrorCaption = 34262;
inline constexpr std::uint32_t kStrInvalidPageNumber = 34267;
inline constexpr std::uint32_t kStrRetryWordLaunch = 34273;
inline constexpr std::uint32_t kStrPoweredBy = 34299;
inline constexpr std::uint32_t kStrPageCountOf = 34315;
inline constexpr std::uint32_t kStrApplicationName = 57344;
// Texts of this port's own: the optional parts that did not start, and the viewer's footer.
inline constexpr std::uint32_t kStrComponentsFailed = 61000;
inline constexpr std::uint32_t kStrPdfEditingName = 61001;
inline constexpr std::uint32_t kStrOcrName = 61002;
inline constexpr std::uint32_t kStrLanguageName = 61003;
inline constexpr std::uint32_t kStrCommandsDisabled = 61004;
// The document window's own texts.
inline constexpr std::uint32_t kStrMessageCaption = 61010;
inline constexpr std::uint32_t kStrCannotOpenType = 61011;
inline constexpr std::uint32_t kStrOpenWebAddress = 61012;
inline constexpr std::uint32_t kStrOpenLinkedFile = 61013;
inline constexpr std::uint32_t kStrAddressNotOpened = 61014;
inline constexpr std::uint32_t kStrLaunchRefused = 61015;
inline constexpr std::uint32_t kStrGoToCaption = 61016;
inline constexpr std::uint32_t kStrPageLabel = 61017;
inline constexpr std::uint32_t kStrPageNotDrawn = 61018;
// Copies and the text search.
inline constexpr std::uint32_t kStrNothingCopied = 61100;
inline constexpr std::uint32_t kStrNoMatches = 61101;
inline constexpr std::uint32_t kStrSearching = 61102;
inline constexpr std::uint32_t kStrFindLabel = 61103;
inline constexpr std::uint32_t kStrFindNext = 61104;
inline constexpr std::uint32_t kStrFindPrevious = 61105;
inline constexpr std::uint32_t kStrCaseSensitive = 61106;

// The custom Excel template, its bar and dialogs, and the Excel target wizard.
inline constexpr std::uint32_t kStrSkipColumnType = 110;
inline constexpr std::uint32_t kStrSelectColumnFirst = 125;
inline constexpr std::uint32_t kStrKeyColumnNotSelected = 126;
inline constexpr std::uint32_t kStrSplitAlways = 140;
inline constexpr std::uint32_t kStrSplitBetweenWords = 141;
inline constexpr std::uint32_t kStrSplitAfterOneSpace = 142;
inline constexpr std::uint32_t kStrSplitAfterTwoSpaces = 143;
inline constexpr std::uint32_t kStrSplitNever = 144;
inline constexpr std::uint32_t kStrTemplateNotSavable = 209;
inline constexpr std::uint32_t kStrTextType = 34042;
inline constexpr std::uint32_t kStrFileDoesNotExist = 34047;
inline constexpr std::uint32_t kStrTemplateFileErrors = 34186;
inline constexpr std::uint32_t kStrTemplateSaveFilter = 34187;
inline constexpr std::uint32_t kStrTemplateSaved = 34192;
inline constexpr std::uint32_t kStrColumnNumber = 34203;
inline constexpr std::uint32_t kStrDefaultType = 34204;
inline constexpr std::uint32_t kStrDefaultFormat = 34205;
inline constexpr std::uint32_t kStrSkipColumn = 34206;
inline constexpr std::uint32_t kStrTextFormat = 34207;
inline constexpr std::uint32_t kStrTemplateOpenFilter = 34313;

// The process's string table (built-in English until a language library replaces it).
[[nodiscard]] Ui::StringTable& ShellStringTable();

// The text of the id from the current resource module; empty when it has none.
[[nodiscard]] std::u16string LoadResourceString(std::uint32_t id);
[[nodiscard]] QString LoadResourceText(std::uint32_t id);

} // namespace Vantrel::QST

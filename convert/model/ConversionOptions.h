#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Vantrel::Common {
class CWinRegKey;
}

namespace Vantrel::QST {

// The program's conversion options and interface switches, kept as values of the profile section
// "3.0" (HKEY_CURRENT_USER "Software\Vantrel\Quillstone\3.0"). A plain copyable record: the program
// keeps one process-wide instance (g_conversionOptions) that the options dialog and the menu
// commands change, and every document takes its own copy when it is made, so what a conversion
// changes (OCR_mode for one document) never reaches the user's settings. Member names are the
// profile value names (spaces dropped); defaults are the built-in values. One thread.
struct ConversionOptions {
    double WordPrintMarginsValue = 0.0; // inches, 0 to 1
    bool bTrailMinusesExcel = false;
    bool bSmartVectGr = true;
    bool bImagesToBkgrnd = true;
    bool bLinesToRTF = true;
    bool bDownsampleImages = true;
    std::int32_t iResolution = 1; // 1 or 2
    bool bAnchorGraphicsToPar = false;
    bool bUseBWforUnknownColors = false;
    bool bShowInvalidUnicodeChars = false;
    bool bOCR_Zoning = false;
    bool bKeepHyphens = false;
    bool bDefaultMargins = false;
    bool bHeader = false;
    std::int32_t iHeader = 36; // page units, 0 to 72
    bool bFooter = false;
    std::int32_t iFooter = 36;            // page units, 0 to 72
    std::int32_t iMaxHeadFootFontSz = 20; // 5 to 40
    bool bEuropNumbers = false;
    bool bForceSpaces = true;
    bool bForceSpacesForNumbers = false;
    bool bForceSpacesForOCR = true;
    bool bCalcVLinesForOCR = true;
    std::int32_t OCR_mode = 1; // 1 image documents only, 2 always, 3 never
    bool bEliminateRepeatedChars = true;
    bool bEliminateRepeatedForExcelOnly = true;
    bool bKeepSeparateUSD = false;
    bool bKeepPDFfonts = false;
    bool bExcelFonts = true;
    bool bExcelSpacing = true;
    bool bShowCustomExcelPanel = true;
    bool bConvertImagePages = false;
    bool bDataAsTxt = true;
    bool bExcelTableUnfold = false;
    std::int32_t DEFAULT_CONVERSION_FACTOR_DX = 125; // 2 to 1000
    std::int32_t ColumnParagraphMinWidth = 1944;     // twips, 1440 to 4320
    bool ShowHelperBalloons = true;
    bool ShowQuickStartTip = true;
    std::int32_t DefaultWordConversionMethod = 1; // 1 to 3
    std::int32_t DefaultWordConversionFormat = 0; // 0 or 1; 0 with method 2
    bool DoNotShowWordConversionMethodDialog = false;

    // Derived at load and by the options dialog, not stored.
    std::array<double, 4> WordPageMargins{}; // points: WordPrintMarginsValue x 72
    bool bAnchorGraphicsToParMirror = false;

    friend bool operator==(const ConversionOptions&, const ConversionOptions&) = default;
};

// The process-wide options: defaults until LoadConversionOptions runs at start-up.
extern ConversionOptions g_conversionOptions;

// The profile section, below HKEY_CURRENT_USER.
inline constexpr std::u16string_view kProfileSectionKey = u"Software\\Vantrel\\Quillstone\\3.0";

// Reads every option from the open profile section into `options` by the program's reading rule:
// a valid stored value is taken; an invalid or missing one keeps the member's current value and
// writes it back (rows with their own rule keep theirs: the margin value is never written back,
// the helper-balloon switch never either). The derived members are set. A key that cannot be read
// counts as all values missing; nothing is reported.
void LoadConversionOptions(ConversionOptions& options, Vantrel::Common::CWinRegKey& section);
// The same on the user's profile section (created when missing).
void LoadConversionOptions(ConversionOptions& options);

// Writes every option under its value name; a value outside its range is written (and kept in the
// record) as its default, by the same ranges the reading uses. False when a write failed (the
// rest are still written).
[[nodiscard]] bool SaveConversionOptions(ConversionOptions& options,
                                         Vantrel::Common::CWinRegKey& section);
[[nodiscard]] bool SaveConversionOptions(ConversionOptions& options);

// Gives every member outside its range its default and recomputes the derived members.
void RepairConversionOptions(ConversionOptions& options);

// The main window's saved placement, read once at start-up; width and height -1 when none is
// stored, showCommand -1 when none. Nothing is written back.
struct WindowPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t showCommand = -1;
};
[[nodiscard]] WindowPlacement LoadWindowPlacement(Vantrel::Common::CWinRegKey& section);

} // namespace Vantrel::QST

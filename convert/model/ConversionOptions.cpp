/*
 * Moves the conversion options between a ConversionOptions record and the profile section of the
 * registry. Two tables pair each value name with a member pointer, and the same rows drive
 * loading, saving and, for the integers, range repair and the range lookup. The margin, the Word
 * format and the method-dialog switch lie outside the tables and have code of their own. Loading
 * and saving both begin with RepairConversionOptions, so a value written back from the record is a
 * valid one. Derive must follow any change to the margin or the anchor switch, since two members
 * are computed from them. The window placement shares the section but is only read.
 */
#include "convert/model/ConversionOptions.h"

#include "common/CWinRegKey.h"
#include "convert/model/ConversionOptionRanges.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::CWinRegKey;

// One row serves both directions: loading assigns through the member pointer and saving reads
// through it. A switch added to the table is therefore loaded and stored without further code.
struct BooleanOption {
    std::u16string_view name;
    bool ConversionOptions::*member;
};

// Both bounds are inclusive. They are unsigned to match the stored DWORD, while the member itself
// is signed; InRange bridges the two.
struct RangeOption {
    std::u16string_view name;
    std::int32_t ConversionOptions::*member;
    std::uint32_t min;
    std::uint32_t max;
};

// The options that follow the plain reading rule, in the program's reading order. The built-in
// defaults are the initial values of ConversionOptions. "bCalcVLinesForOCR" is read twice by the
// program with the same rule and the same result; once is enough here.
constexpr std::array<BooleanOption, 30> kBooleanOptions{{
    {u"bTrailMinusesExcel", &ConversionOptions::bTrailMinusesExcel},
    {u"bSmartVectGr", &ConversionOptions::bSmartVectGr},
    {u"bImagesToBkgrnd", &ConversionOptions::bImagesToBkgrnd},
    {u"bLinesToRTF", &ConversionOptions::bLinesToRTF},
    {u"bDownsampleImages", &ConversionOptions::bDownsampleImages},
    {u"bAnchorGraphicsToPar", &ConversionOptions::bAnchorGraphicsToPar},
    {u"bUseBWforUnknownColors", &ConversionOptions::bUseBWforUnknownColors},
    {u"bShowInvalidUnicodeChars", &ConversionOptions::bShowInvalidUnicodeChars},
    {u"bOCR_Zoning", &ConversionOptions::bOCR_Zoning},
    {u"bKeepHyphens", &ConversionOptions::bKeepHyphens},
    {u"bDefaultMargins", &ConversionOptions::bDefaultMargins},
    {u"bHeader", &ConversionOptions::bHeader},
    {u"bFooter", &ConversionOptions::bFooter},
    {u"bEuropNumbers", &ConversionOptions::bEuropNumbers},
    {u"bForceSpaces", &ConversionOptions::bForceSpaces},
    {u"bForceSpacesForNumbers", &ConversionOptions::bForceSpacesForNumbers},
    {u"bForceSpacesForOCR", &ConversionOptions::bForceSpacesForOCR},
    {u"bCalcVLinesForOCR", &ConversionOptions::bCalcVLinesForOCR},
    {u"bEliminateRepeatedChars", &ConversionOptions::bEliminateRepeatedChars},
    {u"bEliminateRepeatedForExcelOnly", &ConversionOptions::bEliminateRepeatedForExcelOnly},
    {u"bKeepSeparateUSD", &ConversionOptions::bKeepSeparateUSD},
    {u"bKeepPDFfonts", &ConversionOptions::bKeepPDFfonts},
    {u"bExcelFonts", &ConversionOptions::bExcelFonts},
    {u"bExcelSpacing", &ConversionOptions::bExcelSpacing},
    {u"bShowCustomExcelPanel", &ConversionOptions::bShowCustomExcelPanel},
    {u"bConvertImagePages", &ConversionOptions::bConvertImagePages},
    {u"bDataAsTxt", &ConversionOptions::bDataAsTxt},
    {u"bExcelTableUnfold", &ConversionOptions::bExcelTableUnfold},
    {u"Show Quick Start Tip", &ConversionOptions::ShowQuickStartTip},
    {u"Show Helper Balloons", &ConversionOptions::ShowHelperBalloons},
}};

// Ranges compare unsigned, as the program reads them, so a stored negative value is invalid.
constexpr std::array<RangeOption, 8> kRangeOptions{{
    {u"iResolution", &ConversionOptions::iResolution, 1, 2},
    {u"iHeader", &ConversionOptions::iHeader, 0, 72},
    {u"iFooter", &ConversionOptions::iFooter, 0, 72},
    {u"iMaxHeadFootFontSz", &ConversionOptions::iMaxHeadFootFontSz, 5, 40},
    {u"OCR_mode", &ConversionOptions::OCR_mode, 1, 3},
    {u"DEFAULT_CONVERSION_FACTOR_DX", &ConversionOptions::DEFAULT_CONVERSION_FACTOR_DX, 2, 1000},
    {u"Column Paragraph Min Width", &ConversionOptions::ColumnParagraphMinWidth, 1440, 4320},
    {u"DefaultWordConversionMethod", &ConversionOptions::DefaultWordConversionMethod, 1, 3},
}};

// Stored as text, unlike the other options, which are DWORDs.
constexpr std::u16string_view kMarginValue = u"Word Print Margins Value";
// This name and the next must match their rows in kBooleanOptions, because LoadSpecialRow
// recognises a row by its name.
constexpr std::u16string_view kQuickStartTip = u"Show Quick Start Tip";
constexpr std::u16string_view kHelperBalloons = u"Show Helper Balloons";
constexpr std::u16string_view kWordFormat = u"DefaultWordConversionFormat";
constexpr std::u16string_view kNoMethodDialog = u"DoNotShowWordConversionMethodDialog";
// Lies outside every range here and above 1, so a missing value takes the same path as an invalid
// one and needs no test of its own. Cast to a signed integer it is -1, which LoadWindowPlacement
// relies on.
constexpr std::uint32_t kMissing = 0xFFFFFFFFU; // the profile default -1

// RepairConversionOptions takes its replacement values from here, so the initialisers in the
// struct are the one place where a default is set.
const ConversionOptions kDefaults{};

// The profile read: the stored REG_DWORD, or `fallback` when there is none.
std::uint32_t
ReadProfileInt(CWinRegKey& section, std::u16string_view name, std::uint32_t fallback) {
    std::uint32_t value = 0;
    return section.ReadDWORD(std::u16string(name), value) ? value : fallback;
}

// A value already stored as it would be written is left alone: every write is a transaction
// of the settings store, and start-up writes back several values on every run.
bool WriteProfileInt(CWinRegKey& section, std::u16string_view name, std::uint32_t value) {
    // True means the store holds the value, whether or not a write was needed. A failed read, for
    // a missing value for instance, falls through to the write.
    std::uint32_t stored = 0;
    if (section.ReadDWORD(std::u16string(name), stored) && stored == value) {
        return true;
    }
    return section.WriteDWORD(std::u16string(name), value);
}

// The cast turns a negative value into a very large one, so the upper bound rejects it even where
// the minimum is 0. For iHeader, -5 becomes 4294967291, which is above 72.
bool InRange(const RangeOption& option, std::int32_t value) {
    const auto unsignedValue = static_cast<std::uint32_t>(value);
    return unsignedValue >= option.min && unsignedValue <= option.max;
}

// Leading blanks, then the longest number, as the C library's text-to-double reads it; 0 for
// text that does not start with a number. Never through the locale.
double ParseMargin(const std::u16string& stored) {
    const std::string text = Vantrel::Platform::Utf16ToUtf8(stored);
    // from_chars does not skip leading blanks itself, so they are passed over here. Text of blanks
    // alone, or empty text, gives npos and counts as 0.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    // A number too large or too small for a double also reports an error and gives 0. Text after
    // the number is ignored, so "0.5in" reads as 0.5. "nan" does parse, and is left for
    // ValidMargin to reject.
    return error == std::errc{} ? value : 0.0;
}

// The one margin rule for loading, repair and ValidWordMargin; both 0 and 1 are allowed.
bool ValidMargin(double inches) {
    return std::isfinite(inches) && inches >= 0.0 && inches <= 1.0;
}

// The same margin goes to all four sides, converted at 72 points to the inch: 0.5 gives 36 points
// each. Run it last, after the members it reads have their final values.
void Derive(ConversionOptions& options) {
    options.WordPageMargins.fill(options.WordPrintMarginsValue * 72.0);
    options.bAnchorGraphicsToParMirror = options.bAnchorGraphicsToPar;
}

// The special rows: "Show Helper Balloons" is true unless 0 and is never written back; the
// quick-start tip writes 1 for anything but 0 and 1; the Word method dialog rows repair to 1 and 0.
bool LoadSpecialRow(ConversionOptions& options, CWinRegKey& section, std::u16string_view name) {
    // Returning true tells the caller that the row is finished and the plain rule must not run on
    // it. A missing value reads as 1 here, so the balloons are on by default.
    if (name == kHelperBalloons) {
        options.ShowHelperBalloons = ReadProfileInt(section, name, 1) != 0;
        return true;
    }
    if (name == kQuickStartTip) {
        const std::uint32_t value = ReadProfileInt(section, name, kMissing);
        // A missing value reads as kMissing, which is not 0, so the tip is shown, and being above
        // 1 it also causes a 1 to be stored.
        options.ShowQuickStartTip = value != 0;
        if (value > 1) {
            WriteProfileInt(section, name, 1);
        }
        return true;
    }
    return false;
}

// Must run after the range rows are loaded, because the format depends on the conversion method.
// Both values are taken from the store or set to 0, whatever the record held before.
void LoadWordMethodRows(ConversionOptions& options, CWinRegKey& section) {
    // With 0 as the fallback, a missing format is not written; only a stored value above 1 is
    // replaced.
    const std::uint32_t format = ReadProfileInt(section, kWordFormat, 0);
    if (format > 1) {
        WriteProfileInt(section, kWordFormat, 0);
    }
    // With method 2 the record gets 0 but a stored 1 stays in the profile, so the choice returns
    // when another method is loaded later.
    options.DefaultWordConversionFormat =
        format == 1 && options.DefaultWordConversionMethod != 2 ? 1 : 0;
    const std::uint32_t noDialog = ReadProfileInt(section, kNoMethodDialog, 0);
    // Stored values 1 to 3 all suppress the dialog and stay as they are. 0, a missing value and
    // anything from 4 up turn the switch off and leave 0 in the store.
    options.DoNotShowWordConversionMethodDialog = noDialog >= 1 && noDialog <= 3;
    if (!options.DoNotShowWordConversionMethodDialog) {
        WriteProfileInt(section, kNoMethodDialog, 0);
    }
}

void LoadMargin(ConversionOptions& options, CWinRegKey& section) {
    // A missing value reads as its profile default "0".
    std::u16string stored;
    // Unlike the table rows, a missing or invalid margin does not keep the record's current value
    // but sets it to 0.
    const double inches =
        section.ReadString(std::u16string(kMarginValue), stored) ? ParseMargin(stored) : 0.0;
    options.WordPrintMarginsValue = ValidMargin(inches) ? inches : 0.0;
}

std::u16string FormatMargin(double inches) {
    std::array<char, 32> buffer{};
    // Without a precision argument to_chars gives the shortest text that reads back to the same
    // double, independent of the locale: 0.75 becomes "0.75", and 0 becomes "0". The 32 characters
    // are enough for any double in that form.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), inches);
    if (error != std::errc{}) {
        return u"0";
    }
    return Vantrel::Platform::Utf8ToUtf16Replacing(std::string_view(buffer.data(), end));
}

CWinRegKey OpenProfileSection() {
    CWinRegKey section;
    // A failure leaves the key empty: reads then fail and the defaults stand.
    (void)section.Create(Vantrel::Platform::HKEY_CURRENT_USER, std::u16string(kProfileSectionKey),
                         Vantrel::Platform::REG_OPTION_NON_VOLATILE,
                         Vantrel::Platform::KEY_ALL_ACCESS);
    return section;
}

} // namespace

// Searches the integer rows by exact, case-sensitive name, so "iHeader" gives 0 to 72. A switch,
// or the Word format, has no row there and gives nullopt. The bounds fit a signed integer, so the
// casts lose nothing.
std::optional<S_ConversionOptionRange> ConversionOptionRange(std::u16string_view name) {
    for (const RangeOption& option : kRangeOptions) {
        if (option.name == name) {
            return S_ConversionOptionRange{static_cast<std::int32_t>(option.min),
                                           static_cast<std::int32_t>(option.max)};
        }
    }
    return std::nullopt;
}

bool ValidWordMargin(double inches) {
    return ValidMargin(inches);
}

// Switches are not checked, since a bool has no invalid value. The record may be passed in any
// state, and repairing it twice gives the same result as once.
void RepairConversionOptions(ConversionOptions& options) {
    for (const RangeOption& option : kRangeOptions) {
        if (!InRange(option, options.*option.member)) {
            options.*option.member = kDefaults.*option.member;
        }
    }
    if (!ValidMargin(options.WordPrintMarginsValue)) {
        options.WordPrintMarginsValue = kDefaults.WordPrintMarginsValue;
    }
    // Comes after the range loop so that the method tested here is already valid. Method 2 allows
    // format 0 only.
    if (options.DefaultWordConversionFormat < 0 || options.DefaultWordConversionFormat > 1 ||
        options.DefaultWordConversionMethod == 2) {
        options.DefaultWordConversionFormat = 0;
    }
    Derive(options);
}

void LoadConversionOptions(ConversionOptions& options, CWinRegKey& section) {
    // Repairing first matters because the loops below write the record's current value back in
    // place of a missing or invalid one. An out-of-range member would otherwise end up in the
    // profile.
    RepairConversionOptions(options);
    LoadMargin(options, section);
    for (const BooleanOption& option : kBooleanOptions) {
        if (LoadSpecialRow(options, section, option.name)) {
            continue;
        }
        const std::uint32_t value = ReadProfileInt(section, option.name, kMissing);
        // Only 0 and 1 are accepted. For bHeader with 2 stored, the member keeps its current
        // value, false by default, and 0 is written over the 2.
        if (value <= 1) {
            options.*option.member = value == 1;
        } else {
            WriteProfileInt(section, option.name, options.*option.member ? 1 : 0);
        }
    }
    for (const RangeOption& option : kRangeOptions) {
        // The method's profile default is valid, so a missing method is taken silently.
        const bool isMethod = option.member == &ConversionOptions::DefaultWordConversionMethod;
        // The fallback of 1 lies in the method's range, so a missing method sets the member to 1
        // without a write. The other rows fall back to kMissing and go to the write below.
        const std::uint32_t value = ReadProfileInt(section, option.name, isMethod ? 1 : kMissing);
        if (InRange(option, static_cast<std::int32_t>(value))) {
            options.*option.member = static_cast<std::int32_t>(value);
        } else {
            // A stored method that is out of range becomes 1 even if the record held 2 or 3; the
            // other rows keep what the record held.
            if (isMethod) {
                options.*option.member = 1;
            }
            WriteProfileInt(section, option.name,
                            static_cast<std::uint32_t>(options.*option.member));
        }
    }
    LoadWordMethodRows(options, section);
    Derive(options);
}

void LoadConversionOptions(ConversionOptions& options) {
    CWinRegKey section = OpenProfileSection();
    LoadConversionOptions(options, section);
}

// The record is not const because repair changes it, so after the call it holds the values that
// were passed to the store.
bool SaveConversionOptions(ConversionOptions& options, CWinRegKey& section) {
    RepairConversionOptions(options);
    bool written = section.WriteString(std::u16string(kMarginValue),
                                       FormatMargin(options.WordPrintMarginsValue));
    for (const BooleanOption& option : kBooleanOptions) {
        // The write stands on the left of && on purpose: with the operands swapped, one failure
        // would short-circuit every later write. The same order is used for the writes below.
        written = WriteProfileInt(section, option.name, options.*option.member ? 1 : 0) && written;
    }
    // The helper-balloon and quick-start rows have no special treatment when saving; the loop
    // above stores them as 0 or 1 like the rest.
    for (const RangeOption& option : kRangeOptions) {
        written = WriteProfileInt(section, option.name,
                                  static_cast<std::uint32_t>(options.*option.member)) &&
                  written;
    }
    written = WriteProfileInt(section, kWordFormat,
                              static_cast<std::uint32_t>(options.DefaultWordConversionFormat)) &&
              written;
    // Saving reduces the switch to 0 or 1, so a stored 3 that was loaded as true is replaced by 1.
    written = WriteProfileInt(section, kNoMethodDialog,
                              options.DoNotShowWordConversionMethodDialog ? 1 : 0) &&
              written;
    return written;
}

bool SaveConversionOptions(ConversionOptions& options) {
    CWinRegKey section = OpenProfileSection();
    return SaveConversionOptions(options, section);
}

WindowPlacement LoadWindowPlacement(CWinRegKey& section) {
    // A missing value arrives as -1. That clamps to 0 for left and top, fails the > 0 tests for
    // right and bottom, and passes through as the "none" value of showCommand.
    const auto read = [&section](std::u16string_view name) {
        return static_cast<std::int32_t>(ReadProfileInt(section, name, kMissing));
    };
    // Another process may have stored anything: widths are worked out in 64 bits and kept
    // within 32.
    const auto extent = [](std::int32_t start, std::int32_t end, std::int64_t least) {
        // Gives the distance from start to end, but no less than `least`. With left 100 and right
        // 300 the end is raised to 600, so the width is 500. Left and top must be clamped before
        // this runs, as they are the start.
        const std::int64_t wide = std::max<std::int64_t>(end, start + least) - start;
        return static_cast<std::int32_t>(std::min<std::int64_t>(wide, INT32_MAX));
    };
    WindowPlacement placement;
    placement.left = std::max(read(u"iAppWindLeft"), 0);
    placement.top = std::max(read(u"iAppWindTop"), 0);
    // Without a positive right edge the width keeps its initial -1; the height does the same for
    // the bottom edge.
    if (const std::int32_t right = read(u"iAppWindRight"); right > 0) {
        placement.width = extent(placement.left, right, 500);
    }
    if (const std::int32_t bottom = read(u"iAppWindBottom"); bottom > 0) {
        placement.height = extent(placement.top, bottom, 300);
    }
    // The program never starts minimised (2) but shows the window normally (1).
    const std::int32_t show = read(u"iAppWindShowCmd");
    placement.showCommand = show == 2 ? 1 : show;
    return placement;
}

} // namespace Vantrel::QST

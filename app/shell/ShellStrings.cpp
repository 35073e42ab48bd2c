/*
 * Holds the built-in English interface texts and hands them out by number. The constant table
 * seeds one Ui::StringTable for the process, created on the first request, and both loaders go
 * through that same object, so a replacement of its texts reaches every later lookup made here.
 * The table is found by binary search, which is why its order is checked while compiling. Texts
 * with %1 are stored with the placeholder in them; the loaders take only an id, so filling it in
 * is left to the caller.
 */
#include "app/shell/ShellStrings.h"

#include "platform/ui/StringTable.h"

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::StringEntry;

// Sorted by id.
constexpr std::array<StringEntry, 62> kStrings{{
    {kStrAll, u"All"},
    {kStrOdd, u"Odd"},
    {kStrEven, u"Even"},
    {kStrSkipColumnType, u"Skip column"},
    {kStrSelectColumnFirst, u"Column should be selected first"},
    {kStrKeyColumnNotSelected, u"Key column is not selected.\n Select key column or press Cancel"},
    {kStrSplitAlways, u"Always split"},
    {kStrSplitBetweenWords, u"Split only between words"},
    {kStrSplitAfterOneSpace, u"Split if more than one (1) space between words"},
    {kStrSplitAfterTwoSpaces, u"Split if more than two (2) spaces between words"},
    {kStrSplitNever, u"Never"},
    {kStrFind, u"Find..."},
    {kStrOleFailed,
     u"OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {kStrTemplateNotSavable,
     u"Template can be saved only for the All pages have the same vert.lines structure mode"},
    {kStrCannotInstallFont, u"Cannot install font"},
    {kStrTextType, u"Text"},
    {kStrFileDoesNotExist, u"File doesn't exist"},
    {kStrActualSize, u"Actual Size"},
    {kStrFitPage, u"Fit Page"},
    {kStrFitWidth, u"Fit Width"},
    {kStrTemplateFileErrors, u"Errors during the template file processing"},
    {kStrTemplateSaveFilter, u"Custom Excel Templates (*.tqst);;All Files (*)"},
    {kStrTemplateSaved, u"Template has been saved successfully."},
    {kStrColumnNumber, u"Column %1 "},
    {kStrDefaultType, u"Default"},
    {kStrDefaultFormat, u" - Default format"},
    {kStrSkipColumn, u" - Skip column"},
    {kStrTextFormat, u" - Text format"},
    {kStrWarningCaption, u"Warning"},
    {kStrAreaCopied, u"The Selected Area has been Copied to the Clipboard"},
    {kStrFirstBalloonText,
     u"To start PDF Conversion/Editing, click \u201cOpen\u201d and select your "
     u"file. \nTo create a PDF click \u201cCreate PDF\u201d. "},
    {kStrFirstBalloonTitle, u"STEP 1"},
    {kStrBatchProgress, u"Performing Batch Conversion"},
    {kStrCannotOpenDocument,
     u"Document Could Not be Opened - If the File is on Network or Another Unacessible Media  "
     u"Please Copy it to Your Local Hard Drive!"},
    {kStrErrorCaption, u"Error"},
    {kStrInvalidPageNumber,
     u"Invalid Page Number - Please Enter a Page Number in the Valid Page Range"},
    {kStrRetryWordLaunch,
     u"Could Not Launch Microsoft Word - Click Abort to Stop Conversion, Retry to Try Again to "
     u"Launch Microsoft Word, --> IGNORE to Complete Conversion WITHOUT Launching Microsoft Word "
     u"<--"},
    {kStrPoweredBy, u"Powered by Quillstone"},
    {kStrTemplateOpenFilter, u"Custom Excel Templates (*.tqst);;All Files (*)"},
    {kStrPageCountOf, u" of "},
    {kStrApplicationName, u"Quillstone"},
    {kStrComponentsFailed, u"Some parts of Quillstone could not be started:"},
    {kStrPdfEditingName, u"PDF editing"},
    {kStrOcrName, u"Text recognition (OCR)"},
    {kStrLanguageName, u"Language library"},
    {kStrCommandsDisabled, u"Their commands are disabled until the program is started again."},
    {kStrMessageCaption, u"Quillstone Message"},
    {kStrCannotOpenType, u"Quillstone cannot open files of this type."},
    {kStrOpenWebAddress, u"The document links to this address. Open it?\n\n%1"},
    {kStrOpenLinkedFile, u"The document links to this file. Open it in Quillstone?\n\n%1"},
    {kStrAddressNotOpened,
     u"This address is not opened: only http, https and mailto addresses are.\n\n%1"},
    {kStrLaunchRefused,
     u"The document asks to start this file. Quillstone opens only documents it can show "
     u"and never runs programs:\n\n%1"},
    {kStrGoToCaption, u"Go To Page"},
    {kStrPageLabel, u"Page:"},
    {kStrPageNotDrawn, u"The page could not be shown:\n\n%1"},
    {kStrNothingCopied, u"Nothing was copied: draw a rectangle on the page first."},
    {kStrNoMatches, u"No matches found."},
    {kStrSearching, u"Searching the Document"},
    {kStrFindLabel, u"Find:"},
    {kStrFindNext, u"Next"},
    {kStrFindPrevious, u"Previous"},
    {kStrCaseSensitive, u"&Case Sensitive"},
}};

// Compares each entry with the one before it, so a single pass proves the order of the whole
// table. It is constexpr so that the static_assert below can run it during compilation.
constexpr bool SortedById() {
    // Starts at 1 because the first entry has no predecessor.
    for (std::size_t i = 1; i < kStrings.size(); ++i) {
        // Equal ids fail as well as descending ones, since a binary search could return either of
        // two entries with the same id. For example 13 followed by 14 passes, while 14 followed by
        // 14 or by 13 stops the build.
        if (kStrings[i - 1].id >= kStrings[i].id) {
            return false;
        }
    }
    return true;
}
// A new text must be put at the place of its number, not at the end or where the header declares
// its constant: the header names kStrWarningCaption (34210) before kStrActualSize (34086), but
// here 34086 has to come first.
static_assert(SortedById(), "the string table is looked up by binary search");

} // namespace

// Returns a reference to the shared object, not a copy, so that a change made through it is seen
// by the loaders below.
Ui::StringTable& ShellStringTable() {
    // The product's resource module: one per process, set once at start-up.
    static Ui::StringTable table(kStrings);
    // The static is constructed once, on the first call, so code that runs early does not depend
    // on the order in which source files are initialised. kStrings has static storage and stays
    // valid as long as the table does.
    return table;
}

// Looks the text up anew on each call. A caller that keeps the result goes on showing the old text
// after the table's texts are replaced.
std::u16string LoadResourceString(std::uint32_t id) {
    return ShellStringTable().Load(id);
}

// The same lookup as LoadResourceString, but as a QString for Qt widgets.
QString LoadResourceText(std::uint32_t id) {
    return ShellStringTable().LoadText(id);
}

} // namespace Vantrel::QST

/*
 * Finds the text of a message by its number. An installed translator is asked first; when it has
 * nothing to offer, the number is looked up by bisection in a table of English texts that is fixed
 * at compile time. The translator pointer is the one piece of state that changes, and lookups work
 * without it. Results are views, not copies, and placeholders such as %s come back unfilled, so
 * formatting is left to the caller.
 */
#include "common/MessageCatalogue.h"

#include <algorithm>
#include <array>

namespace Vantrel::Common {

namespace {

// One row of the table. Several rows are fragments rather than sentences, such as 25 "Amount of
// rows exceeds the limit (page #" and 26 ")", or 122 " of ". Their leading and trailing blanks are
// part of the text and must survive an edit.
struct CatalogueEntry {
    // The search key. The numbers have gaps, for instance 27 to 34 and 71, so a number is not an
    // index into the table and must not be used as one.
    std::uint32_t number;
    // Views a string literal, so it stays valid for the whole run of the program. The number,
    // order and kind of its placeholders (%s, %d, %i) are a contract with whoever formats the
    // text: 113 takes two strings and then two integers, and rewording it must keep that sequence.
    std::u16string_view text;
};

// The built-in English texts, sorted by number; numbers that are not listed have no text.
constexpr CatalogueEntry kCatalogue[] = {
    {3, u"(1) This version of Quillstone can not process %s stream filters. QST will try to "
        u"continue processing the rest of this document..."},
    {4, u"(2) This version of Quillstone can not process %s stream filters. QST will try to "
        u"continue processing the rest of this document..."},
    {5, u"(3) This version of Quillstone can not process %s stream filters. QST will try to "
        u"continue processing the rest of this document..."},
    {6, u"(4) This version of Quillstone can not process %s stream filters. QST will try to "
        u"continue processing the rest of this document..."},
    {7, u"The PDF document uses encryption but lacks ID element - This PDF can't be opened."},
    {8, u"Windows Font Corrupted - Try Re-Installing Microsoft Windows"},
    {9, u"Page Contains Unsupported PostScript Forms"},
    {10, u"Converted Document Could Not be Saved - Check Disk Writting Permissions and Disk Space"},
    {11, u"Document Could Not be Opened - If the File is on Network or Another Unacessible Media, "
         u"Please Copy it to Your Local Hard Drive!"},
    {12, u"Could Not Launch Microsoft Excel - Try Few Seconds Later or Restart Your Computer (If "
         u"You Keep Getting This Message)"},
    {13, u"Could Not Launch Microsoft Word - Try Few Seconds Later or Restart Your Computer (If "
         u"You Keep Getting This Message). TIP: If You do NOT Have Microsoft Word Installed on "
         u"Your Computer, Leave 'RTF-Enabled' Checked On Previous Dialog And Try Again."},
    {14, u"Could Not Launch Microsoft PowerPoint - Try Few Seconds Later or Restart Your Computer "
         u"(If You Keep Getting This Message)"},
    {15, u"Office Version Not Supported - Install Newer Version of Microsoft Office"},
    {16, u" The conversion requires the use of MS Word Macros.\n to properly display certain "
         u"elements (list/combo boxes)\n Do you allow to ADD MACROS to the CONVERTED DOCUMENT ?"},
    {17, u"CreateDispatch for Publisher.Application failed"},
    {18, u"CreateDispatch for PowerPoint.Application failed\n If there are open PowerPoint "
         u"documents - close them and try again."},
    {19, u"Automation Exception - Program Memory Limitation - Try Converting Smaller Selection(s)"},
    {20, u"Failed to Save Microsoft PowerPoint Document, the Destination File May Already Exist"},
    {21, u"Template file has not been found"},
    {22, u"File %s is Open By Some Other Application.\nClose It and Try Conversion Again"},
    {23, u"Error: Cannot Save File %s Because Another Application Uses It"},
    {24, u"Performing OCR"},
    {25, u"Amount of rows exceeds the limit (page #"},
    {26, u")"},
    {35, u"WARNING: Some of the data items selected are interrupted by vertical lines.\n Check "
         u"whether the items are placed in the appropriate columns."},
    {36, u"\n line %d - %d hits "},
    {38, u"Custom Excel Conversion:\n"},
    {39, u"No conversion content found in the original document."},
    {40, u"Cannot Load PDF Library! Please Check If 'zERE.dll' Exists - Try Re-Installing This "
         u"Software"},
    {41, u"Cannot Load File Into PDF Library"},
    {42, u"PDF Forms Conversion:\nNo PDF form elements found in the selected part of the active "
         u"PDF document.\nDocument was converted using the Standard Conversion option."},
    {44, u"Error in LastShapeInBasic()"},
    {45, u"Error in GoToNextBasicShape()"},
    {46, u"Error in SortShapesByYMin"},
    {47, u"Error in delete pShapCur"},
    {48, u"A graphic library is missing. All shape information may be lost.\nYou may need to "
         u"re-install this application."},
    {49, u"There is not enough memory to complete operation. Close some programs and try again"},
    {50, u"File exists: %s. Do you want to replace it?"},
    {51, u"XML Save Error (DOM missing)"},
    {52, u"Errors in the XML template nodes: Unknown node\t%s"},
    {53, u"It is not a QST Excel template"},
    {54, u"Errors in the XML template nodes names (or it is not an Excel template)"},
    {55, u"XML Load Error"},
    {56, u"Amount of tokens in the row is > 1000. Please report this error to Quillstone support."},
    {57, u"Error (curVertical=%s, curHorizontal=%s). Page will be skipped"},
    {58, u"In Order to Perform OCR Conversion, You Need to Increase Windows Display Properties "
         u"Color Quality Setting to Minimum High Color (16 bits)"},
    {59, u"DIARESIS (umlaut) found"},
    {60, u"Fatal Internal Error #%s. Please report this error to Quillstone support."},
    {61, u"%s\n  Fatal Internal Error #%s. Please report this error to Quillstone support."},
    {62, u"Cannot open file %s \n  Fatal Internal Error #%s. Please report this error to "
         u"Quillstone support."},
    {63, u"Error in DXF handle \n  Fatal Internal Error #%s. Please report this error to "
         u"Quillstone support."},
    {64, u"Optical Character Recognition Subsystem - Internal Error #%s. Please report this error "
         u"to Quillstone support."},
    {65, u"Cannot write file %s\n Possible reason - file with the same name opened by another "
         u"program."},
    {66, u"Invalid Selection Range - Please Enter a Valid Selection Range"},
    {67, u"Error in XML </style:style>"},
    {68, u"Error in XML </text:p>"},
    {69, u"Error in XML </text:span></text:p>"},
    {70, u"Error during conversion to DWG.\n Try again or use conversion to DXF instead."},
    {72, u"Cannot add slide!"},
    {73, u"No DXF elements found."},
    {74, u"Program File Not Found - Try Re-Installing This Software"},
    {75, u"Failed to load DOM for JT file"},
    {76, u"Error during selectNodes calling for JT file"},
    {77, u"Error in JT conversion file: no Orvane/Parameters node"},
    {80, u"Error in XPS parsing\nCan't initalize FreeType lib"},
    {81, u"Error in XPS parsing\nFT_Done_FreeType raises exception"},
    {82, u"Error in XPS parsing\nC_XPS_UnPacking failed"},
    {83, u"Error in XPS parsing\n.fdseq file not found"},
    {84, u"Error in XPS parsing\nzero pages document!"},
    {85, u"Error in XPS parsing\nPage with 0 width"},
    {86, u"Error in XPS parsing\nPage with 0 height"},
    {87, u"Error in XPS parsing\nCan not allocate memory for image: %s"},
    {88, u"Error in XPS parsing\nCxImage::CreateFromHBITMAP error"},
    {89, u"Error in XPS parsing\nCan't save bitmap file"},
    {90, u"Error in XPS parsing\nIsUTF8Encoding error: Can't open fixed page file"},
    {91, u"Error in XPS parsing\nIsUTF8Encoding error: Can't close fixed page file"},
    {92, u"Error in XPS parsing\nFontManager: invalid font file handle value"},
    {93, u"Error in XPS parsing\nFontManager: closing search handle error"},
    {94, u"Error in XPS parsing\nerror while opening font file for deobfuscation"},
    {95, u"Error in XPS parsing\nerror while reading font file for deobfuscation"},
    {96, u"Error in XPS parsing\nerror while closing font file after deobfuscation"},
    {97, u"Error in XPS parsing\nWrong font file name format"},
    {100, u"Error in XPS parsing\nC_XPS_FreeType_FontManager::LoadFontFace: error in font loading"},
    {101, u"Error in XPS parsing\nError in creating face object from given FontURI after "
          u"deobfuscating font file, FT_error: %s"},
    {102, u"Error in XPS parsing\nError in creating face object from given FontURI, FT_error: %s"},
    {103, u"Error in XPS parsing\nerror while setting char map"},
    {104, u"Error in XPS parsing\nerror while setting char size"},
    {105, u"Error in XPS parsing\nerror in loading a glyph with no scale factor"},
    {106, u"Error in XPS parsing\nerror in loading glyph with scale factor"},
    {107, u"Error in XPS parsing\nerror in rendering glyph with scale factor"},
    {108, u"Error in XPS parsing\nC_XPS_Glyphs_Indices::operator []: index too big"},
    {109, u"Error in XPS parsing\nzero FontRenderingEmSize"},
    {110, u"Error in XPS parsing\nIndices and UnicodeString attributes or both empty"},
    {111, u"Error in XPS parsing\nTokenizeImageFill!!!"},
    {112, u"XML Parsing error inside file '%s'.\n%s\nAt line %i, column %i.\nFirst Tag should be "
          u"'%s'.\n"},
    {113, u"XML Parsing error inside file '%s'.\n%s\nAt line %i, column %i.\n"},
    {114, u"Error in XPS parsing\nXML Parsing error inside file %s"},
    {115,
     u"Error in XPS parsing\nMergeFile: an error occurred while trying to open piece number: %s"},
    {116,
     u"Error in XPS parsing\nMergeFile: an error occurred while trying to read piece number: %s"},
    {117,
     u"Error in XPS parsing\nMergeFile: an error occurred while trying to close piece number: %s"},
    {118, u"Conversion error at page "},
    {119, u"Conversion error before processing pages."},
    {120, u"Conversion error after processing pages."},
    {121, u"Large Document Pre-Conversion"},
    {122, u" of "},
    {123, u" in"},
    {124, u"No error"},
    {125, u"Warning: Unmatched end tag"},
    {126, u"Error: No XML data"},
    {127, u"Error: First token not start tag"},
    {128, u"Error: Missing start tag name"},
    {129, u"Error: Missing end tag name"},
    {130, u"Error: Unmatched quote"},
    {131, u"Error: Unmatched end tag"},
    {132, u"Error: Unmatched clear tag end"},
    {133, u"Error: Unexpected token found"},
    {134, u"Error: Invalid tag found"},
    {135, u"Error: No elements found"},
    {136, u"Error: File not found"},
    {137, u"Error: First Tag not found"},
    {138, u"Error: Unknown character entity"},
    {139, u"Error: unable to convert between UNICODE and MultiByte chars"},
    {140, u"Error: unable to open file for writing"},
    {141, u"Error: cannot write into file"},
    {142, u"Warning: Base64-string length is not a multiple of 4"},
    {143, u"Warning: Base64-string is truncated"},
    {144, u"Error: Base64-string contains an illegal character"},
    {145, u"Error: Base64 decode output buffer is too small"},
    {146, u"Unknown"},
    {150, u"Cannot find required CMap file: \"%s\""},
    {151, u"Unable to save image to file"},
    {152, u"CreateCompatibleBitmap() failed: %s"},
    {153, u"After deleteNULL"},
    {154, u"Cannot find required CMap file: \"%s\"\nDo you want to download this file from the "
          u"official web site?"},
    {155, u"Internet connection error: %s"},
    {156, u"File download error: Access denied"},
    {157, u"File download error: File not found"},
    {158, u"Unknown exception was raised"},
    {159, u"\n\n To split the hit patterns select an appropriate option on Custom Excel Panel."},
    {160, u"Too many rows in the selection.\nRepeat conversion for pages "},
    {161, u"Cannot handle OOWriter buffer.\nTry conversion for smaller page range"},
};

// Runs during compilation, so the check costs nothing at run time. It compares numbers only and
// accepts equal neighbours: if a number were listed twice the build would still pass, and the
// search would return the first of the two rows. Keeping numbers unique is therefore up to whoever
// adds a row.
constexpr bool IsSortedByNumber() {
    return std::is_sorted(
        std::begin(kCatalogue), std::end(kCatalogue),
        [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.number < b.number; });
}
// std::lower_bound gives a meaningful result only on ordered rows. With a row out of place, a
// number that is in the table could be reported as missing, so a new row goes in at its sorted
// position; a 27 placed after 35, for example, stops the build here.
static_assert(IsSortedByNumber(), "the catalogue is searched by bisection");

// Null until a translator is installed, which means built-in texts only. Not owned, and a plain
// pointer without a lock, so it must not be changed while another thread is looking up a text.
IMessageTranslator* g_translator = nullptr;

} // namespace

// Replaces the previous translator without deleting it. The new one has to stay alive for as long
// as lookups may reach it; passing null detaches it and brings back the built-in texts.
void SetMessageTranslator(IMessageTranslator* translator) {
    g_translator = translator;
}

std::u16string_view GetBuiltInMessageText(std::uint32_t number) noexcept {
    // Finds the first row whose number is not below the wanted one, which is the row itself only
    // if the number is listed. 25 lands on its own row, 27 lands on 35, and 162 runs past the last
    // row, 161, to the end. The comparison takes a row on the left and a bare number on the right,
    // so no dummy row has to be built for the search.
    const auto* found = std::lower_bound(
        std::begin(kCatalogue), std::end(kCatalogue), number,
        [](const CatalogueEntry& entry, std::uint32_t wanted) { return entry.number < wanted; });
    // The end test has to come first, because the end position has no row to read. The second test
    // turns away a neighbour found in place of a gap, such as 35 for 27.
    if (found == std::end(kCatalogue) || found->number != number) {
        // No row has an empty text, so an empty result from this function means that the number is
        // not listed.
        return {};
    }
    return found->text;
}

// There are three ways out: the translator's text, an empty text when the translator throws, and
// the built-in text when there is no translator or it has none for this number. A caller must be
// ready for an empty result, which also comes back for a number that neither source knows.
std::u16string_view GetMessageText(std::uint32_t number) noexcept {
    if (g_translator != nullptr) {
        // The function is noexcept, so an exception that left it would end the program; the
        // handler has to catch every type, not just the standard ones.
        try {
            const char16_t* translated = g_translator->Translate(number);
            // Null is tested before the first character is read. A null and an empty translation
            // are treated alike, as no translation, so a partly translated language still shows
            // English for the rest: with nothing for 24, the user reads "Performing OCR".
            if (translated != nullptr && *translated != u'\0') {
                // Becomes a view by measuring up to the terminating zero, so the translator must
                // return zero-terminated text. The characters are not copied: they belong to the
                // translator's side and must stay unchanged for as long as the caller uses the
                // view.
                return translated;
            }
        } catch (...) {
            // A failing language library must not take the report down with it; the
            // message is then shown empty rather than in a language the user did not choose.
            return {};
        }
    }
    // Reached without a translator or when it returned null or an empty text, but not after an
    // exception, which has already returned an empty view. The number is passed on unchanged, so
    // translator and table share one numbering.
    return GetBuiltInMessageText(number);
}

} // namespace Vantrel::Common

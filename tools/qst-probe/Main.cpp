// qst-probe: the diagnostic and test-harness program. `qst-probe <verb> ...`; exit 0 on
// success, 2 on bad usage, 3 when the document fails, with one "error: ..." line on stderr.
#include "common/HeapTuning.h"
#include "common/StopSignals.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <exception>
#include <iostream>
#include <vector>

namespace {

using namespace Vantrel::Probe;

// Dispatch table: main compares the first command-line word with the names from top to bottom and
// calls the run function of the first match, so a name repeated further down would never be
// reached. Each usage text has to begin with the verb itself, because PrintUsage and the message
// after a UsageError both put "qst-probe " in front of it. A new verb needs just one more entry;
// its function gets the words after the verb, and what it returns becomes the exit code.
constexpr ProbeVerb kVerbs[] = {
    {"reg", "reg get|set [--string]|delete ROOT 'KEY\\PATH' NAME [VALUE]", RunRegVerb},
    {"msg", "msg N [INSERT...]", RunMsgVerb},
    {"ps2pdf",
     "ps2pdf IN.ps OUT.pdf [--hbc FILE.hbc]  (the creation library's PostScript to PDF run with "
     "the stored creation options; OUT must not exist)",
     RunPs2PdfVerb},
    {"doc2pdf",
     "doc2pdf FILE OUT.pdf  (the creator library's DOC2PDF: the document printed to the virtual "
     "printer on the print server CUPS_SERVER names, with the stored creation options; OUT must "
     "not exist)",
     RunDoc2PdfVerb},
    {"img2pdf",
     "img2pdf IMAGE OUT.pdf  (the image centred on a one-page PDF by the creation library's "
     "direct road, with the stored creation options; OUT must not exist)",
     RunImg2PdfVerb},
    {"stamp",
     "stamp IN.pdf OUT.pdf --text TEXT|--image FILE [--pages RANGE] [--behind]  (one watermark "
     "on the selected pages, the rest as the stored creation options' first watermark; OUT "
     "must not exist)",
     RunStampVerb},
    {"obj", "obj FILE NUM GEN [--password PW]  (the object as a tree, one entry per line)",
     RunObjVerb},
    {"stream", "stream FILE NUM GEN [--password PW]  (decoded bytes to stdout)", RunStreamVerb},
    {"xref", "xref FILE [--password PW]  (entries: N, kind: classic|stream, rebuilt: yes|no)",
     RunXrefVerb},
    {"walk", "walk FILE [--password PW]  (resolves every object, decodes every stream; counts)",
     RunWalkVerb},
    {"fonts", "fonts FILE  (per font: resource name, subtype, base font, embedded, encoding)",
     RunFontsVerb},
    {"info", "info [--lazy] FILE [--password PW]", RunInfoVerb},
    {"ops", "ops FILE PAGE [--password PW]", RunOpsVerb},
    {"render",
     "render FILE PAGE DPI OUT.png  (the page drawn as an RGBA PNG; PAGE may be a range like 1-3 "
     "when OUT holds %d for the page number)",
     RunRenderVerb},
    {"pictures",
     "pictures FILE PAGE  (per picture drawn: WIDTH HEIGHT COMPONENTS BITS LEFT TOP RIGHT "
     "BOTTOM)",
     RunPicturesVerb},
    {"glyphs", "glyphs FILE PAGE  (per glyph: U+XXXX \"TEXT\" x y width height font-id)",
     RunGlyphsVerb},
    {"items",
     "items FILE PAGE | items --all FILE  (per text item: \"TEXT\" left top right baseline "
     "fonts=IDS [leader] [leader-end=X] [number] [date] [link=START-END:\"TARGET\"]...)",
     RunItemsVerb},
    {"shapes",
     "shapes FILE PAGE  (per captured shape: hrule|shorthrule X1 X2 Y STAMP, vrule|shortvrule "
     "TOP BOTTOM X, path KIND POINTS LEFT TOP RIGHT BOTTOM, opaque LEFT TOP RIGHT BOTTOM)",
     RunShapesVerb},
    {"layout",
     "layout FILE [--pages RANGE] --flow|--grid  (per page \"page N\", then --flow: "
     "SECTION<TAB>COLUMN<TAB>\"TEXT\" per item in reading order; --grid: one line per row, "
     "cells separated by tabs)",
     RunLayoutVerb},
    {"text",
     "text FILE OUT.txt [--pages RANGE] [--ocr 1|2|3] [--password PW]  (the pages' reading grids "
     "as UTF-8 "
     "text; OCR of picture pages as for convert)",
     RunTextVerb},
    {"convert",
     "convert FILE OUT.rtf|OUT.doc|OUT.docx|OUT.xls|OUT.ods|OUT.xlsx|OUT.html|OUT.png|OUT.jpg|"
     "OUT.bmp|OUT.gif|OUT.tif|OUT.odp [--pages RANGE] [--method standard|frames|text] [--ocr "
     "1|2|3] [--password PW] "
     "[--excel-special [--start-cell CELL] [--sheet NAME]] [--sheet-per-page] [--template "
     "FILE.tqst [--save-template FILE.tqst]]  (the document converted by its writer; DOC and "
     "DOCX saved by LibreOffice; OCR of picture pages: 1 image documents, 2 every page, 3 none; "
     "a template without lines has them measured and printed; exit 3 failed, 4 cancelled; also "
     "OUT.odt [--method standard|frames] and OUT.dxf|OUT.dwg [--colours standard|rgb] "
     "[--units mm|inch] [--scale S] [--insert X,Y])",
     RunConvertVerb},
    {"batch",
     "batch OUTDIR KIND FILE... [--replace]  (every PDF and XPS FILE converted into OUTDIR, named "
     "after its title with the kind's extension, \" (2)\" when taken, existing files kept unless "
     "--replace; KIND excel, word-standard, word-frames, word-text, rtf-standard, rtf-frames, "
     "rtf-text, html, text, xlsx, odf-writer, odf-calc, odf-impress, dxf-standard, dxf-rgb, "
     "dwg-standard, dwg-rgb or the kind's text; \"FILE -> OUTPUT\" per file converted, "
     "\"error: FILE: message\" per failure; exit 3 when any failed, 4 stopped)",
     RunBatchVerb},
    {"outline", "outline FILE [--password PW]  (items indented by depth: TITLE -> page N)",
     RunOutlineVerb},
    {"links", "links FILE PAGE [--password PW]  ([x1 y1 x2 y2] -> URI or page N)", RunLinksVerb},
    {"fields", "fields FILE [--password PW]  (NAME<TAB>TYPE<TAB>VALUE per terminal field)",
     RunFieldsVerb},
    {"pdfedit",
     "pdfedit merge A.pdf B.pdf OUT.pdf | rotate IN.pdf OUT.pdf [DEGREES] | encrypt IN.pdf "
     "OUT.pdf USER OWNER [40|128]  (through the PDF editing layer; nothing printed on success)",
     RunPdfEditVerb},
};

// Returns the bad-usage code together with the listing, so main can end with `return
// PrintUsage(...)` both when no verb is given and when the verb is unknown. Lines come out in
// table order.
int PrintUsage(std::ostream& out) {
    out << "usage: qst-probe <verb> ...\n";
    for (const auto& verb : kVerbs) {
        out << "  qst-probe " << verb.usage << '\n';
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    // Ctrl-C and SIGTERM stop a conversion as Esc does, and nothing of the run stays behind.
    Vantrel::Common::InstallStopSignals();
    // Like the signal set-up, this runs before the arguments are looked at, so it is in effect for
    // whichever verb follows.
    Vantrel::Common::KeepFreedHeapForReuse();
    // Has to come before argv[1] is read: without a verb that entry is the null pointer ending
    // argv, which cannot become a string_view, and argv + 2 would lie beyond argv + argc.
    if (argc < 2) {
        return PrintUsage(std::cerr);
    }
    const std::string_view name = argv[1];
    // Holds the verb's own words only. For `qst-probe info a.pdf` argc is 3 and args is {"a.pdf"};
    // for `qst-probe info` argc is 2, both pointers are equal and args is empty, so a verb must
    // check for missing arguments itself.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& verb : kVerbs) {
        // The match is exact and case-sensitive: "Info" or "inf" finds nothing and ends as an
        // unknown verb.
        if (verb.name != name) {
            continue;
        }
        // Handlers are tried from top to bottom, so the one for UsageError must stay above the
        // general one to keep exit 2 for bad arguments apart from exit 3 for a failed document.
        try {
            // Passed on unchanged, which lets a verb use codes of its own, such as the 4 for a
            // cancelled conversion.
            return verb.run(args);
        } catch (const UsageError& e) {
            // Shows the usage of the chosen verb alone, not the whole table, so the reason stays
            // in view.
            std::cerr << "error: " << e.what() << "\nusage: qst-probe " << verb.usage << '\n';
            return kExitUsage;
        } catch (const std::exception& e) {
            std::cerr << "error: " << e.what() << '\n';
            return kExitFailed;
        } catch (...) {
            // Catches thrown values that are not derived from std::exception; without it they
            // would leave main and end the process through std::terminate instead of with an exit
            // code.
            std::cerr << "error: unknown exception raised\n";
            return kExitFailed;
        }
    }
    // Reached only when the loop found no match, since a matching verb returns from within the
    // loop, whether it succeeds or throws.
    std::cerr << "error: unknown verb '" << name << "'\n";
    return PrintUsage(std::cerr);
}

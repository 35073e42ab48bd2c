#pragma once

#include <cstdint>

namespace Vantrel::QST {

// Bounds applied to hostile input. One object is owned by each document (or conversion job) and
// passed by reference to everything that reads file data; nothing reads limits from a global.
// Plain data, immutable once the document is open.
struct S_PDF_Limits {
    // Depth of arrays and dictionaries inside one object. Real files stay below 30; 256 leaves
    // room for generated tagged content while keeping the recursive parser's stack small.
    int maxNesting = 256;

    // Forms and patterns drawn inside each other. Forty is well above what authoring tools
    // produce and keeps a self-referencing form from exhausting the stack.
    int maxFormNesting = 40;

    // Cells of one tiling-pattern fill. A 16-point checkerboard over an A0 sheet is under
    // 20,000 cells; 65,536 lets that by and stops a forged tiny step from running for minutes.
    std::int64_t maxTilingCells = 65536;

    // Filters applied to one stream. Real files use at most three or four; 25 gives slack for
    // odd writers without letting a filter array of thousands cost a decoder each.
    int maxFiltersPerStream = 25;

    // Warnings kept per document. Past this a damaged file only repeats itself, and the list
    // stays small enough to show in a dialog.
    int maxWarnings = 200;

    // Decoded bytes of one stream: 1 GiB covers a full-page 1200 dpi CMYK image (about 560 MiB)
    // with room to spare, and stops a decompression bomb before it takes the machine's memory.
    std::int64_t maxDecodedBytesPerStream = std::int64_t{1} << 30;

    // Pixels of one image: 2^28 is a 16384 x 16384 image, the largest a rendering surface of
    // the platform's graphics library accepts.
    std::int64_t maxImagePixels = std::int64_t{1} << 28;

    // Highest object number accepted from a cross-reference section: the limit the file format
    // itself recommends for interchange (2^23 - 1); larger numbers would only size tables.
    std::int32_t maxObjectNumber = 8388607;

    // Bytes of one literal or hexadecimal string or one token. The file length bounds strings
    // of a file; this bounds those read from decoded memory (content streams, object streams).
    std::int64_t maxTokenBytes = std::int64_t{64} << 20;

    // Objects held by one object stream. Real writers put 100 to a few thousand in one; the
    // bound keeps a forged /N from sizing a large offset table.
    std::int32_t maxObjectsPerObjectStream = 1000000;

    // Elements of one page's Annots array that are read; the rest are ignored with a warning.
    // Pages of real documents carry at most a few thousand (an index page of a large manual);
    // pdftoppm and pdftotext refuse a page's whole array past 10,000 elements, and this keeps
    // the first 10,000, so a file of tiny annotations cannot make one page cost gigabytes.
    std::int32_t maxAnnotationsPerPage = 10000;

    // Times the bytes "endobj" may stand inside one object's strings and comments (a link to
    // ".../endobj/...", a script naming the keyword) with the object still read whole. The
    // reader looks this many occurrences past the first for the object's end, so a damaged
    // file of many unclosed strings costs at most this many objects' bytes per object; real
    // files name the keyword inside an object once or twice at most.
    std::int32_t maxEndobjInsideObject = 16;

    // Bytes of a file the reader opens. The whole file is copied into memory (see C_PDF_File),
    // so this bounds that copy: 2 GiB is several times the largest print-production documents
    // met in practice (a few hundred MiB) and still fits the memory of a desktop.
    std::int64_t maxFileBytes = std::int64_t{2} << 30;

    // Bytes of one CMap file read by name from disk or downloaded. The largest predefined CMap
    // (a Unicode-to-CID map of a Chinese ordering) is about 330 KB; 4 MiB leaves ten times that
    // and keeps a hostile server or a stray file from being read whole.
    std::int64_t maxCMapFileBytes = std::int64_t{4} << 20;

    // Operators the Type 3 glyph procedures of one page may run together. A dense page of
    // 10,000 glyphs whose procedures hold 100 operators each runs a million; four million lets
    // that by and stops forged procedures of a whole stream's operators, run for every glyph,
    // from keeping a page busy for minutes. Glyphs past the budget are advanced, not drawn.
    std::int64_t maxType3OperatorsPerPage = std::int64_t{4} << 20;
};

} // namespace Vantrel::QST

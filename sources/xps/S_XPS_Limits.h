#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// Bounds on what one XPS document may make us do; owned by the document and passed by
// reference. The package caps guard the unpacking, the others the parsing of its parts.
struct S_XPS_Limits {
    // Entries of a package: a printed 1,000-page document has some 3,000 parts (page, its
    // relationships, fonts, images), so ten times that is far past real ones.
    std::size_t maxEntries = 30000;
    // One part, unpacked: page images of a few hundred megabytes are the largest seen.
    std::uint64_t maxEntryBytes = std::uint64_t{512} << 20U;
    // The whole package, unpacked.
    std::uint64_t maxTotalBytes = std::uint64_t{2} << 30U;
    // One XML part read into memory (pages of dense vector drawings reach tens of megabytes).
    std::size_t maxXmlBytes = std::size_t{128} << 20U;
    // Element nesting of a part: canvases nest a few levels in printed documents.
    int maxXmlDepth = 256;
    // Pieces of one interleaved part.
    std::size_t maxPieces = 100000;
    // Pages of a document.
    std::int32_t maxPages = 100000;
    // Distinct fonts of a document (each keeps its face open).
    std::size_t maxFonts = 1000;
    // Glyphs of one run, and numbers of one geometry text: a page of 5 million glyphs is past
    // any real page (the page model's own cap), so one run cannot need more.
    std::size_t maxGlyphsPerRun = 1'000'000;
    std::size_t maxGeometryNumbers = 4'000'000;
    // A number token; longer ones are not numbers a writer makes.
    std::size_t maxNumberChars = 64;
    // Nested resource references and canvases walked on one page.
    int maxResourceDepth = 32;
    // Tiles one image brush may paint on a page.
    std::int64_t maxTiles = 10000;
};

} // namespace Vantrel::QST

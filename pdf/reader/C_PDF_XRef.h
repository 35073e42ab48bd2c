#pragma once

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_ObjectReader.h"
#include "pdf/reader/C_PDF_Trailer.h"
#include "pdf/reader/C_PDF_Warnings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

// One cross-reference entry: where object (number, generation) lies. objectStream 0 means the
// object is stored directly at `offset`; otherwise `offset` is its index inside that object
// stream (whose generation is 0).
struct S_PDF_XRefEntry {
    std::int32_t objectNumber = 0;
    std::int32_t generation = 0;
    std::int32_t objectStream = 0;
    std::int64_t offset = 0;
};

// Where every object of the file lies: read from the classic tables and cross-reference streams
// of the Prev chain (newest section first, so the newest copy of an object wins), and rebuilt
// by scanning the whole file when that data is damaged (a section or Prev past the end of the
// file, a wrong startxref, a broken table, a Prev loop) or when an entry proves wrong later. A
// rebuild keeps the last copy of each object in the file, as incremental updates append newer
// copies. Damage goes to the warnings; nothing is fatal here. Lexer, limits, warnings and
// trailer are borrowed; one thread. Throws only bad_alloc.
class C_PDF_XRef {
  public:
    // Decodes a stream node's data through its filters (the stream is never encrypted here).
    using StreamDecoder =
        std::function<std::optional<std::vector<std::uint8_t>>(const S_PDF_Object&)>;

    C_PDF_XRef(C_PDF_Lexer& lexer,
               const S_PDF_Limits& limits,
               C_PDF_Warnings& warnings,
               C_PDF_Trailer& trailer,
               StreamDecoder decode);

    // The entry for (number, generation), or null.
    [[nodiscard]] const S_PDF_XRefEntry* Find(std::int32_t number, std::int32_t generation) const;

    // Scans the whole file for objects (at most once per document); false when it already ran.
    bool Rebuild();

    [[nodiscard]] bool Rebuilt() const { return rebuilt; }
    // Whether the sections read were cross-reference streams (the newest one decides).
    [[nodiscard]] bool UsesStreams() const { return usesStreams; }
    [[nodiscard]] std::size_t EntryCount() const { return entries.size(); }
    // Every entry, ordered by object number.
    [[nodiscard]] std::vector<S_PDF_XRefEntry> SortedEntries() const;

  private:
    enum class Section { Read, Damaged };

    void ReadChain(std::int64_t offset);
    Section ReadSection(std::int64_t offset, std::optional<std::int64_t>& prev);
    Section ReadClassic(std::optional<std::int64_t>& prev);
    Section ReadClassicEntries();
    Section ReadStreamSection(std::int64_t offset, std::optional<std::int64_t>& prev);
    Section ReadStreamEntries(const S_PDF_Object& stream);
    void AfterTrailer(const S_PDF_Object& dictionary, std::optional<std::int64_t>& prev);
    void Add(const S_PDF_XRefEntry& entry, bool replace);
    void ListObjectStreams(const std::vector<S_PDF_XRefEntry>& direct);
    void MergeScannedTrailers();
    void FindCatalog(const std::vector<S_PDF_XRefEntry>& direct);
    [[nodiscard]] std::unique_ptr<S_PDF_Object> ReadAt(std::int64_t offset);
    [[nodiscard]] bool InFile(std::int64_t offset) const;

    C_PDF_Lexer& lexer;
    const S_PDF_Limits& limits;
    C_PDF_Warnings& warnings;
    C_PDF_Trailer& trailer;
    StreamDecoder decode;
    C_PDF_ObjectReader reader;
    std::unordered_map<std::uint64_t, S_PDF_XRefEntry> entries;
    std::unordered_set<std::int64_t> visitedSections;
    bool rebuilt = false;
    bool usesStreams = false;
};

} // namespace Vantrel::QST

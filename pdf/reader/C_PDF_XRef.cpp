/*
 * Builds the map from object number and generation to the object's place in the file. The
 * constructor follows the sections from startxref through their Prev links, newest first, and both
 * Add and the trailer's Merge keep what is already there, so newer data wins. Damage in a section
 * of that chain is reported up to ReadChain, which calls Rebuild. Rebuild drops the entries and
 * scans the whole file for object headers, and it does so at most once. The lexer is shared, so
 * each step sets its position before reading or relies on where the previous step left it.
 */
#include "pdf/reader/C_PDF_XRef.h"

#include "common/CheckedMath.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/FindBytes.h"
#include "pdf/reader/PdfCharClass.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Vantrel::QST {

using namespace PdfCharClass;

namespace {

// More sections than this in one Prev chain is a forged file, not an edited one: every
// incremental save adds one, and no real file has been saved thousands of times.
constexpr int kMaxSections = 2048;
// How far after an object header the scans look for a /Type value before parsing the object.
constexpr std::size_t kHeaderWindowBytes = 512;

// The number fills the upper 32 bits and the generation the lower, so keys sort by number first.
// Object 5 generation 1 gives 5 * 2^32 + 1. The casts to unsigned keep a negative generation from
// spreading its sign bits over the number.
std::uint64_t Key(std::int32_t number, std::int32_t generation) {
    return (std::uint64_t{static_cast<std::uint32_t>(number)} << 32) |
           static_cast<std::uint32_t>(generation);
}

bool IsKeyword(const S_PDF_Object& token, std::string_view text) {
    return token.Is(PdfType::Keyword) && token.Text() == text;
}

// A missing key and a value of the wrong type both give nullopt, so callers can pass a Lookup
// result without testing it.
std::optional<std::int64_t> IntegerValue(const S_PDF_Object* node) {
    if (node == nullptr || !node->Is(PdfType::Number)) {
        return std::nullopt;
    }
    return node->GetInteger();
}

// A cheap filter that saves parsing every object. It is only a hint: the window can reach into the
// next object, so callers parse the object and check it before using it. An offset past the end
// gives false.
bool HeaderMentions(std::span<const std::uint8_t> bytes,
                    std::int64_t offset,
                    std::string_view text) {
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t end = std::min(bytes.size(), start + kHeaderWindowBytes);
    return start < end && FindBytes(bytes.first(end), start, text) < end;
}

// Reads a run of digits ending just before `end`; gives its start, or npos when there is none.
std::size_t DigitsBefore(std::span<const std::uint8_t> bytes, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && IsDigit(bytes[start - 1])) {
        --start;
    }
    // Absence is npos and not 0, because a run of digits may start at the first byte of the file.
    return start == end ? std::string_view::npos : start;
}

// The range must hold digits only, and callers make sure it isn't empty. Testing after each digit
// keeps the value small enough that the next multiplication can't overflow; 2147483648 gives
// nullopt.
std::optional<std::int32_t>
ParseInt32(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t end) {
    std::int64_t value = 0;
    for (std::size_t i = start; i < end; ++i) {
        value = value * 10 + (bytes[i] - '0');
        if (value > INT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

// Every "N G obj" header in the file, in file order. The keyword must stand between whitespace
// and whitespace or the start of a value, so "endobj" never matches.
std::vector<S_PDF_XRefEntry> ScanObjectHeaders(std::span<const std::uint8_t> bytes) {
    std::vector<S_PDF_XRefEntry> found;
    constexpr std::string_view kObj = "obj";
    for (std::size_t i = FindBytes(bytes, 0, kObj); i < bytes.size();
         i = FindBytes(bytes, i + 1, kObj)) {
        // In the shortest header, "1 0 obj", the keyword starts at index 4. The test also keeps
        // the look at the byte before it inside the file.
        if (i < 4 || !IsWhite(bytes[i - 1])) {
            continue;
        }
        // A keyword that ends the file is accepted. Otherwise "obj<<" passes, while a longer word
        // such as "objects" doesn't.
        if (i + 3 < bytes.size() && !IsWhite(bytes[i + 3]) && bytes[i + 3] != '<' &&
            bytes[i + 3] != '[' && bytes[i + 3] != '/') {
            continue;
        }
        // From here the header is read backwards. With "12 0 obj" at offset 100 the keyword is at
        // 105, the generation covers 103 to 104, the number covers 100 to 102 and the entry gets
        // offset 100.
        std::size_t cursor = i - 1;
        while (cursor > 0 && IsWhite(bytes[cursor - 1])) {
            --cursor;
        }
        const std::size_t genStart = DigitsBefore(bytes, cursor);
        if (genStart == std::string_view::npos || genStart == 0 || !IsWhite(bytes[genStart - 1])) {
            continue;
        }
        const std::size_t genEnd = cursor;
        cursor = genStart - 1;
        while (cursor > 0 && IsWhite(bytes[cursor - 1])) {
            --cursor;
        }
        const std::size_t numStart = DigitsBefore(bytes, cursor);
        // The number may start the file, but it must not be the tail of a longer word.
        if (numStart == std::string_view::npos ||
            (numStart > 0 && !IsDelimiter(bytes[numStart - 1]))) {
            continue;
        }
        const auto number = ParseInt32(bytes, numStart, cursor);
        const auto generation = ParseInt32(bytes, genStart, genEnd);
        // A number or generation above INT32_MAX drops the header, and the scan goes on.
        if (number && generation) {
            found.push_back({*number, *generation, 0, static_cast<std::int64_t>(numStart)});
        }
    }
    return found;
}

} // namespace

C_PDF_XRef::C_PDF_XRef(C_PDF_Lexer& lexer,
                       const S_PDF_Limits& limits,
                       C_PDF_Warnings& warnings,
                       C_PDF_Trailer& trailer,
                       StreamDecoder decode)
    : lexer(lexer), limits(limits), warnings(warnings), trailer(trailer), decode(std::move(decode)),
      reader(lexer, warnings) {
    // Covers both a missing keyword and one without a usable number.
    if (trailer.StartXref() < 0) {
        warnings.Add("no startxref; cross-reference rebuilt");
        Rebuild();
    } else {
        ReadChain(trailer.StartXref());
    }
    // A chain can be read without damage and still name no Root. If a rebuild has already run,
    // scanning again would find nothing new.
    if (trailer.Root() == nullptr && !rebuilt) {
        warnings.Add("trailer names no document catalog; cross-reference rebuilt");
        Rebuild();
    }
}

// The pointer leads into the map, which Rebuild clears, so it must not be kept across a rebuild.
const S_PDF_XRefEntry* C_PDF_XRef::Find(std::int32_t number, std::int32_t generation) const {
    const auto found = entries.find(Key(number, generation));
    return found == entries.end() ? nullptr : &found->second;
}

std::vector<S_PDF_XRefEntry> C_PDF_XRef::SortedEntries() const {
    std::vector<S_PDF_XRefEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [key, entry] : entries) {
        sorted.push_back(entry);
    }
    // Sorted by number, then by generation, so the result doesn't depend on the order in which
    // sections were read.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return Key(a.objectNumber, a.generation) < Key(b.objectNumber, b.generation);
    });
    return sorted;
}

// The flag decides which copy of an object wins. Chain sections arrive newest first and pass
// false, so the first entry stays; scanned headers arrive in file order and pass true, so the last
// stays. If object 7 stands at 500 and, after an edit, at 9000, both ways end with 9000. Numbers
// outside the limit are ignored without a warning.
void C_PDF_XRef::Add(const S_PDF_XRefEntry& entry, bool replace) {
    if (entry.objectNumber < 0 || entry.objectNumber > limits.maxObjectNumber) {
        return;
    }
    if (replace) {
        entries.insert_or_assign(Key(entry.objectNumber, entry.generation), entry);
    } else {
        entries.try_emplace(Key(entry.objectNumber, entry.generation), entry);
    }
}

// The sign is tested first, since a negative offset cast to unsigned would become a huge one.
bool C_PDF_XRef::InFile(std::int64_t offset) const {
    return offset >= 0 && static_cast<std::uint64_t>(offset) < lexer.Bytes().size();
}

std::unique_ptr<S_PDF_Object> C_PDF_XRef::ReadAt(std::int64_t offset) {
    // An indirect /Length is looked up one level deep, without following further references.
    const C_PDF_ObjectReader::LengthResolver length =
        [this](const S_PDF_Object& reference) -> std::optional<std::int64_t> {
        const S_PDF_XRefEntry* entry = Find(reference.objectNumber, reference.generation);
        // For an object inside an object stream, the offset field is an index and not a file
        // position, so it can't be read from here.
        if (entry == nullptr || entry->objectStream != 0) {
            return std::nullopt;
        }
        // The empty resolver ends the recursion: a length object that itself needs an indirect
        // length can't lead back here.
        const std::unique_ptr<S_PDF_Object> value = reader.Read(entry->offset, {});
        return value ? IntegerValue(value.get()) : std::nullopt;
    };
    return reader.Read(offset, length);
}

// Each pass reads one section and moves to its Prev; a section without Prev ends the chain. An
// offset outside the file, a loop or damage leads to a full rebuild, because the sections behind
// that point can't be reached.
void C_PDF_XRef::ReadChain(std::int64_t offset) {
    for (int sections = 0;; ++sections) {
        if (sections >= kMaxSections) {
            // No rebuild here: the sections already read are the newest, so their entries are
            // kept.
            warnings.Add("too many cross-reference sections; the oldest were not read");
            return;
        }
        if (!InFile(offset)) {
            warnings.Add("cross-reference section beyond the end of the file; rebuilt");
            Rebuild();
            return;
        }
        // A loop hides the sections it skips; only a scan finds their objects.
        if (!visitedSections.insert(offset).second) {
            warnings.Add("cross-reference Prev chain loops; rebuilt");
            Rebuild();
            return;
        }
        // Declared anew for each section, so an older Prev can't carry over.
        std::optional<std::int64_t> prev;
        if (ReadSection(offset, prev) == Section::Damaged) {
            warnings.Add("damaged cross-reference section; rebuilt");
            Rebuild();
            return;
        }
        if (!prev) {
            return;
        }
        offset = *prev;
    }
}

C_PDF_XRef::Section C_PDF_XRef::ReadSection(std::int64_t offset,
                                            std::optional<std::int64_t>& prev) {
    // Placed one byte before the section, so that the next read begins at the offset itself.
    lexer.SetPosition(offset - 1);
    S_PDF_Object token;
    if (!lexer.ReadObject(token, false)) {
        return Section::Damaged;
    }
    if (IsKeyword(token, "xref")) {
        return ReadClassic(prev);
    }
    // A cross-reference stream is an ordinary object, so its section begins with the object
    // number. ReadStreamSection reads it again from the offset, header included.
    if (token.Is(PdfType::Number)) {
        // ReadChain records the offset before calling, so a size of 1 means this is the first
        // section of the chain. Older stream sections don't set usesStreams.
        const bool newest = visitedSections.size() == 1;
        const Section result = ReadStreamSection(offset, prev);
        usesStreams = usesStreams || (newest && result == Section::Read);
        return result;
    }
    return Section::Damaged;
}

C_PDF_XRef::Section C_PDF_XRef::ReadClassic(std::optional<std::int64_t>& prev) {
    // Must come first: it leaves the lexer just after "trailer", where the dictionary is expected.
    if (ReadClassicEntries() == Section::Damaged) {
        return Section::Damaged;
    }
    S_PDF_Object dictionary;
    if (!lexer.ReadObject(dictionary, false) || !dictionary.Is(PdfType::Dictionary)) {
        return Section::Damaged;
    }
    AfterTrailer(dictionary, prev);
    return Section::Read;
}

// Reads subsections up to and including the keyword "trailer".
C_PDF_XRef::Section C_PDF_XRef::ReadClassicEntries() {
    S_PDF_Object a;
    S_PDF_Object b;
    S_PDF_Object kind;
    // Kept outside the loop, so the comparison of neighbouring offsets also works across
    // subsection borders.
    std::int64_t lastOffset = -1;
    for (;;) {
        if (!lexer.ReadObject(a, false)) {
            return Section::Damaged;
        }
        if (IsKeyword(a, "trailer")) {
            return Section::Read;
        }
        // A subsection starts with its first object number and a count: "3 2" is followed by
        // entries for objects 3 and 4.
        const auto first = IntegerValue(&a);
        if (!first || !lexer.ReadObject(b, false)) {
            return Section::Damaged;
        }
        const auto count = IntegerValue(&b);
        const auto end = count ? Common::CheckedAdd(*first, *count) : std::nullopt;
        // The end is one past the last number, hence the extra 1. With a limit of 100, "90 11"
        // ends at 101 and is accepted, as its last object is 100. The checked addition catches
        // counts that would overflow, and the bound makes the cast to 32 bits below lossless.
        if (*first < 0 || !count || *count < 0 || !end || *end > limits.maxObjectNumber + 1LL) {
            return Section::Damaged;
        }
        for (std::int64_t k = 0; k < *count; ++k) {
            if (!lexer.ReadObject(a, false)) {
                return Section::Damaged;
            }
            if (IsKeyword(a, "trailer")) {
                return Section::Read; // fewer entries than the header said
            }
            if (!lexer.ReadObject(b, false) || !lexer.ReadObject(kind, false)) {
                return Section::Damaged;
            }
            const auto offset = IntegerValue(&a);
            const auto generation = IntegerValue(&b);
            if (!offset || !generation || *generation < 0 || *generation > INT32_MAX) {
                return Section::Damaged;
            }
            // Skipped before the offset checks, because the first field of a free entry is not a
            // file position.
            if (IsKeyword(kind, "f")) {
                continue;
            }
            // Two objects at one offset (often all zeros) or one past the end: the table lies.
            if (!IsKeyword(kind, "n") || *offset == lastOffset || !InFile(*offset)) {
                return Section::Damaged;
            }
            lastOffset = *offset;
            Add({static_cast<std::int32_t>(*first + k), static_cast<std::int32_t>(*generation), 0,
                 *offset},
                false);
        }
    }
}

void C_PDF_XRef::AfterTrailer(const S_PDF_Object& dictionary, std::optional<std::int64_t>& prev) {
    // The order sets precedence. The table's own entries are already in the map, the hybrid stream
    // comes next and the older sections behind Prev last, and an entry added earlier is never
    // replaced.
    trailer.Merge(dictionary);
    // A hybrid file lists its compressed objects in a stream named by the classic trailer.
    if (const auto stream = IntegerValue(dictionary.Lookup("XRefStm"))) {
        // The chain goes on from the classic trailer's Prev, so the stream's own Prev is not
        // followed.
        std::optional<std::int64_t> ignored;
        // The stream shares the set of visited offsets with the chain, so it isn't read twice, and
        // a later Prev that leads to it counts as a loop.
        if (InFile(*stream) && visitedSections.insert(*stream).second) {
            (void)ReadStreamSection(*stream, ignored);
        }
    }
    prev = IntegerValue(dictionary.Lookup("Prev"));
}

C_PDF_XRef::Section C_PDF_XRef::ReadStreamSection(std::int64_t offset,
                                                  std::optional<std::int64_t>& prev) {
    const std::unique_ptr<S_PDF_Object> stream = ReadAt(offset);
    // Entries are added only after the stream's layout has been checked, so a damaged stream adds
    // neither entries nor trailer keys.
    if (!stream || !stream->Is(PdfType::Stream) || ReadStreamEntries(*stream) == Section::Damaged) {
        return Section::Damaged;
    }
    trailer.Merge(*stream);
    prev = IntegerValue(stream->Lookup("Prev"));
    return Section::Read;
}

// Each entry is three big-endian fields whose byte widths come from W. With W [1 2 1], the bytes
// 01 12 34 00 give type 1, offset 4660 and generation 0.
C_PDF_XRef::Section C_PDF_XRef::ReadStreamEntries(const S_PDF_Object& stream) {
    const S_PDF_Object* w = stream.Lookup("W");
    if (w == nullptr || !w->Is(PdfType::Array) || w->ChildCount() < 3) {
        return Section::Damaged;
    }
    std::size_t widths[3] = {};
    std::size_t entryBytes = 0;
    const S_PDF_Object* element = w->firstChild.get();
    for (std::size_t& width : widths) {
        const auto value = IntegerValue(element);
        // Eight bytes is the most that fits the 64-bit field below.
        if (!value || *value < 0 || *value > 8) {
            return Section::Damaged;
        }
        width = static_cast<std::size_t>(*value);
        entryBytes += width;
        element = element->next.get();
    }
    const std::optional<std::vector<std::uint8_t>> data = decode(stream);
    // A zero entry size would divide by zero below, and the loop would never move through the
    // data.
    if (entryBytes == 0 || !data) {
        return Section::Damaged;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> subsections;
    const S_PDF_Object* index = stream.Lookup("Index");
    if (index != nullptr && index->Is(PdfType::Array)) {
        // Index holds pairs of first number and count; an unpaired last element is ignored.
        for (const S_PDF_Object* n = index->firstChild.get(); n && n->next;
             n = n->next->next.get()) {
            const auto first = IntegerValue(n);
            const auto count = IntegerValue(n->next.get());
            if (!first || !count || *first < 0 || *count < 0) {
                return Section::Damaged;
            }
            subsections.emplace_back(*first, *count);
        }
    } else {
        // Without Index, numbering starts at 0 and the count is the number of whole entries in the
        // data.
        subsections.emplace_back(0, static_cast<std::int64_t>(data->size() / entryBytes));
    }
    std::size_t at = 0;
    for (const auto& [first, count] : subsections) {
        // The position runs on across subsections. A count larger than the data holds ends at the
        // last whole entry.
        for (std::int64_t k = 0; k < count && at + entryBytes <= data->size(); ++k) {
            std::uint64_t fields[3] = {};
            for (int f = 0; f < 3; ++f) {
                for (std::size_t b = 0; b < widths[f]; ++b) {
                    fields[f] = (fields[f] << 8) | (*data)[at++];
                }
            }
            // A type field of width 0 is left out of the data and means type 1, an object at a
            // file offset.
            const std::uint64_t type = widths[0] == 0 ? 1 : fields[0];
            const std::optional<std::int64_t> number = Common::CheckedAdd(first, k);
            if (!number || *number > limits.maxObjectNumber) {
                break;
            }
            // The fields are unsigned 64-bit values, so their ranges are tested before the casts.
            // Entries of types other than 1 and 2 are passed over.
            if (type == 1 && fields[1] <= INT64_MAX && fields[2] <= INT32_MAX) {
                Add({static_cast<std::int32_t>(*number), static_cast<std::int32_t>(fields[2]), 0,
                     static_cast<std::int64_t>(fields[1])},
                    false);
            } else if (type == 2 && fields[1] > 0 && fields[1] <= INT32_MAX &&
                       fields[2] <= INT32_MAX) {
                // Here the second field is the number of the object stream and the third the index
                // inside it. The generation is 0. The stream number must be above 0, since 0 marks
                // an object that stands directly in the file.
                Add({static_cast<std::int32_t>(*number), 0, static_cast<std::int32_t>(fields[1]),
                     static_cast<std::int64_t>(fields[2])},
                    false);
            }
        }
    }
    return Section::Read;
}

bool C_PDF_XRef::Rebuild() {
    if (rebuilt) {
        return false;
    }
    // Set before any work, so a second call returns false without scanning again.
    rebuilt = true;
    entries.clear();
    const std::vector<S_PDF_XRefEntry> direct = ScanObjectHeaders(lexer.Bytes());
    // Direct objects go in first: ReadAt needs them to find indirect stream lengths, and the
    // trailer scan takes its stream candidates from them. Trailer keys merged before the damage
    // was found are kept.
    for (const S_PDF_XRefEntry& entry : direct) {
        Add(entry, true);
    }
    ListObjectStreams(direct);
    MergeScannedTrailers();
    // Last, because a scanned trailer that names a Root is preferred to a search for the catalog.
    if (trailer.Root() == nullptr) {
        FindCatalog(direct);
    }
    return true;
}

void C_PDF_XRef::ListObjectStreams(const std::vector<S_PDF_XRefEntry>& direct) {
    for (const S_PDF_XRefEntry& entry : direct) {
        if (!HeaderMentions(lexer.Bytes(), entry.offset, "/ObjStm")) {
            continue;
        }
        const std::unique_ptr<S_PDF_Object> stream = ReadAt(entry.offset);
        const std::optional<std::int64_t> count =
            stream ? IntegerValue(stream->Lookup("N")) : std::nullopt;
        if (!stream || !stream->Is(PdfType::Stream) || !count || *count < 0) {
            continue;
        }
        const std::optional<std::vector<std::uint8_t>> data = decode(*stream);
        if (!data) {
            continue;
        }
        C_PDF_Mem_Buffer source(*data);
        // A separate lexer over the decoded bytes, so the position of the file's lexer isn't
        // touched.
        C_PDF_Lexer pairs(source, limits);
        S_PDF_Object number;
        S_PDF_Object offset;
        // N comes from the file, so the limit caps it, and the loop also stops when the data runs
        // out.
        const std::int64_t bound = std::min<std::int64_t>(*count, limits.maxObjectsPerObjectStream);
        // The stream begins with pairs of object number and offset. Only the number is used, since
        // the pair's position is the index: "11 0 12 40" in stream 5 lists object 11 at index 0
        // and object 12 at index 1. A pair with an unusable number still uses up its index, so
        // later ones stay right.
        for (std::int64_t i = 0;
             i < bound && pairs.ReadObject(number, false) && pairs.ReadObject(offset, false); ++i) {
            const auto value = IntegerValue(&number);
            if (value && *value >= 0 && *value <= INT32_MAX) {
                // Passing false lets an object found by its own header keep that entry.
                Add({static_cast<std::int32_t>(*value), 0, entry.objectNumber, i}, false);
            }
        }
    }
}

// Trailer dictionaries and cross-reference stream dictionaries anywhere in the file, the last
// in the file (the newest) first, fill what the trailer still lacks.
void C_PDF_XRef::MergeScannedTrailers() {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    std::vector<std::pair<std::int64_t, bool>> candidates; // offset, is a stream object
    constexpr std::string_view kTrailer = "trailer";
    for (std::size_t at = FindBytes(bytes, 0, kTrailer); at < bytes.size();
         at = FindBytes(bytes, at + 1, kTrailer)) {
        candidates.emplace_back(static_cast<std::int64_t>(at + kTrailer.size()), false);
    }
    for (const auto& [key, entry] : entries) {
        // Only objects that stand directly in the file can be read by offset.
        if (entry.objectStream == 0 && HeaderMentions(bytes, entry.offset, "/XRef")) {
            candidates.emplace_back(entry.offset, true);
        }
    }
    // Descending by offset. Merge keeps the first value of a key, so the dictionary nearest the
    // end of the file wins.
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (const auto& [offset, isStream] : candidates) {
        if (isStream) {
            if (const auto stream = ReadAt(offset); stream && stream->Is(PdfType::Stream)) {
                trailer.Merge(*stream);
            }
            continue;
        }
        lexer.SetPosition(offset - 1);
        S_PDF_Object dictionary;
        // The word may also occur in ordinary text; unless a dictionary follows it, the candidate
        // is passed over.
        if (lexer.ReadObject(dictionary, false) && dictionary.Is(PdfType::Dictionary)) {
            trailer.Merge(dictionary);
        }
    }
}

void C_PDF_XRef::FindCatalog(const std::vector<S_PDF_XRefEntry>& direct) {
    // Searched from the end of the file, so the last catalog written is taken.
    for (auto it = direct.rbegin(); it != direct.rend(); ++it) {
        if (!HeaderMentions(lexer.Bytes(), it->offset, "/Catalog")) {
            continue;
        }
        const std::unique_ptr<S_PDF_Object> object = ReadAt(it->offset);
        const S_PDF_Object* type = object ? object->Lookup("Type") : nullptr;
        // The parsed Type decides. A Pages object shortly before the catalog passes the window
        // test but fails here. If no object qualifies, Root stays unset and nothing is thrown.
        if (type != nullptr && type->IsName("Catalog")) {
            warnings.Add("document catalog found by scanning");
            trailer.SetRoot(it->objectNumber, it->generation);
            return;
        }
    }
}

} // namespace Vantrel::QST

/*
 * Turns object references into nodes the caller owns, reading each object from the file or out of
 * a decoded object stream. References go through Fetch, which stops cycles, takes the direct or
 * compressed path by the cross-reference entry, rebuilds the table when an entry leads nowhere,
 * and follows a result that is itself a reference. The helpers under Fetch report failure with a
 * null pointer, which Fetch turns into a Null node and a warning. Reading nests: a stream's Length
 * or filter values may be references, so inner fetches run while sharing one lexer, one
 * in-progress stack and one small cache of object streams.
 */
#include "pdf/reader/C_PDF_ObjectResolver.h"

#include "common/CheckedMath.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_FilterChain.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/C_PDF_SecurityHandler.h"

#include <algorithm>
#include <string>

namespace Vantrel::QST {

namespace {

// References to references, and /Length values that are references, are followed this deep.
// Real files need two levels at most; the bound stops forged chains.
constexpr int kMaxReferenceDepth = 32;
// Decoded object streams kept: page walks touch objects of a few streams in turn, and
// re-decoding a stream for each of its objects would make reading quadratic.
constexpr std::size_t kCachedObjectStreams = 4;
// Decoded bytes the cache may hold beyond the stream in use; a few large object streams
// (bounded only by the per-stream decode cap) must not add up to gigabytes.
constexpr std::size_t kCachedObjectStreamBytes = std::size_t{64} << 20;

// Packs both numbers into one value: object 3, generation 1 gives 0x0000000300000001. The casts to
// 32 unsigned bits matter for a negative generation, whose sign extension would otherwise
// overwrite the half that holds the object number.
std::uint64_t Key(std::int32_t number, std::int32_t generation) {
    return (std::uint64_t{static_cast<std::uint32_t>(number)} << 32) |
           static_cast<std::uint32_t>(generation);
}

// A null pointer and a node of another type both come out empty, so callers need one test for a
// missing or unusable value.
std::optional<std::int64_t> IntegerValue(const S_PDF_Object* node) {
    if (node == nullptr || !node->Is(PdfType::Number)) {
        return std::nullopt;
    }
    return node->GetInteger();
}

std::string Name(std::int32_t number, std::int32_t generation) {
    return "object " + std::to_string(number) + " " + std::to_string(generation);
}

// Pops the object off the in-progress stack however the fetch ends.
class InProgressGuard {
  public:
    explicit InProgressGuard(std::vector<std::uint64_t>& stack) : stack(stack) {}
    ~InProgressGuard() { stack.pop_back(); }
    InProgressGuard(const InProgressGuard&) = delete;
    InProgressGuard& operator=(const InProgressGuard&) = delete;

  private:
    std::vector<std::uint64_t>& stack;
};

} // namespace

C_PDF_ObjectResolver::C_PDF_ObjectResolver(C_PDF_XRef& xref,
                                           C_PDF_Lexer& lexer,
                                           const S_PDF_Limits& limits,
                                           C_PDF_Warnings& warnings,
                                           S_PDF_DecodeContext& decodeContext,
                                           C_PDF_DecodeBuffers& decodeBuffers)
    : xref(xref), lexer(lexer), limits(limits), warnings(warnings), decodeContext(decodeContext),
      decodeBuffers(decodeBuffers), reader(lexer, warnings) {}

C_PDF_ObjectResolver::~C_PDF_ObjectResolver() = default;

std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::Resolve(const S_PDF_Object* node) {
    if (node == nullptr) {
        auto null = std::make_unique<S_PDF_Object>(PdfType::Null, "null");
        return null;
    }
    if (!node->Is(PdfType::Reference)) {
        return node->CloneValue();
    }
    // Depth starts again at 0 even when this is called inside a running fetch, as DecodeStream
    // does. A cycle through such a call is still caught, because inProgress spans all nested
    // fetches.
    return Fetch(node->objectNumber, node->generation, 0);
}

std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::FetchObject(std::int32_t number,
                                                                std::int32_t generation) {
    return Fetch(number, generation, 0);
}

std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::Missing(std::int32_t number,
                                                            std::int32_t generation,
                                                            const std::string& why) {
    warnings.Add(Name(number, generation) + " " + why + "; read as null");
    auto null = std::make_unique<S_PDF_Object>(PdfType::Null, "null");
    null->objectNumber = number;
    null->generation = generation;
    return null;
}

std::unique_ptr<S_PDF_Object>
C_PDF_ObjectResolver::Fetch(std::int32_t number, std::int32_t generation, int depth) {
    const std::uint64_t key = Key(number, generation);
    // Two separate stops: the stack catches true cycles, the depth catches long chains without a
    // repeat. With 3 naming 4 and 4 naming 3, the third call finds 3 still on the stack and ends
    // there.
    if (depth > kMaxReferenceDepth ||
        std::find(inProgress.begin(), inProgress.end(), key) != inProgress.end()) {
        return Missing(number, generation, "refers to itself");
    }
    // The push must come before the guard, whose destructor pops unconditionally. The key then
    // stays until this call returns, which includes the recursive call for a reference below.
    inProgress.push_back(key);
    InProgressGuard guard(inProgress);
    std::unique_ptr<S_PDF_Object> object;
    try {
        const S_PDF_XRefEntry* entry = xref.Find(number, generation);
        object = entry ? FetchEntry(*entry, depth) : nullptr;
        // An entry that leads nowhere means the table lies: rebuild once and look again. An
        // object the table never listed is only missing; the table stays as it is.
        if (!object && entry != nullptr && xref.Rebuild()) {
            warnings.Add(Name(number, generation) + " not where the table says; rebuilt");
            // The entry is looked up afresh, since the old pointer belongs to the table as it was
            // before the rebuild. A second failure is not retried and ends as "not found".
            entry = xref.Find(number, generation);
            object = entry ? FetchEntry(*entry, depth) : nullptr;
        }
    } catch (const C_PDF_Exception& e) {
        // A C_PDF_Exception costs only this object. Other exceptions, such as bad_alloc, go on to
        // the caller, with the guard still popping the stack.
        return Missing(number, generation, std::string("unreadable (") + e.what() + ")");
    }
    if (!object) {
        return Missing(number, generation, "not found");
    }
    if (object->Is(PdfType::Reference)) {
        return Fetch(object->objectNumber, object->generation, depth + 1);
    }
    return object;
}

// The choice also decides what entry.offset means: a byte offset in the file for FetchDirect, a
// position in the stream's index for FetchCompressed. The entry is passed by value because a
// nested fetch may rebuild the table while it is in use.
std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::FetchEntry(S_PDF_XRefEntry entry, int depth) {
    return entry.objectStream == 0 ? FetchDirect(entry, depth) : FetchCompressed(entry, depth);
}

// Going one level deeper makes Length references count towards the same depth limit as the fetch
// that needs them. A Null node from a failed fetch is no number, so it comes out empty and the
// reader repairs the length.
std::optional<std::int64_t> C_PDF_ObjectResolver::ResolveLength(const S_PDF_Object& reference,
                                                                int depth) {
    const std::unique_ptr<S_PDF_Object> value =
        Fetch(reference.objectNumber, reference.generation, depth + 1);
    return IntegerValue(value.get());
}

std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::FetchDirect(S_PDF_XRefEntry entry, int depth) {
    const C_PDF_ObjectReader::LengthResolver length = [this, depth](const S_PDF_Object& ref) {
        return ResolveLength(ref, depth);
    };
    std::unique_ptr<S_PDF_Object> object = reader.Read(entry.offset, length);
    // The header in the file must agree with the entry, or the offset leads to some other object.
    // Returning null here is what makes Fetch rebuild the table.
    if (!object || object->objectNumber != entry.objectNumber ||
        object->generation != entry.generation) {
        return nullptr;
    }
    // Object streams pass through here too, so their contents are already plain when
    // FetchCompressed parses them.
    if (securityHandler != nullptr) {
        securityHandler->DecryptObject(*object);
    }
    return object;
}

std::unique_ptr<S_PDF_Object> C_PDF_ObjectResolver::FetchCompressed(S_PDF_XRefEntry entry,
                                                                    int depth) {
    const ObjectStream* stream = LoadObjectStream(entry.objectStream, depth);
    if (stream == nullptr) {
        return nullptr;
    }
    // The index must name the object; a forged index is searched rather than trusted.
    std::optional<std::int64_t> offset;
    // The sign is tested before the cast, since a negative offset would turn into a huge unsigned
    // position, and the size before the element is touched.
    if (entry.offset >= 0 && static_cast<std::uint64_t>(entry.offset) < stream->index.size() &&
        stream->index[static_cast<std::size_t>(entry.offset)].first == entry.objectNumber) {
        offset = stream->index[static_cast<std::size_t>(entry.offset)].second;
    } else {
        // If the index lists the number more than once, the first pair wins.
        for (const auto& [number, at] : stream->index) {
            if (number == entry.objectNumber) {
                offset = at;
                break;
            }
        }
    }
    // Offsets in the index count from First: with First 20 and offset 9 the object starts at byte
    // 29 of the decoded data. An overflowing sum comes out empty and is refused with the offsets
    // past the end.
    const std::optional<std::int64_t> start =
        offset && *offset >= 0 ? Common::CheckedAdd(stream->first, *offset) : std::nullopt;
    if (!start || *start >= static_cast<std::int64_t>(stream->data.size())) {
        return nullptr;
    }
    C_PDF_Mem_Buffer source(stream->data);
    C_PDF_Lexer objectLexer(source, limits);
    // The lexer's position is the last byte consumed, so a start of 29 needs position 28, and a
    // start of 0 needs -1. This lexer is a local one, so the shared lexer keeps its place in the
    // file.
    objectLexer.SetPosition(*start - 1);
    auto object = std::make_unique<S_PDF_Object>();
    if (!objectLexer.ReadObject(*object, true)) {
        return nullptr;
    }
    // Objects in an object stream have no header of their own, so the number comes from the entry,
    // and their generation is 0 by the PDF format.
    object->objectNumber = entry.objectNumber;
    object->generation = 0;
    return object;
}

const C_PDF_ObjectResolver::ObjectStream*
C_PDF_ObjectResolver::LoadObjectStream(std::int32_t number, int depth) {
    for (auto it = objectStreams.begin(); it != objectStreams.end(); ++it) {
        if (it->number == number) {
            // The splice relinks the list node to the front without copying its data, which keeps
            // the order that eviction relies on.
            objectStreams.splice(objectStreams.begin(), objectStreams, it);
            return &objectStreams.front();
        }
    }
    // An object stream must itself lie directly in the file.
    const S_PDF_XRefEntry* entry = xref.Find(number, 0);
    if (entry == nullptr || entry->objectStream != 0) {
        return nullptr;
    }
    // FetchDirect rather than Fetch: a failure here returns null up to the Fetch of the object
    // being sought, which then decides on the rebuild.
    const std::unique_ptr<S_PDF_Object> stream = FetchDirect(*entry, depth + 1);
    if (!stream || !stream->Is(PdfType::Stream)) {
        return nullptr;
    }
    const auto count = IntegerValue(stream->Lookup("N"));
    const auto first = IntegerValue(stream->Lookup("First"));
    std::optional<std::vector<std::uint8_t>> data = DecodeStream(*stream);
    if (!count || !first || *count < 0 || *first < 0 || !data) {
        return nullptr;
    }
    ObjectStream loaded;
    loaded.number = number;
    loaded.first = *first;
    loaded.data = std::move(*data);
    C_PDF_Mem_Buffer source(loaded.data);
    C_PDF_Lexer pairs(source, limits);
    S_PDF_Object objectNumber;
    S_PDF_Object offset;
    // N comes from the file and may be forged, so the limit caps the index. The loop also ends at
    // the first pair that cannot be read, keeping the pairs before it.
    const std::int64_t bound = std::min<std::int64_t>(*count, limits.maxObjectsPerObjectStream);
    for (std::int64_t i = 0;
         i < bound && pairs.ReadObject(objectNumber, false) && pairs.ReadObject(offset, false);
         ++i) {
        const auto n = IntegerValue(&objectNumber);
        const auto at = IntegerValue(&offset);
        // A bad number or offset is stored as -1 instead of being skipped, so that later pairs
        // keep their positions, which entries refer to. FetchCompressed refuses a negative offset.
        loaded.index.emplace_back(
            n && *n >= 0 && *n <= INT32_MAX ? static_cast<std::int32_t>(*n) : -1, at.value_or(-1));
    }
    objectStreams.push_front(std::move(loaded));
    std::size_t cachedBytes = 0;
    for (const ObjectStream& cached : objectStreams) {
        cachedBytes += cached.data.size();
    }
    // The oldest streams go first, and the one just loaded stays whatever its size, since its
    // address is returned. Sizes of 40 and 30 MiB exceed the 64 MiB limit, so the older is
    // dropped; a fifth small stream drops one by count.
    while (objectStreams.size() > 1 && (objectStreams.size() > kCachedObjectStreams ||
                                        cachedBytes > kCachedObjectStreamBytes)) {
        cachedBytes -= objectStreams.back().data.size();
        objectStreams.pop_back();
    }
    return &objectStreams.front();
}

std::optional<std::vector<std::uint8_t>>
C_PDF_ObjectResolver::DecodeStream(const S_PDF_Object& stream) {
    // The callback lets the chain look up references in the stream's dictionary through this
    // resolver. A fetched reference is always a node, so it is tested by type, and Null is handed
    // to the chain as a null pointer.
    C_PDF_FilterChain chain(limits, decodeContext, decodeBuffers,
                            [this](const S_PDF_Object& reference) -> std::unique_ptr<S_PDF_Object> {
                                auto value = Resolve(&reference);
                                return value->Is(PdfType::Null) ? nullptr : std::move(value);
                            });
    return chain.Decode(stream);
}

std::optional<std::vector<std::uint8_t>>
C_PDF_ObjectResolver::DecodeWithFilter(std::span<const std::uint8_t> data,
                                       const S_PDF_Object* filter,
                                       const S_PDF_Object* decodeParms) {
    C_PDF_FilterChain chain(limits, decodeContext, decodeBuffers,
                            [this](const S_PDF_Object& reference) -> std::unique_ptr<S_PDF_Object> {
                                auto value = Resolve(&reference);
                                return value->Is(PdfType::Null) ? nullptr : std::move(value);
                            });
    return chain.Decode(data, filter, decodeParms);
}

} // namespace Vantrel::QST

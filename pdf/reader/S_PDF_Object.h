#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// Kinds of a parsed PDF value; the numbers are the ones the reader has always used and are kept.
enum class PdfType : std::int32_t {
    None = 0, // a cleared node
    Boolean = 1,
    Number = 2,
    String = 3,
    Name = 4,
    Array = 5,
    Dictionary = 6,
    Stream = 7,
    Null = 8,
    Reference = 9,
    Keyword = 10,
    EndDictionary = 101,
    EndArray = 102,
};

struct S_PDF_DictEntry;

// One parsed PDF value: file objects, trailer and cross-reference dictionaries, content-stream
// operands and operators. A plain record with owning links: a node owns its payload, its first
// child (array elements), its entry chain (dictionary and stream entries in file order) and its
// next-sibling chain (the elements after it in the same array or operand list). Destroying a
// node therefore destroys everything below it and everything after it; destruction is
// iterative, so long chains and deep trees do not nest calls. Values found by Lookup are
// borrowed from the node that holds them. Not thread-safe; never throws except bad_alloc.
struct S_PDF_Object {
    static constexpr std::int64_t kNoPayload = -1;

    std::int32_t objectNumber = -1; // indirect object read, or reference target; -1 direct
    std::int32_t generation = -1;
    PdfType type = PdfType::None;
    // Payload byte count, kNoPayload (-1) for arrays, dictionaries and cleared nodes. When it is
    // not -1, bytes holds exactly that many bytes (string bytes, stream bytes, token text), or,
    // for a stream's data left where it is in the file, `borrowed` points at them (bytes empty).
    std::int64_t length = kNoPayload;
    std::vector<std::uint8_t> bytes;
    // The first byte of stream data borrowed from the file's bytes, which it keeps alive; copies
    // of the node share it. Null when the node holds its payload in `bytes`.
    std::shared_ptr<const std::uint8_t> borrowed;
    std::unique_ptr<S_PDF_Object> next;
    std::unique_ptr<S_PDF_Object> firstChild;
    std::unique_ptr<S_PDF_DictEntry> entries;

    S_PDF_Object() = default;
    S_PDF_Object(PdfType type, std::string_view text);
    ~S_PDF_Object();
    S_PDF_Object(const S_PDF_Object&) = delete;
    S_PDF_Object& operator=(const S_PDF_Object&) = delete;
    S_PDF_Object(S_PDF_Object&&) = delete;
    S_PDF_Object& operator=(S_PDF_Object&&) = delete;

    // Frees children, entries and the sibling chain; type None, length -1. The object number,
    // generation and the byte buffer's capacity are kept so the node can be read into again.
    void Clear();

    // Makes this node a deep copy of source, including source's following siblings (as the
    // reader always copied an array element with the elements after it). A null source leaves
    // this node cleared.
    void CopyFrom(const S_PDF_Object* source);

    // A deep copy of this one value without its following siblings.
    [[nodiscard]] std::unique_ptr<S_PDF_Object> CloneValue() const;

    // The first value whose key is exactly `key` (case-sensitive) in a dictionary or stream;
    // null for other kinds or when no key matches. Not resolved: it may be a reference.
    [[nodiscard]] const S_PDF_Object* Lookup(std::string_view key) const;
    [[nodiscard]] S_PDF_Object* Lookup(std::string_view key);

    // The number the token text spells: decimal floating point when it contains '.', otherwise
    // the leading integer digits (so "7e3" is 7). Text that spells no number gives 0.
    [[nodiscard]] double GetNumber() const;

    // The token text as a whole integer; empty when it is not one (fraction, junk, overflow).
    [[nodiscard]] std::optional<std::int64_t> GetInteger() const;

    // The payload as text (token text, name, or string bytes); empty when there is none.
    [[nodiscard]] std::string_view Text() const;
    [[nodiscard]] std::span<const std::uint8_t> Payload() const;

    // Sets the payload and length together.
    void SetPayload(std::span<const std::uint8_t> data);
    // Makes the `count` bytes at `first` the payload without copying them; `first` keeps the
    // bytes alive (an aliasing pointer into the file's bytes).
    void BorrowPayload(std::shared_ptr<const std::uint8_t> first, std::size_t count);
    // Copies a borrowed payload into `bytes`, before the payload is changed in place.
    void OwnPayload();
    void SetText(std::string_view text);

    [[nodiscard]] bool Is(PdfType kind) const { return type == kind; }
    [[nodiscard]] bool IsName(std::string_view name) const;

    // Appends to the end of the array's element chain or the dictionary's entry chain. Linear in
    // the chain length; builders of long chains keep their own tail instead.
    void AppendChild(std::unique_ptr<S_PDF_Object> child);
    void AppendEntry(std::unique_ptr<S_PDF_Object> key, std::unique_ptr<S_PDF_Object> value);

    // Element count of an array (length of the first-child chain).
    [[nodiscard]] std::size_t ChildCount() const;
};

// One dictionary entry: a name key and any value. Entries keep file order; a repeated key is
// kept twice and Lookup finds the first.
struct S_PDF_DictEntry {
    std::unique_ptr<S_PDF_Object> key;
    std::unique_ptr<S_PDF_Object> value;
    std::unique_ptr<S_PDF_DictEntry> next;

    S_PDF_DictEntry() = default;
    ~S_PDF_DictEntry();
    S_PDF_DictEntry(const S_PDF_DictEntry&) = delete;
    S_PDF_DictEntry& operator=(const S_PDF_DictEntry&) = delete;

    // Frees key, value and every following entry, one after the other.
    void FreeChain();

    // A deep copy of this entry and every entry after it.
    [[nodiscard]] static std::unique_ptr<S_PDF_DictEntry> CopyFrom(const S_PDF_DictEntry* source);
};

} // namespace Vantrel::QST

/*
 * Implements the object tree: nodes linked by next and firstChild, dictionary entries in a chain
 * of their own, and a payload that is either owned in bytes or shared through borrowed. Copying
 * loops along sibling and entry chains and recurses only into nested values, while destruction
 * moves links onto a work list. Number and text readers all go through Payload, so they need not
 * know which store holds the bytes. The setters keep length in agreement with the store in use.
 */
#include "pdf/reader/S_PDF_Object.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace Vantrel::QST {

namespace {

// Links taken out of nodes that are being destroyed. Draining this list unlinks every node
// before it is destroyed, so destruction never recurses, whatever the depth or chain length.
struct PendingFree {
    std::vector<std::unique_ptr<S_PDF_Object>> nodes;
    std::vector<std::unique_ptr<S_PDF_DictEntry>> entries;

    // Moving the links out leaves them null in the node, so its own destructor finds nothing to
    // drain and returns without starting another list.
    void Take(S_PDF_Object& node) {
        if (node.next) {
            nodes.push_back(std::move(node.next));
        }
        if (node.firstChild) {
            nodes.push_back(std::move(node.firstChild));
        }
        if (node.entries) {
            entries.push_back(std::move(node.entries));
        }
    }

    void Take(S_PDF_DictEntry& entry) {
        if (entry.key) {
            nodes.push_back(std::move(entry.key));
        }
        if (entry.value) {
            nodes.push_back(std::move(entry.value));
        }
        if (entry.next) {
            entries.push_back(std::move(entry.next));
        }
    }

    void Drain() {
        while (!nodes.empty() || !entries.empty()) {
            if (!nodes.empty()) {
                // The node is held in a local and popped before Take, because Take pushes to the
                // same vector and may reallocate it. The node dies at the end of this pass,
                // already without links.
                std::unique_ptr<S_PDF_Object> node = std::move(nodes.back());
                nodes.pop_back();
                Take(*node);
                continue;
            }
            std::unique_ptr<S_PDF_DictEntry> entry = std::move(entries.back());
            entries.pop_back();
            Take(*entry);
        }
    }
};

void CopyScalars(const S_PDF_Object& from, S_PDF_Object& to) {
    to.objectNumber = from.objectNumber;
    to.generation = from.generation;
    to.type = from.type;
    to.length = from.length;
    // A borrowed payload is shared, not duplicated: both objects then hold the same buffer and
    // either may be destroyed first.
    to.borrowed = from.borrowed;
    if (from.length == S_PDF_Object::kNoPayload) {
        to.bytes.clear();
    } else {
        to.bytes = from.bytes;
    }
}

// Copies a node and every sibling after it, walking the sibling chain in a loop.
std::unique_ptr<S_PDF_Object> CopyChain(const S_PDF_Object* first) {
    std::unique_ptr<S_PDF_Object> head;
    // tail points at the empty link to fill next, so the first node needs no special case and the
    // order is kept.
    std::unique_ptr<S_PDF_Object>* tail = &head;
    for (const S_PDF_Object* node = first; node != nullptr; node = node->next.get()) {
        *tail = node->CloneValue();
        tail = &(*tail)->next;
    }
    return head;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::size_t kMaxPlainDigits = 15;
constexpr std::array<double, kMaxPlainDigits + 1> kPowersOfTen{
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal ("123.45", ".5", "7.") of at most 15 digits, read exactly: the digits form a
// whole number below 2^53 and the divisor is a power of ten up to 10^15, both exact doubles, so
// the one division rounds exactly as reading the text with from_chars does. Anything else
// (more digits, a second point, signs, letters) gives nothing and is read by from_chars.
std::optional<double> PlainDecimal(std::string_view text) {
    // Sixteen characters leave room for fifteen digits and a point; sixteen digits without a point
    // pass here and are refused further down. The bound also keeps whole far from overflow.
    if (text.empty() || text.size() > kMaxPlainDigits + 1) {
        return std::nullopt;
    }
    std::int64_t whole = 0;
    std::size_t point = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            whole = whole * 10 + (c - '0');
        } else if (c == '.' && point == text.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    // Without a point there is no fraction; with one, the digits after it.
    const std::size_t fraction = point == text.size() ? 0 : text.size() - point - 1;
    if (point != text.size() && text.size() == 1) {
        return std::nullopt; // "." alone is no number
    }
    if (point == text.size() && text.size() > kMaxPlainDigits) {
        return std::nullopt;
    }
    // For "123.45" whole is 12345 and fraction is 6 - 3 - 1 = 2, giving 12345 / 100. For "7."
    // fraction is 0 and the divisor is 1.
    return static_cast<double>(whole) / kPowersOfTen[fraction];
}

} // namespace

S_PDF_Object::S_PDF_Object(PdfType kind, std::string_view text) : type(kind) {
    SetText(text);
}

S_PDF_Object::~S_PDF_Object() {
    Clear();
}

void S_PDF_Object::Clear() {
    // A node without links skips the work list, which spares leaves two vectors and stops nodes
    // destroyed by Drain from draining again.
    if (next || firstChild || entries) {
        PendingFree pending;
        pending.Take(*this);
        pending.Drain();
    }
    type = PdfType::None;
    length = kNoPayload;
    bytes.clear();
    borrowed.reset();
}

// Copies the siblings after source as well, unlike CloneValue. Clear runs first, so source must
// not be this object or anything it owns. A null source leaves the object empty.
void S_PDF_Object::CopyFrom(const S_PDF_Object* source) {
    Clear();
    if (source == nullptr) {
        return;
    }
    CopyScalars(*source, *this);
    firstChild = CopyChain(source->firstChild.get());
    entries = S_PDF_DictEntry::CopyFrom(source->entries.get());
    next = CopyChain(source->next.get());
}

// The copy's next stays null, so the caller can link it into another chain.
std::unique_ptr<S_PDF_Object> S_PDF_Object::CloneValue() const {
    auto copy = std::make_unique<S_PDF_Object>();
    CopyScalars(*this, *copy);
    copy->firstChild = CopyChain(firstChild.get());
    copy->entries = S_PDF_DictEntry::CopyFrom(entries.get());
    return copy;
}

// The first entry with a matching key wins when a dictionary repeats one. The value is returned as
// stored, so it may still be a reference.
const S_PDF_Object* S_PDF_Object::Lookup(std::string_view key) const {
    if (type != PdfType::Dictionary && type != PdfType::Stream) {
        return nullptr;
    }
    for (const S_PDF_DictEntry* entry = entries.get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->key && entry->key->Text() == key) {
            return entry->value.get();
        }
    }
    return nullptr;
}

S_PDF_Object* S_PDF_Object::Lookup(std::string_view key) {
    // as_const selects the const overload; without it this function would call itself. Casting the
    // const away is valid because this object is not const here.
    return const_cast<S_PDF_Object*>(std::as_const(*this).Lookup(key));
}

// Lenient reading: the longest usable start of the text counts, and text without a number gives 0.
// "12abc" gives 12 and "1.2.3" gives 1.2.
double S_PDF_Object::GetNumber() const {
    std::string_view text = Text();
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading '+', and
    // PlainDecimal takes no sign at all.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    if (text.find('.') != std::string_view::npos) {
        // Only plain decimals: an exponent is not PDF number syntax and is ignored.
        if (const std::optional<double> plain = PlainDecimal(text)) {
            value = *plain;
        } else {
            std::from_chars(text.data(), text.data() + text.size(), value,
                            std::chars_format::fixed);
        }
    } else {
        std::size_t digits = 0;
        while (digits < text.size() && IsDigit(text[digits])) {
            ++digits;
        }
        std::int64_t whole = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + digits, whole);
        if (error == std::errc{}) {
            value = static_cast<double>(whole);
        } else if (error == std::errc::result_out_of_range) {
            // A digit run too large for 64 bits is read again as a double, so it loses precision
            // instead of becoming 0.
            std::from_chars(text.data(), text.data() + digits, value, std::chars_format::fixed);
        }
        (void)end;
    }
    return negative ? -value : value;
}

// Strict, unlike GetNumber: the whole text must be one integer that fits 64 bits. "+5" gives 5,
// while "5.0", "5x" and an empty text give nothing.
std::optional<std::int64_t> S_PDF_Object::GetInteger() const {
    std::string_view text = Text();
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The view points into the payload, so it must not be used after the payload is replaced or the
// object destroyed.
std::string_view S_PDF_Object::Text() const {
    const std::span<const std::uint8_t> payload = Payload();
    return {reinterpret_cast<const char*>(payload.data()), payload.size()};
}

std::span<const std::uint8_t> S_PDF_Object::Payload() const {
    if (length <= 0) {
        return {};
    }
    // borrowed takes precedence over bytes, which is why the setters that fill bytes reset it.
    if (borrowed) {
        return {borrowed.get(), static_cast<std::size_t>(length)};
    }
    return bytes;
}

// data must not be a view of this object's own payload, since the old store is released or
// overwritten while data is still being read.
void S_PDF_Object::SetPayload(std::span<const std::uint8_t> data) {
    borrowed.reset();
    bytes.assign(data.begin(), data.end());
    length = static_cast<std::int64_t>(bytes.size());
}

void S_PDF_Object::BorrowPayload(std::shared_ptr<const std::uint8_t> first, std::size_t count) {
    // A null pointer or zero count becomes an owned payload of length 0, so a set borrowed pointer
    // goes with at least one byte.
    if (!first || count == 0) {
        SetPayload({});
        return;
    }
    bytes.clear();
    borrowed = std::move(first);
    length = static_cast<std::int64_t>(count);
}

void S_PDF_Object::OwnPayload() {
    if (borrowed) {
        const std::span<const std::uint8_t> payload = Payload();
        // The copy comes before the reset because this object may be the buffer's last holder.
        // length already counts these bytes and stays as it is.
        bytes.assign(payload.begin(), payload.end());
        borrowed.reset();
    }
}

void S_PDF_Object::SetText(std::string_view text) {
    borrowed.reset();
    bytes.assign(text.begin(), text.end());
    length = static_cast<std::int64_t>(bytes.size());
}

bool S_PDF_Object::IsName(std::string_view name) const {
    return type == PdfType::Name && Text() == name;
}

// Walks to the end on each call, so the cost grows with the number of children. A child that has
// siblings brings them along.
void S_PDF_Object::AppendChild(std::unique_ptr<S_PDF_Object> child) {
    std::unique_ptr<S_PDF_Object>* tail = &firstChild;
    while (*tail) {
        tail = &(*tail)->next;
    }
    *tail = std::move(child);
}

// Keys are not checked for duplicates; a repeated key is stored, but Lookup still finds the
// earlier entry.
void S_PDF_Object::AppendEntry(std::unique_ptr<S_PDF_Object> key,
                               std::unique_ptr<S_PDF_Object> value) {
    std::unique_ptr<S_PDF_DictEntry>* tail = &entries;
    while (*tail) {
        tail = &(*tail)->next;
    }
    *tail = std::make_unique<S_PDF_DictEntry>();
    (*tail)->key = std::move(key);
    (*tail)->value = std::move(value);
}

std::size_t S_PDF_Object::ChildCount() const {
    std::size_t count = 0;
    for (const S_PDF_Object* node = firstChild.get(); node != nullptr; node = node->next.get()) {
        ++count;
    }
    return count;
}

S_PDF_DictEntry::~S_PDF_DictEntry() {
    FreeChain();
}

void S_PDF_DictEntry::FreeChain() {
    if (key || value || next) {
        PendingFree pending;
        pending.Take(*this);
        pending.Drain();
    }
}

std::unique_ptr<S_PDF_DictEntry> S_PDF_DictEntry::CopyFrom(const S_PDF_DictEntry* source) {
    std::unique_ptr<S_PDF_DictEntry> head;
    std::unique_ptr<S_PDF_DictEntry>* tail = &head;
    // A missing key or value stays null in the copy, and the number and order of entries are kept.
    for (const S_PDF_DictEntry* entry = source; entry != nullptr; entry = entry->next.get()) {
        *tail = std::make_unique<S_PDF_DictEntry>();
        (*tail)->key = entry->key ? entry->key->CloneValue() : nullptr;
        (*tail)->value = entry->value ? entry->value->CloneValue() : nullptr;
        tail = &(*tail)->next;
    }
    return head;
}

} // namespace Vantrel::QST

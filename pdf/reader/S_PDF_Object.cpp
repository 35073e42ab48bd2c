#include "pdf/reader/S_PDF_Object.h"

#include <charconv>
#include <utility>

namespace Vantrel::QST {

namespace {

// Links taken out of nodes that are being destroyed. Draining this list unlinks every node
// before it is destroyed, so destruction never recurses, whatever the depth or chain length.
struct PendingFree {
    std::vector<std::unique_ptr<S_PDF_Object>> nodes;
    std::vector<std::unique_ptr<S_PDF_DictEntry>> entries;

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
    if (from.length == S_PDF_Object::kNoPayload) {
        to.bytes.clear();
    } else {
        to.bytes = from.bytes;
    }
}

// Copies a node and every sibling after it, walking the sibling chain in a loop.
std::unique_ptr<S_PDF_Object> CopyChain(const S_PDF_Object* first) {
    std::unique_ptr<S_PDF_Object> head;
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

} // namespace

S_PDF_Object::S_PDF_Object(PdfType kind, std::string_view text) : type(kind) {
    SetText(text);
}

S_PDF_Object::~S_PDF_Object() {
    Clear();
}

void S_PDF_Object::Clear() {
    if (next || firstChild || entries) {
        PendingFree pending;
        pending.Take(*this);
        pending.Drain();
    }
    type = PdfType::None;
    length = kNoPayload;
    bytes.clear();
}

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

std::unique_ptr<S_PDF_Object> S_PDF_Object::CloneValue() const {
    auto copy = std::make_unique<S_PDF_Object>();
    CopyScalars(*this, *copy);
    copy->firstChild = CopyChain(firstChild.get());
    copy->entries = S_PDF_DictEntry::CopyFrom(entries.get());
    return copy;
}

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
    return const_cast<S_PDF_Object*>(std::as_const(*this).Lookup(key));
}

double S_PDF_Object::GetNumber() const {
    std::string_view text = Text();
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    if (text.find('.') != std::string_view::npos) {
        // Only plain decimals: an exponent is not PDF number syntax and is ignored.
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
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
            std::from_chars(text.data(), text.data() + digits, value, std::chars_format::fixed);
        }
        (void)end;
    }
    return negative ? -value : value;
}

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

std::string_view S_PDF_Object::Text() const {
    if (length <= 0 || bytes.empty()) {
        return {};
    }
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> S_PDF_Object::Payload() const {
    if (length <= 0) {
        return {};
    }
    return bytes;
}

void S_PDF_Object::SetPayload(std::span<const std::uint8_t> data) {
    bytes.assign(data.begin(), data.end());
    length = static_cast<std::int64_t>(bytes.size());
}

void S_PDF_Object::SetText(std::string_view text) {
    bytes.assign(text.begin(), text.end());
    length = static_cast<std::int64_t>(bytes.size());
}

bool S_PDF_Object::IsName(std::string_view name) const {
    return type == PdfType::Name && Text() == name;
}

void S_PDF_Object::AppendChild(std::unique_ptr<S_PDF_Object> child) {
    std::unique_ptr<S_PDF_Object>* tail = &firstChild;
    while (*tail) {
        tail = &(*tail)->next;
    }
    *tail = std::move(child);
}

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
    for (const S_PDF_DictEntry* entry = source; entry != nullptr; entry = entry->next.get()) {
        *tail = std::make_unique<S_PDF_DictEntry>();
        (*tail)->key = entry->key ? entry->key->CloneValue() : nullptr;
        (*tail)->value = entry->value ? entry->value->CloneValue() : nullptr;
        tail = &(*tail)->next;
    }
    return head;
}

} // namespace Vantrel::QST

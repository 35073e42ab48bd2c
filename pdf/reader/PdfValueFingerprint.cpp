/*
 * Serializes a parsed PDF value into a byte string by walking its tree depth first. Node writes a
 * header with the payload, then the children and the dictionary entries, each behind a mark, and
 * closes with an end mark. All output passes a check against the byte limit first, and a failure
 * at any depth travels up through the returned bools, so a partial string is never handed out.
 */
#include "pdf/reader/PdfValueFingerprint.h"

#include <cstdint>

namespace Vantrel::QST {
namespace {

// Marks between the parts of a node; every node starts with a fixed-size header and its payload
// is length-prefixed, so no concatenation of parts can read as another.
constexpr char kChild = 'c';
constexpr char kEntry = 'k';
constexpr char kAbsent = 'n';
constexpr char kEnd = 'e';

class FingerprintWriter {
  public:
    FingerprintWriter(std::size_t maxBytes, int maxDepth)
        : maxBytes(maxBytes), maxDepth(maxDepth) {}

    [[nodiscard]] bool Node(const S_PDF_Object* node, int depth) {
        // Tested before the depth, so an absent node costs one byte and does not count as too
        // deep.
        if (node == nullptr) {
            return Mark(kAbsent);
        }
        // The root is at depth 0, so a maxDepth of 3 admits four levels. This test also bounds the
        // recursion.
        if (depth > maxDepth || !Header(*node)) {
            return false;
        }
        // Siblings are followed in a loop, so a long array does not use more stack; only nesting
        // does.
        for (const S_PDF_Object* child = node->firstChild.get(); child != nullptr;
             child = child->next.get()) {
            if (!Mark(kChild) || !Node(child, depth + 1)) {
                return false;
            }
        }
        for (const S_PDF_DictEntry* entry = node->entries.get(); entry != nullptr;
             entry = entry->next.get()) {
            if (!Mark(kEntry) || !Node(entry->key.get(), depth + 1) ||
                !Node(entry->value.get(), depth + 1)) {
                return false;
            }
        }
        // The end mark tells [[1] 2] from [[1 2]].
        return Mark(kEnd);
    }

    [[nodiscard]] std::string Take() { return std::move(text); }

  private:
    [[nodiscard]] bool Header(const S_PDF_Object& node) {
        const std::span<const std::uint8_t> payload = node.Payload();
        // The fixed fields take 25 bytes; they are checked together with the payload, so a header
        // is written whole or not at all.
        if (!Room(1 + 4 + 4 + 8 + 8 + payload.size())) {
            return false;
        }
        text.push_back(static_cast<char>(static_cast<std::uint8_t>(node.type)));
        Append(static_cast<std::uint32_t>(node.objectNumber), 4);
        Append(static_cast<std::uint32_t>(node.generation), 4);
        Append(static_cast<std::uint64_t>(node.length), 8);
        Append(payload.size(), 8);
        text.append(reinterpret_cast<const char*>(payload.data()), payload.size());
        return true;
    }

    [[nodiscard]] bool Mark(char mark) {
        if (!Room(1)) {
            return false;
        }
        text.push_back(mark);
        return true;
    }

    void Append(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            text.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
        }
    }

    [[nodiscard]] bool Room(std::size_t more) const {
        // The first test keeps the subtraction from wrapping. With a limit of 100, 25 more bytes
        // fit while at most 75 are written.
        return more <= maxBytes && text.size() <= maxBytes - more;
    }

    std::size_t maxBytes;
    int maxDepth;
    std::string text;
};

} // namespace

std::optional<std::string>
ValueFingerprint(const S_PDF_Object& value, std::size_t maxBytes, int maxDepth) {
    FingerprintWriter writer(maxBytes, maxDepth);
    if (!writer.Node(&value, 0)) {
        return std::nullopt;
    }
    return writer.Take();
}

} // namespace Vantrel::QST

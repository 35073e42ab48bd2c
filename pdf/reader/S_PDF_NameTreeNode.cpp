/*
 * Builds a name tree in memory and walks its key/value pairs. One builder serves a whole Build
 * call, so its set of visited references spans the entire tree. BuildNode recurses through Kids,
 * and a rejected kid costs only its own branch. ForEachPair then works on the finished nodes and
 * needs no resolver.
 */
#include "pdf/reader/S_PDF_NameTreeNode.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <string>
#include <unordered_set>

namespace Vantrel::QST {
namespace {

class NameTreeBuilder {
  public:
    NameTreeBuilder(C_PDF_ObjectResolver& resolver, const S_PDF_Limits& limits)
        : resolver(resolver), limits(limits) {}

    std::unique_ptr<S_PDF_NameTreeNode> BuildNode(const S_PDF_Object* value, int depth) {
        // Enter runs before Resolve, so a reference met earlier is refused without being resolved
        // again, which ends the recursion on a cycle.
        if (value == nullptr || !Enter(*value, depth)) {
            return nullptr;
        }
        auto dictionary = resolver.Resolve(value);
        if (!dictionary->Is(PdfType::Dictionary)) {
            return nullptr;
        }
        auto node = std::make_unique<S_PDF_NameTreeNode>();
        node->dictionary = std::move(dictionary);
        node->names = S_PDF_ResolvedValue::Of(node->dictionary->Lookup("Names"), resolver);
        node->kids = S_PDF_ResolvedValue::Of(node->dictionary->Lookup("Kids"), resolver);
        node->limits = node->dictionary->Lookup("Limits");
        if (!node->kids.Is(PdfType::Array)) {
            return node;
        }
        for (const S_PDF_Object* kid = node->kids.value->firstChild.get(); kid != nullptr;
             kid = kid->next.get()) {
            if (auto kidNode = BuildNode(kid, depth + 1)) {
                node->kidNodes.push_back(std::move(kidNode));
            }
        }
        return node;
    }

  private:
    bool Enter(const S_PDF_Object& value, int depth) {
        // The root has depth 0, so with a limit of 256 a node at depth 256 is still built and one
        // at 257 is refused.
        if (depth > limits.maxNesting) {
            resolver.Warnings().Add("name tree deeper than " + std::to_string(limits.maxNesting) +
                                    " levels; the deeper nodes are ignored");
            return false;
        }
        // Only a reference has an identity to remember. A direct dictionary lies inside its
        // parent, so the depth check alone bounds it.
        if (value.Is(PdfType::Reference) && !visited.insert(ReferenceKey(value)).second) {
            resolver.Warnings().Add("name tree node " + std::to_string(value.objectNumber) +
                                    " is reached twice; the repeat is ignored");
            return false;
        }
        return true;
    }

    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    std::unordered_set<std::uint64_t> visited;
};

} // namespace

std::unique_ptr<S_PDF_NameTreeNode> S_PDF_NameTreeNode::Build(const S_PDF_Object* root,
                                                              C_PDF_ObjectResolver& resolver,
                                                              const S_PDF_Limits& limits) {
    NameTreeBuilder builder(resolver, limits);
    return builder.BuildNode(root, 0);
}

bool S_PDF_NameTreeNode::ForEachPair(const PairVisitor& visit) const {
    if (names.Is(PdfType::Array)) {
        for (const S_PDF_Object* key = names.value->firstChild.get(); key != nullptr;) {
            // Elements are taken in twos even when the key is no string, which keeps the pairing
            // in step. An array of three, (A) 1 (B), gives the visits (A, 1) and (B, null), so a
            // visitor must accept a null value.
            const S_PDF_Object* value = key->next.get();
            if (key->Is(PdfType::String) && !visit(*key, value)) {
                return false;
            }
            key = value != nullptr ? value->next.get() : nullptr;
        }
    }
    for (const auto& kid : kidNodes) {
        if (!kid->ForEachPair(visit)) {
            return false;
        }
    }
    return true;
}

} // namespace Vantrel::QST

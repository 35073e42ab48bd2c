#pragma once

#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// One node of a name tree (Dests, EmbeddedFiles): its resolved dictionary, its Names array and
// its kid nodes in order. Names arrays are not copied; their pairs are read in place. Build
// stops at a depth of S_PDF_Limits::maxNesting and at a kid that leads back to a node already
// built (a cycle, or a node shared by two parents), with a warning on the resolver's list;
// the rest of the tree is kept. Owns its kids; one thread; throws only bad_alloc.
struct S_PDF_NameTreeNode {
    std::unique_ptr<S_PDF_Object> dictionary;
    S_PDF_ResolvedValue kids;
    S_PDF_ResolvedValue names;
    const S_PDF_Object* limits = nullptr; // borrowed from dictionary
    std::vector<std::unique_ptr<S_PDF_NameTreeNode>> kidNodes;

    // The tree below `root` (a reference or a direct dictionary); null when it is no dictionary.
    [[nodiscard]] static std::unique_ptr<S_PDF_NameTreeNode>
    Build(const S_PDF_Object* root, C_PDF_ObjectResolver& resolver, const S_PDF_Limits& limits);

    // Calls visit(key, value) for each key/value pair in tree order: a node's own Names pairs
    // first, then its kids depth-first. The value is borrowed and may be a reference; a key
    // that is no string is skipped. visit returns false to stop the walk.
    using PairVisitor = std::function<bool(const S_PDF_Object& key, const S_PDF_Object* value)>;
    bool ForEachPair(const PairVisitor& visit) const;
};

} // namespace Vantrel::QST

/*
 * Holds what a CMap says about itself, plus an owned link to the map it uses. Codespace ranges
 * draw on one entry budget through TakeEntry, and the writing mode is looked up along the links
 * when this map leaves it unset.
 */
#include "pdf/render/fonts/BasicCMap.h"

namespace Vantrel::QST::CMaps {

BasicCMap::~BasicCMap() = default;

bool BasicCMap::AddCodespace(const S_CodeRange& range) {
    if (!TakeEntry()) {
        return false;
    }
    codespace.push_back(range);
    return true;
}

void BasicCMap::SetSystemInfo(std::string_view registryText, std::string_view orderingText) {
    registry = registryText;
    ordering = orderingText;
}

void BasicCMap::SetWritingMode(int mode) {
    // Any mode but 1 is stored as 0, so -1 keeps meaning unset and an explicit 0 ends the search
    // in WritingMode.
    writingMode = mode == 1 ? 1 : 0;
}

int BasicCMap::WritingMode() const {
    int depth = 0;
    for (const BasicCMap* map = this; map != nullptr && depth <= kMaxChainDepth;
         map = map->used.get(), ++depth) {
        if (map->writingMode >= 0) {
            return map->writingMode;
        }
    }
    return 0;
}

bool BasicCMap::SetUseCMap(std::unique_ptr<BasicCMap> map) {
    // The 1 counts the new link: a map of depth 7 is accepted, one of depth 8 refused, leaving the
    // former link in place.
    if (map && map->ChainDepth() + 1 > kMaxChainDepth) {
        return false;
    }
    used = std::move(map);
    return true;
}

int BasicCMap::ChainDepth() const {
    int depth = 0;
    for (const BasicCMap* map = used.get(); map != nullptr; map = map->used.get()) {
        ++depth;
    }
    return depth;
}

std::size_t BasicCMap::CodespaceLength(std::span<const std::uint8_t> bytes) const {
    for (const S_CodeRange& range : codespace) {
        if (range.Matches(bytes, 0)) {
            return range.length;
        }
    }
    return 0;
}

bool BasicCMap::TakeEntry() {
    if (entryCount >= kMaxEntries) {
        return false;
    }
    ++entryCount;
    return true;
}

} // namespace Vantrel::QST::CMaps

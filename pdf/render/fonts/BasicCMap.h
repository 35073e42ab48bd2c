#pragma once

#include "pdf/render/fonts/ICMapSink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST::CMaps {

// What the two kinds of CMap share: codespace ranges, the CIDSystemInfo and the map it uses
// (usecmap), whose entries every lookup consults after its own. Entries are bounded
// (kMaxEntries over all sections) and so is the usecmap chain (kMaxChainDepth): a hostile map
// stops growing there and keeps what it has. Owned by its font record or by the map that uses
// it; one thread; throws only bad_alloc.
class BasicCMap : public ICMapSink {
  public:
    // Four times the entries of a full two-byte code space.
    static constexpr std::size_t kMaxEntries = std::size_t{1} << 18;
    static constexpr int kMaxChainDepth = 8;

    ~BasicCMap() override;
    BasicCMap(const BasicCMap&) = delete;
    BasicCMap& operator=(const BasicCMap&) = delete;

    [[nodiscard]] bool AddCodespace(const S_CodeRange& range) override;
    void SetSystemInfo(std::string_view registryText, std::string_view orderingText) override;
    void SetWritingMode(int mode) override;

    // Stores the map this one uses; a chain deeper than kMaxChainDepth is refused (false).
    [[nodiscard]] bool SetUseCMap(std::unique_ptr<BasicCMap> map);

    [[nodiscard]] const std::string& Registry() const { return registry; }
    [[nodiscard]] const std::string& Ordering() const { return ordering; }
    [[nodiscard]] int ChainDepth() const;
    // 1 for vertical writing: this map's WMode, else that of the map it uses; 0 when none says.
    [[nodiscard]] int WritingMode() const;

  protected:
    BasicCMap() = default;

    // The length of the codespace range that the code falls in, 0 when none.
    [[nodiscard]] std::size_t CodespaceLength(std::span<const std::uint8_t> bytes) const;
    // Counts one entry against kMaxEntries; false when the map is full.
    [[nodiscard]] bool TakeEntry();
    [[nodiscard]] const BasicCMap* Used() const { return used.get(); }

    // Walks the usecmap chain from `first` while each map is a `Map`: the first answer of
    // `here(map)` that is not empty (0, false), else an empty answer. A map of another kind
    // ends the walk: its entries mean something else.
    template <typename Map, typename Here>
    [[nodiscard]] static auto FirstInChain(const Map& first, Here here) {
        using Answer = decltype(here(first));
        for (const BasicCMap* map = &first; map != nullptr; map = map->used.get()) {
            const auto* typed = dynamic_cast<const Map*>(map);
            if (typed == nullptr) {
                break;
            }
            if (Answer answer = here(*typed)) {
                return answer;
            }
        }
        return Answer{};
    }

  private:
    std::vector<S_CodeRange> codespace;
    std::unique_ptr<BasicCMap> used;
    std::string registry;
    std::string ordering;
    std::size_t entryCount = 0;
    int writingMode = -1; // -1 while the map's text has not said
};

// Key of a single code in a hash map: its length and its big-endian value.
[[nodiscard]] inline std::uint64_t CodeKey(std::span<const std::uint8_t> bytes,
                                           std::size_t length) {
    return (static_cast<std::uint64_t>(length) << 32) | CodeValue(bytes, length);
}

} // namespace Vantrel::QST::CMaps

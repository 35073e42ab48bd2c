#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

// A list of rectangles that do not touch one another, grown one rectangle at a time (the page
// objects keep the areas drawn so far this way). Page units, left <= right and top <= bottom.
// The list's holder owns it; one thread.
namespace Vantrel::Common {

struct SRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const SRect&) const = default;
};

struct SRectListNode {
    SRect rect;
    // The caller's tag.
    std::uint32_t value = 0;
};

// The rectangles of the list, newest first. Each small rectangle is filed in the cells of a
// grid it covers, so a new rectangle meets only the few rectangles filed near it and a page of
// a million fills is merged in time that grows as n log n at most; the few large rectangles
// (they cannot touch, so a page holds few of them) are kept apart and met one by one.
class TRectList {
    struct Slot {
        SRectListNode node;
        bool live = true;
        bool large = false;
        std::uint64_t seen = 0; // the merge that last met it
    };

  public:
    // Grid cells are kCellSize units square; a rectangle over more than kMaxCells cells is
    // kept in the large ones.
    static constexpr std::int32_t kCellSize = 16;
    static constexpr std::int64_t kMaxCells = 64;

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SRectListNode;
        using difference_type = std::ptrdiff_t;
        using pointer = const SRectListNode*;
        using reference = const SRectListNode&;

        const_iterator() = default;
        reference operator*() const { return (*list)[index - 1].node; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            --index;
            SkipDead();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index == b.index;
        }

      private:
        friend class TRectList;
        const_iterator(const std::vector<Slot>* slots, std::size_t at) : list(slots), index(at) {
            SkipDead();
        }
        void SkipDead() {
            while (index > 0 && !(*list)[index - 1].live) {
                --index;
            }
        }
        const std::vector<Slot>* list = nullptr;
        std::size_t index = 0; // one past the slot it stands on; 0 is the end
    };

    [[nodiscard]] const_iterator begin() const { return {&slots, slots.size()}; }
    [[nodiscard]] const_iterator end() const { return {&slots, 0}; }
    [[nodiscard]] bool empty() const { return liveCount == 0; }
    [[nodiscard]] std::size_t size() const { return liveCount; }
    void clear();

    // Merges the rectangle into every rectangle it touches, directly or through others, so that
    // they become one holding the bounding rectangle, which keeps the value of one of the
    // rectangles that were there. When nothing touches, the rectangle goes in at the head with
    // the value.
    void Merge(const SRect& rect, std::uint32_t value);

  private:
    void File(std::uint32_t id, const SRect& area);
    // Adds to `found` every live rectangle but `skip` that touches `test`, filed in the cells
    // of `area` or among the large ones.
    void Collect(const SRect& area,
                 const SRect& test,
                 std::uint32_t skip,
                 std::vector<std::uint32_t>& found);

    std::vector<Slot> slots;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    std::vector<std::uint32_t> large;
    std::size_t liveCount = 0;
    std::uint64_t merges = 0;
};

// Whether the two closed rectangles share at least one point (touching edges count).
[[nodiscard]] bool RectsTouch(const SRect& a, const SRect& b) noexcept;

// The list's Merge.
void MergeRectIntoList(const SRect& rect, TRectList& list, std::uint32_t value);

} // namespace Vantrel::Common

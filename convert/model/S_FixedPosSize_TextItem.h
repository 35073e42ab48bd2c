#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

struct S_PDF_XObject;

// A hyperlink span of a text item: first and last linked character, both counted from 1, and the
// link target.
struct S_TextItemLink {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::u16string text;
};

// A run of smaller characters inside an item: kind 1 raised (superscript), -1 lowered.
struct S_TextItemStyleRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t kind = 0;
};

// One run of text of a page, or one picture, in page units (y down). The item owns its arrays and
// strings; next, prev, lookBack and overlaid are links inside the page content that owns every
// item (S_FixedPosSize_PageContent), never owners. The three per-character arrays always hold
// `capacity` entries, of which the first `length` are used; text is kept zero-terminated.
// One thread. Construction takes the next serial of the process-wide counter
// (ConversionSwitches.h).
class S_FixedPosSize_TextItem {
  public:
    static constexpr std::int32_t kCapacityStep = 50;
    static constexpr std::int32_t kMaxStyleRuns = 20;
    static constexpr std::int32_t kMaxLinks = 2;

    S_FixedPosSize_TextItem(float left, float baseline, float right, float top, std::uint8_t kind);

    // Starts the item over for a first glyph: fresh arrays of 50 entries, analysis fields unset.
    // `right` is taken only for rotated text (angle != 0); upright items keep theirs.
    void Reset(std::uint8_t kind,
               std::int32_t angle,
               float left,
               float baseline,
               float right,
               float top,
               std::int32_t zStamp,
               std::int32_t pictureIndex);

    // Deep copy of the source into this item: arrays of the source's capacity, strings, style
    // runs and every field including `serial`; this item keeps its own next, prev, lookBack,
    // overlaid, overlays, inSelection and highlighted.
    void CopyFrom(const S_FixedPosSize_TextItem& source);

    // A deep copy that also carries the source's next, prev, lookBack, overlays and overlaid (so
    // a split or duplicate can be linked in the source's place); inSelection and highlighted are 0.
    // Takes no new serial. The caller hands it to a page content (AdoptItem).
    [[nodiscard]] std::unique_ptr<S_FixedPosSize_TextItem> Clone() const;

    // Grows the three arrays by 50 entries, keeping the used part; length and text stay.
    void Grow();

    // Whether one more character and the terminating zero fit without growing.
    [[nodiscard]] bool HasRoom() const { return length + 1 < capacity; }

    // The used characters (without the terminating zero).
    [[nodiscard]] std::u16string_view Text() const {
        return {text.data(), static_cast<std::size_t>(length)};
    }

    // Appends a character at index `length` with its font id and x and keeps text terminated;
    // grows first when full. Returns the index written.
    std::int32_t AppendCharacter(char16_t code, std::int32_t fontId, float x);

    S_FixedPosSize_TextItem* next = nullptr;
    S_FixedPosSize_TextItem* prev = nullptr;
    S_FixedPosSize_TextItem* lookBack = nullptr;
    S_FixedPosSize_TextItem* overlaid = nullptr;
    // Beside the links: the glyph sink's walks over earlier items read the band first, and
    // most items they meet fail on it, so a visit then touches one line of the cache.
    float baseline = 0;
    float top = 0;
    std::uint8_t empty = 1;
    std::uint8_t closed = 0;
    std::uint8_t selected = 0;
    std::int32_t selFirstChar = -1;
    std::int32_t selLastChar = -1;
    std::uint8_t isLeader = 0;
    std::uint8_t isDate = 0;
    std::vector<char16_t> text;
    std::int32_t length = 0;
    std::int32_t capacity = 0;
    std::vector<std::int32_t> fontIds;
    std::int32_t commonFontId = 0;
    double meanFontSize = 0;
    double reserved = 0;
    double sizeScale = 0;
    std::vector<float> xPositions;
    float left = 0;
    float right = 0;
    float inkEnd = 0;
    float advanceEnd = 0;
    std::int32_t zStamp = 0;
    std::int32_t angle = 0;
    float meanGlyphWidth = 0;
    float lastGlyphHeight = 0;
    std::uint8_t textLine = 0;
    std::uint8_t runningText = 0;
    std::int32_t section = 0;
    std::int32_t flowMark = 0;
    std::int32_t lineGroup = -1;
    std::int32_t row = -1;
    std::int32_t rowKey = -1;
    std::int32_t column = -1;
    std::int32_t flowColumn = 1;
    std::uint8_t layoutFlag1 = 0;
    std::uint8_t isNumber = 0;
    std::uint8_t layoutFlag2 = 0;
    float leaderEnd = -1.0F;
    std::uint8_t layoutFlag3 = 0;
    std::uint8_t overlays = 0;
    std::int32_t headerFooter = 0;
    std::int32_t linkCount = 0;
    std::int32_t openLink = -1;
    std::array<S_TextItemLink, kMaxLinks> links;
    std::int32_t styleRunCount = 0;
    std::array<S_TextItemStyleRun, kMaxStyleRuns> styleRuns{};
    std::int32_t alignKind = 0;
    std::int32_t paraAlign = 0;
    std::uint8_t kind = 0;
    std::uint8_t inSelection = 0;
    std::uint8_t highlighted = 0;
    std::int32_t serial = 0;
    std::uint8_t isGraphic = 0;
    S_PDF_XObject* image = nullptr; // borrowed; set only when no object number is known
    std::int32_t imageObject = -1;
    std::int32_t imageGeneration = -1;
    std::optional<std::u16string> imageName;
    std::uint32_t colour = 0xFF000000U;
    std::int32_t pictureWord = 0;
    std::array<float, 4> crop{}; // x, y, width, height as fractions of the image, y from the top
    std::int32_t pictureIndex = -1;
    std::uint8_t pictureFlag = 0;
    // A separate "$" stood before this amount and was hidden (spreadsheet conversion).
    std::uint8_t dollarPrefix = 0;
    // The page model read this item's line right to left (PutLinesInLogicalOrder): readers of
    // running text take the line's pieces from right to left.
    std::uint8_t rightToLeftLine = 0;

  private:
    // Only Clone can name this, so a copy never happens by accident.
    struct CloneKey {
        explicit CloneKey() = default;
    };

  public:
    S_FixedPosSize_TextItem(CloneKey, const S_FixedPosSize_TextItem& source);

  private:
    // Member-wise and deep: every member is a value or a std container.
    S_FixedPosSize_TextItem(const S_FixedPosSize_TextItem&) = default;
    S_FixedPosSize_TextItem& operator=(const S_FixedPosSize_TextItem&) = default;
    void AllocateArrays(std::int32_t entries);
};

} // namespace Vantrel::QST

/*
 * Reads CMap text token by token and reports its contents to an ICMapSink, which stores them.
 * Reader::Run feeds each token with the one before it to Handle, which picks out the system info,
 * the writing mode, usecmap and the sections of the table below, and passes over the rest. Broken
 * or truncated text is not a failure: what was read up to there stands. Only a usecmap that the
 * sink cannot resolve makes ReadCMap return false. DestinationText is a separate helper that turns
 * destination bytes into UTF-16.
 */
#include "pdf/render/fonts/CMapReader.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"

#include <array>
#include <memory>
#include <string_view>

namespace Vantrel::QST::CMaps {
namespace {

// Destination strings of a bfrange are at most 512 bytes (256 UTF-16 units): the longest
// ligature or decomposition any real map carries is a few units.
constexpr std::size_t kMaxDestinationBytes = 512;
// Destinations of one bfrange array: a range covers at most 256 codes of its last byte.
constexpr std::size_t kMaxArrayDestinations = 256;

enum class Section { Codespace, BfChar, BfRange, CidChar, CidRange, NotdefRange };

struct S_SectionKind {
    std::string_view begin;
    std::string_view end;
    Section section;
    int tokens; // tokens per entry
};

// Char sections hold a code and its target, range sections a low code, a high code and a target,
// and codespace ranges just low and high. No count may exceed 3, the size of the array ReadSection
// fills.
constexpr std::array kSections{
    S_SectionKind{"begincodespacerange", "endcodespacerange", Section::Codespace, 2},
    S_SectionKind{"beginbfchar", "endbfchar", Section::BfChar, 2},
    S_SectionKind{"beginbfrange", "endbfrange", Section::BfRange, 3},
    S_SectionKind{"begincidchar", "endcidchar", Section::CidChar, 2},
    S_SectionKind{"begincidrange", "endcidrange", Section::CidRange, 3},
    S_SectionKind{"beginnotdefrange", "endnotdefrange", Section::NotdefRange, 3},
};

// A longer string is cut to the limit, not refused.
std::vector<std::uint8_t> BoundedBytes(const S_PDF_Object& node) {
    const auto payload = node.Payload();
    const std::size_t size =
        payload.size() < kMaxDestinationBytes ? payload.size() : kMaxDestinationBytes;
    return {payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(size)};
}

// A CID must be a number from 0 to 65535; 70000, a negative number or another kind of object gives
// nullopt.
std::optional<std::uint32_t> Cid(const S_PDF_Object& node) {
    if (!node.Is(PdfType::Number)) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> value = node.GetInteger();
    if (!value || *value < 0 || *value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

class Reader {
  public:
    Reader(std::span<const std::uint8_t> text, const S_PDF_Limits& limits, ICMapSink& sink)
        : source(text), lexer(source, limits), sink(sink) {}

    // Returns true at endcmap and also when the input runs out without one. The previous token is
    // kept because usecmap comes after its operand, as in "/Test-H usecmap".
    bool Run() {
        auto previous = std::make_unique<S_PDF_Object>();
        auto token = std::make_unique<S_PDF_Object>();
        while (Next(*token)) {
            if (token->Is(PdfType::Keyword) && token->Text() == "endcmap") {
                return true;
            }
            if (!Handle(*previous, *token)) {
                return result;
            }
            // Swapping the pointers keeps this token as the previous one without copying it; the
            // older object is overwritten by the next read.
            std::swap(previous, token);
        }
        return result;
    }

  private:
    bool Next(S_PDF_Object& node) {
        try {
            return lexer.ReadObject(node, false);
        } catch (const C_PDF_Exception&) {
            // A syntax error counts as the end of the input, so the entries read before it are
            // kept.
            return false;
        }
    }

    // False ends the reading (result tells whether that is a failure).
    bool Handle(const S_PDF_Object& previous, const S_PDF_Object& token) {
        if (token.Is(PdfType::Name) && token.Text() == "CIDSystemInfo") {
            ReadSystemInfo();
            return true;
        }
        if (token.Is(PdfType::Name) && token.Text() == "WMode") {
            ReadWritingMode();
            return true;
        }
        if (!token.Is(PdfType::Keyword)) {
            return true;
        }
        if (token.Text() == "usecmap" && previous.Is(PdfType::Name)) {
            // The one place where result can become false, so this alone turns an early end into a
            // failure.
            result = sink.UseCMap(previous.Text());
            return result;
        }
        // The count in front of a section, the 1 in "1 begincidrange", is passed over as an
        // ordinary token; the end keyword decides where the section stops.
        for (const S_SectionKind& kind : kSections) {
            if (token.Text() == kind.begin) {
                return ReadSection(kind);
            }
        }
        return true;
    }

    void ReadSystemInfo() {
        S_PDF_Object value;
        // The value is consumed either way; anything but an inline dictionary is ignored.
        if (!Next(value) || !value.Is(PdfType::Dictionary)) {
            return;
        }
        const S_PDF_Object* registry = value.Lookup("Registry");
        const S_PDF_Object* ordering = value.Lookup("Ordering");
        // Both strings are needed; with one of them absent the sink is told nothing.
        if (registry && ordering && registry->Is(PdfType::String) &&
            ordering->Is(PdfType::String)) {
            sink.SetSystemInfo(registry->Text(), ordering->Text());
        }
    }

    // "/WMode 1 def": the number after the name; anything else leaves the mode unsaid.
    void ReadWritingMode() {
        S_PDF_Object value;
        if (!Next(value) || !value.Is(PdfType::Number)) {
            return;
        }
        // Only 1 means vertical; any other number, such as 2, is reported as 0.
        sink.SetWritingMode(value.GetInteger().value_or(0) == 1 ? 1 : 0);
    }

    // Reads entries until the section's end keyword; false when the input or the sink ends.
    bool ReadSection(const S_SectionKind& kind) {
        std::array<S_PDF_Object, 3> parts;
        for (;;) {
            for (int i = 0; i < kind.tokens; ++i) {
                if (!Next(parts[static_cast<std::size_t>(i)])) {
                    // The input ended inside the section. Run then returns result, still true, and
                    // the complete entries stay with the sink.
                    return false;
                }
                if (parts[static_cast<std::size_t>(i)].Is(PdfType::Keyword)) {
                    // The end keyword, or a section cut short: go on with ordinary tokens.
                    return true;
                }
            }
            // Handle passes over strings and numbers, so the remaining entries go by unused until
            // the next keyword it knows.
            if (!AddEntry(kind.section, parts)) {
                return true;
            }
            // The sink took no more. Reading ends here, but result stays true, so the map keeps
            // what it accepted.
            if (full) {
                return false;
            }
        }
    }

    // False when the entry is malformed; the rest of the section is then skipped.
    bool AddEntry(Section section, const std::array<S_PDF_Object, 3>& parts) {
        if (!parts[0].Is(PdfType::String)) {
            return false;
        }
        // A char entry is treated as a range of one code: "<41> 500" has 41 as both low and high,
        // and its target is the second token, not the third.
        const bool single = section == Section::BfChar || section == Section::CidChar;
        const S_PDF_Object& high = single ? parts[0] : parts[1];
        if (!high.Is(PdfType::String)) {
            return false;
        }
        const std::optional<S_CodeRange> range =
            S_CodeRange::Make(parts[0].Payload(), high.Payload());
        if (!range) {
            return false;
        }
        // Codespace entries have no target; parts[2] is not filled for them and goes unused.
        const S_PDF_Object& target = single ? parts[1] : parts[2];
        switch (section) {
        case Section::Codespace:
            full = !sink.AddCodespace(*range);
            return true;
        case Section::BfChar:
        case Section::BfRange:
            return AddBf(*range, target);
        case Section::CidChar:
        case Section::CidRange:
        case Section::NotdefRange: {
            const std::optional<std::uint32_t> cid = Cid(target);
            // An entry whose target is no valid CID is left out, and the section goes on with the
            // next one.
            if (cid) {
                full = !sink.AddCidRange(*range, *cid, section == Section::NotdefRange);
            }
            return true;
        }
        }
        return true;
    }

    // Passes on the destinations of a bfchar or bfrange entry. isArray lets the sink tell a
    // one-element array from a plain string, which for a range stands for its first code.
    bool AddBf(const S_CodeRange& range, const S_PDF_Object& target) {
        std::vector<std::vector<std::uint8_t>> destinations;
        const bool isArray = target.Is(PdfType::Array);
        if (isArray) {
            for (const S_PDF_Object* element = target.firstChild.get();
                 element != nullptr && destinations.size() < kMaxArrayDestinations;
                 element = element->next.get()) {
                // An element that is no string still takes its place as an empty destination. In
                // <41> <43> [<0061> 5 <0063>] the last string thus stays third, for code 43.
                destinations.push_back(element->Is(PdfType::String) ? BoundedBytes(*element)
                                                                    : std::vector<std::uint8_t>{});
            }
        } else if (target.Is(PdfType::String)) {
            destinations.push_back(BoundedBytes(target));
        } else {
            return true; // a destination of another kind maps nothing; the section goes on
        }
        full = !sink.AddBfRange(range, destinations, isArray);
        return true;
    }

    // Must be declared before the lexer, which is constructed from it.
    C_PDF_Mem_Buffer source;
    C_PDF_Lexer lexer;
    ICMapSink& sink;
    bool result = true;
    // Set when the sink refuses an entry; unlike result, it marks no failure.
    bool full = false;
};

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool ReadCMap(std::span<const std::uint8_t> text, const S_PDF_Limits& limits, ICMapSink& sink) {
    Reader reader(text, limits, sink);
    return reader.Run();
}

// Destination bytes are UTF-16 with the high byte first: 00 66 00 69 gives "fi".
std::u16string DestinationText(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // A single byte left at the end becomes a unit by itself, so the one-byte destination 41
        // gives "A" and nothing is read past the end.
        const bool lastOdd = i + 1 == bytes.size();
        units.push_back(lastOdd ? static_cast<char16_t>(bytes[i])
                                : static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    std::u16string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A complete pair is copied whole, and the extra step of i keeps its low half from being
        // looked at again.
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            text.push_back(units[i]);
            text.push_back(units[++i]);
            continue;
        }
        // A surrogate without its partner is dropped, so the result is well-formed UTF-16.
        if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            continue;
        }
        text.push_back(units[i]);
    }
    return text;
}

} // namespace Vantrel::QST::CMaps

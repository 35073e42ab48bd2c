#include "pdf/render/C_PDF_ContentParser.h"

#include "convert/model/ConversionSwitches.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/S_PDF_XObject.h"

#include <algorithm>
#include <utility>

namespace Vantrel::QST {

namespace {

// The white space that may close inline-image data; past the end counts as white space.
bool IsImageWhite(std::span<const std::uint8_t> bytes, std::size_t index) {
    if (index >= bytes.size()) {
        return true;
    }
    const std::uint8_t c = bytes[index];
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsEI(std::span<const std::uint8_t> bytes, std::size_t index) {
    return index + 1 < bytes.size() && bytes[index] == 'E' && bytes[index + 1] == 'I';
}

bool ClosesAfter(std::span<const std::uint8_t> bytes, std::size_t index) {
    if (index >= bytes.size()) {
        return true;
    }
    const std::uint8_t c = bytes[index];
    return c == 'Q' || c == 0 || IsImageWhite(bytes, index);
}

// A token "is a number" for SCN and scn when its text starts with a digit (so "-1" and ".5"
// are taken as pattern names; the converted results depend on that reading).
bool StartsWithDigit(const S_PDF_Object& operand) {
    const std::string_view text = operand.Text();
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// Operators a content stream of this size is expected to hold, so the list is not moved to a
// larger block again and again while it grows. Text and path content runs from about 6 bytes
// per operator ("0 0 m") to 40 (a positioned line of text); one per 16 bytes leaves at most
// two regrowths, and the cap keeps a huge stream from reserving more than a few MiB before
// anything is read from it.
std::size_t ExpectedOperators(std::size_t contentBytes) {
    constexpr std::size_t kBytesPerOperator = 16;
    constexpr std::size_t kMaxReserved = 16384;
    return std::min(contentBytes / kBytesPerOperator, kMaxReserved);
}

// A batch is reserved whole when the first window of content can fill it (no regrowth moves
// a batch's operators), and for what the window can hold otherwise (at least one operator per
// 8 bytes: a short page reserves little).
std::size_t BatchReserve(std::size_t windowBytes, std::size_t batchSize) {
    constexpr std::size_t kBytesPerOperator = 8;
    return std::min(batchSize, windowBytes / kBytesPerOperator + 1);
}

std::int32_t IntegerOf(const S_PDF_Object& value) {
    const double number = value.GetNumber();
    if (!(number > -2147483648.0 && number < 2147483647.0)) {
        return -1;
    }
    return static_cast<std::int32_t>(number);
}

} // namespace

S_InlineImageEnd FindInlineImageEnd(std::span<const std::uint8_t> content, std::size_t start) {
    if (start >= content.size()) {
        return {content.size(), content.size() == 0 ? 0 : content.size() - 1};
    }
    if (IsEI(content, start) && IsImageWhite(content, start + 2)) {
        return {start, start + 1};
    }
    for (std::size_t p = start + 1; p < content.size(); ++p) {
        if (p == start + 1 && IsEI(content, p) && IsImageWhite(content, p + 2)) {
            return {p, p + 1};
        }
        if (!IsEI(content, p + 1) || !IsImageWhite(content, p + 3)) {
            continue;
        }
        const std::uint8_t before = content[p];
        if (before == 0 || IsImageWhite(content, p) || ClosesAfter(content, p + 4)) {
            return {p + 1, p + 2};
        }
    }
    return {content.size(), content.size() - 1};
}

C_PDF_ContentParser::C_PDF_ContentParser(const S_PDF_Limits& limits,
                                         C_PDF_ObjectResolver* resolver,
                                         C_PDF_Global_Resources* caches,
                                         C_PDF_Resources* resources,
                                         std::string place)
    : limits(limits), resolver(resolver), caches(caches), resources(resources),
      place(std::move(place)) {}

std::vector<S_PDF_Operator> C_PDF_ContentParser::Parse(std::span<const std::uint8_t> bytes) {
    pieces = nullptr;
    piecesEnded = true;
    return Run(bytes);
}

std::vector<S_PDF_Operator> C_PDF_ContentParser::Parse(const PieceSource& source) {
    pieces = &source;
    piecesEnded = false;
    window.clear();
    while (!piecesEnded && window.size() < 2 * kReadAheadBytes) {
        piecesEnded = !source(window);
    }
    std::vector<S_PDF_Operator> parsed = Run(window);
    pieces = nullptr;
    std::vector<std::uint8_t>().swap(window);
    return parsed;
}

void C_PDF_ContentParser::Parse(const PieceSource& source,
                                std::size_t size,
                                const BatchSink& sink) {
    batchSink = &sink;
    batchSize = std::max<std::size_t>(size, 1);
    struct Ending {
        C_PDF_ContentParser& parser;
        ~Ending() { parser.batchSink = nullptr; }
    } ending{*this};
    (void)Parse(source);
}

bool C_PDF_ContentParser::HandOn(bool last) {
    if (batchSink == nullptr || operators.empty() || (!last && operators.size() < batchSize)) {
        return true;
    }
    const bool goOn = (*batchSink)(operators);
    operators.clear();
    return goOn;
}

void C_PDF_ContentParser::Bind(std::span<const std::uint8_t> bytes, std::int64_t position) {
    content = bytes;
    ownLexer.reset();
    source.emplace(bytes);
    ownLexer.emplace(*source, limits);
    ownLexer->SetPosition(position);
    lexer = &*ownLexer;
}

void C_PDF_ContentParser::Refill() {
    if (pieces == nullptr || piecesEnded) {
        return;
    }
    const auto next = static_cast<std::size_t>(std::max<std::int64_t>(lexer->Position() + 1, 0));
    if (next > window.size() || window.size() - next >= kReadAheadBytes) {
        return;
    }
    window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(next));
    while (!piecesEnded && window.size() < 2 * kReadAheadBytes) {
        piecesEnded = !(*pieces)(window);
    }
    Bind(window, -1);
}

bool C_PDF_ContentParser::ReadOn(std::int64_t before) {
    if (pieces == nullptr || piecesEnded) {
        return false;
    }
    // What was read through (blanks to the window's end) goes; a token cut at the end stays.
    auto keep = static_cast<std::size_t>(std::max<std::int64_t>(before + 1, 0));
    while (keep < window.size() && IsImageWhite(window, keep)) {
        ++keep;
    }
    window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(keep));
    const std::size_t held = window.size();
    while (!piecesEnded && window.size() < held + kReadAheadBytes) {
        piecesEnded = !(*pieces)(window);
    }
    Bind(window, -1);
    return window.size() > held;
}

bool C_PDF_ContentParser::ReadFurther() {
    if (pieces == nullptr || piecesEnded) {
        return false;
    }
    const std::size_t held = window.size();
    while (!piecesEnded && window.size() < held + kReadAheadBytes) {
        piecesEnded = !(*pieces)(window);
    }
    Bind(window, lexer->Position());
    return window.size() > held;
}

std::vector<S_PDF_Operator> C_PDF_ContentParser::Run(std::span<const std::uint8_t> bytes) {
    operators.clear();
    operators.reserve(batchSink != nullptr ? BatchReserve(bytes.size(), batchSize)
                                           : ExpectedOperators(bytes.size()));
    operandCount = 0;
    saveDepth = 0;
    droppedSaves = 0;
    Bind(bytes, -1);
    bool stopped = false;
    while (true) {
        Refill();
        if (token == nullptr) {
            token = std::make_unique<S_PDF_Object>();
        }
        const std::int64_t before = lexer->Position();
        bool read = false;
        try {
            read = lexer->ReadObject(*token, false);
        } catch (const C_PDF_Exception&) {
            // An object nested too deep or a token past the size bound: drop it and go on
            // after it, so one bad token does not cost the rest of the page. The position
            // always moves on, so the loop ends.
            if (lexer->Position() <= before) {
                lexer->SetPosition(before + 1);
            }
            continue;
        }
        if (!read) {
            if (ReadOn(before)) {
                continue;
            }
            break;
        }
        const S_PDF_OpcodeEntry* entry =
            token->Is(PdfType::Keyword) ? FindOpcode(token->Text()) : nullptr;
        if (entry == nullptr) {
            Push();
            continue;
        }
        Dispatch(*entry);
        operandCount = 0;
        if (!HandOn(false)) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        (void)HandOn(true);
    }
    lexer = nullptr;
    ownLexer.reset();
    source.reset();
    operandCount = 0;
    return std::move(operators);
}

// The token becomes the next operand; the node it replaces in the slot (one read earlier, or
// none yet) is what the lexer reads into next, so a page's tokens reuse a few dozen nodes and
// their byte buffers instead of allocating two blocks per token.
void C_PDF_ContentParser::Push() {
    if (operandCount >= kMaxOperands) {
        operandCount = 0;
    }
    if (operandCount == operands.size()) {
        operands.push_back(nullptr);
    }
    std::swap(operands[operandCount], token);
    ++operandCount;
}

bool C_PDF_ContentParser::KeepsSaveOrRestore(std::int32_t opcode) {
    if (opcode == Opcode::kSaveState) {
        if (saveDepth < kMaxSaveDepth && droppedSaves == 0) {
            ++saveDepth;
            return true;
        }
        if (droppedSaves++ == 0 && resolver != nullptr) {
            resolver->Warnings().Add("graphics states nested deeper than " +
                                     std::to_string(kMaxSaveDepth) + " in " + place +
                                     " are not saved");
        }
        return false;
    }
    if (droppedSaves > 0) {
        --droppedSaves;
        return false;
    }
    saveDepth -= saveDepth > 0 ? 1 : 0;
    return true;
}

void C_PDF_ContentParser::Dispatch(const S_PDF_OpcodeEntry& entry) {
    if (entry.rule == OperandRule::NoNode) {
        return;
    }
    if ((entry.opcode == Opcode::kSaveState || entry.opcode == Opcode::kRestoreState) &&
        !KeepsSaveOrRestore(entry.opcode)) {
        return;
    }
    S_PDF_Operator& node = operators.emplace_back(entry.opcode);
    if (entry.rule == OperandRule::InlineImage) {
        node.inlineImage = ReadInlineImage();
    } else {
        TakeOperands(entry, node);
    }
}

void C_PDF_ContentParser::TakeOperands(const S_PDF_OpcodeEntry& entry, S_PDF_Operator& node) {
    const std::size_t count = operandCount;
    const auto numbers = [&](std::size_t n) {
        for (std::size_t i = 0; i < std::min(n, count); ++i) {
            node.SetNumber(i, operands[i]->GetNumber());
        }
    };
    const auto text = [&](std::size_t from, std::size_t to, bool isString) {
        if (from < count) {
            node.strings.Set(to, operands[from]->Text());
            node.stringFlags[to] = isString ? 1 : 0;
        }
    };
    switch (entry.rule) {
    case OperandRule::Numbers:
        numbers(entry.operands);
        break;
    case OperandRule::Name0:
        text(0, 0, false);
        break;
    case OperandRule::FontSelect:
        text(0, 0, false);
        if (count > 1) {
            node.SetNumber(1, operands[1]->GetNumber());
        }
        break;
    case OperandRule::Text0:
        text(0, 0, true);
        break;
    case OperandRule::QuoteText:
        numbers(2);
        text(2, 2, true);
        break;
    // The operand nodes are the parser's own and no longer needed: the node takes them over
    // (the emptied slot gets a new node when it is next filled).
    case OperandRule::ArrayObject:
        if (count > 0) {
            node.object = std::move(operands[0]);
        }
        break;
    case OperandRule::DashPattern:
        if (count > 0 && operands[0]->Is(PdfType::Array)) {
            node.object = std::move(operands[0]);
        }
        if (count > 1) {
            node.SetNumber(1, operands[1]->GetNumber());
        }
        break;
    case OperandRule::MarkedContent:
        text(0, 0, false);
        if (count > 1) {
            node.object = std::move(operands[1]);
        }
        break;
    case OperandRule::SetColor:
    case OperandRule::SetColorFill:
        if (count == 1 || count == 3 || count == 4) {
            numbers(count);
        } else if (entry.rule == OperandRule::SetColorFill && count > 4) {
            numbers(4);
        }
        break;
    case OperandRule::SetColorN:
        TakeColorN(node);
        break;
    case OperandRule::Shading:
        if (g_bShadingsAndPatterns != 0) {
            text(0, 0, false);
        }
        break;
    default:
        break;
    }
}

void C_PDF_ContentParser::TakeColorN(S_PDF_Operator& node) const {
    const std::size_t count = operandCount;
    const auto number = [&](std::size_t i) { node.SetNumber(i, operands[i]->GetNumber()); };
    const auto name = [&](std::size_t i) { node.strings.Set(i, operands[i]->Text()); };
    switch (count) {
    case 1:
        number(0);
        if (node.opcode == Opcode::kSetFillColourN && !StartsWithDigit(*operands[0]) &&
            g_bShadingsAndPatterns != 0) {
            name(0);
        }
        break;
    case 2:
        number(0);
        if (!StartsWithDigit(*operands[1])) {
            name(1);
        }
        break;
    case 3:
        number(0), number(1), number(2);
        break;
    case 4:
        number(0), number(1), number(2);
        if (StartsWithDigit(*operands[3])) {
            number(3);
        } else {
            name(3);
        }
        break;
    case 5:
        number(0), number(1), number(2), number(3);
        name(4);
        break;
    default:
        break;
    }
}

std::unique_ptr<S_PDF_XObject> C_PDF_ContentParser::ReadInlineImage() {
    auto image = std::make_unique<S_PDF_XObject>();
    image->kind = S_PDF_XObject::Kind::Image;
    S_PDF_Object token;
    S_PDF_Object value;
    while (true) {
        bool read = false;
        try {
            read = lexer->ReadObject(token, false);
        } catch (const C_PDF_Exception&) {
            read = false;
        }
        if (!read) {
            // The dictionary never reached "ID": the image ends with the content.
            return image;
        }
        if (token.Is(PdfType::Keyword) && token.Text() == "ID") {
            break;
        }
        const std::string key(token.Text());
        try {
            if (!lexer->ReadObject(value, false)) {
                return image;
            }
        } catch (const C_PDF_Exception&) {
            return image;
        }
        ReadInlineImageKey(*image, key, value);
    }
    ReadInlineImageData(*image);
    return image;
}

void C_PDF_ContentParser::ReadInlineImageKey(S_PDF_XObject& image,
                                             std::string_view key,
                                             S_PDF_Object& value) {
    if (key == "Height" || key == "H") {
        image.height = IntegerOf(value);
    } else if (key == "Width" || key == "W") {
        image.width = IntegerOf(value);
    } else if (key == "BitsPerComponent" || key == "BPC") {
        image.bitsPerComponent = IntegerOf(value);
    } else if (key == "ImageMask" || key == "IM") {
        if (value.Text() == "true") {
            image.bitsPerComponent = 1;
            image.imageMask = 1;
            if (caches != nullptr) {
                image.colorSpace = &caches->DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray);
            }
        }
    } else if (key == "Decode" || key == "D") {
        if (value.Is(PdfType::Array) && value.firstChild != nullptr) {
            const std::string_view first = value.firstChild->Text();
            image.decodeInverted = !first.empty() && first.front() == '1' ? 1 : 0;
            image.decode.clear();
            for (const S_PDF_Object* element = value.firstChild.get();
                 element != nullptr && image.decode.size() < 64; element = element->next.get()) {
                image.decode.push_back(element->GetNumber());
            }
        }
    } else if (key == "Interpolate" || key == "I") {
        image.interpolate = value.Text() == "true" ? 1 : 0;
    } else if (key == "ColorSpace" || key == "CS") {
        if (caches != nullptr) {
            image.colorSpace = caches->FindInlineImageColorSpace(
                value, resources, place + "@" + std::to_string(lexer->Position()));
        }
    } else if (key == "Filter" || key == "F") {
        image.filter = value.CloneValue();
    } else if (key == "DecodeParms" || key == "DP") {
        image.decodeParms = value.CloneValue();
    }
}

void C_PDF_ContentParser::ReadInlineImageData(S_PDF_XObject& image) {
    // The lexer stands on the last byte of "ID"; one white-space byte separates the data.
    auto start = static_cast<std::size_t>(lexer->Position() + 2);
    S_InlineImageEnd end = FindInlineImageEnd(content, start);
    // Data not closed within the window: the window reads further, up to a bound.
    while (end.dataEnd >= content.size() && content.size() - start < kMaxInlineImageBytes &&
           ReadFurther()) {
        start = static_cast<std::size_t>(lexer->Position() + 2);
        end = FindInlineImageEnd(content, start);
    }
    const std::span<const std::uint8_t> data = start < end.dataEnd
                                                   ? content.subspan(start, end.dataEnd - start)
                                                   : std::span<const std::uint8_t>();
    lexer->SetPosition(static_cast<std::int64_t>(end.resume));
    std::optional<std::vector<std::uint8_t>> decoded;
    if (image.filter == nullptr || resolver == nullptr) {
        decoded.emplace(data.begin(), data.end());
    } else {
        decoded = resolver->DecodeWithFilter(data, image.filter.get(), image.decodeParms.get());
    }
    if (decoded) {
        image.decoded = std::move(*decoded);
        image.length = static_cast<std::int64_t>(image.decoded.size());
    }
}

} // namespace Vantrel::QST

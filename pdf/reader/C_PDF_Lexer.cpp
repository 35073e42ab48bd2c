#include "pdf/reader/C_PDF_Lexer.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/PdfCharClass.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

using namespace PdfCharClass;

namespace {

std::optional<std::int32_t> ToInt32(std::span<const std::uint8_t> digits) {
    const char* begin = reinterpret_cast<const char*>(digits.data());
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(begin, begin + digits.size(), value);
    if (error != std::errc{} || end != begin + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The bytes a literal string reads other than as themselves.
constexpr bool IsLiteralSpecial(std::uint8_t c) {
    return c == '(' || c == ')' || c == '\\' || c == '\r';
}

// A regular token's kind from the classes all its bytes share (see ReadRegular).
PdfType Classify(std::string_view text, std::uint8_t sharedClasses) {
    if ((sharedClasses & kNumeric) != 0) {
        return PdfType::Number;
    }
    if (text == "true" || text == "false") {
        return PdfType::Boolean;
    }
    return text == "null" ? PdfType::Null : PdfType::Keyword;
}

} // namespace

C_PDF_Lexer::C_PDF_Lexer(const C_PDF_Lex_Source& source, const S_PDF_Limits& limits)
    : bytes(source.Bytes()), limits(limits) {}

void C_PDF_Lexer::ShareSource(std::shared_ptr<const C_PDF_Lex_Source> shared) {
    // Only the lexer's own bytes may be borrowed from it.
    if (shared && shared->Bytes().data() == bytes.data() &&
        shared->Bytes().size() == bytes.size()) {
        sharedSource = std::move(shared);
    }
}

bool C_PDF_Lexer::ReadObject(S_PDF_Object& node, bool allowReferences) {
    wellFormed = true;
    const bool read = ReadValue(node, allowReferences, 0);
    wellFormed = wellFormed && read;
    return read;
}

bool C_PDF_Lexer::Next(std::uint8_t& c) {
    if (position < -1 || static_cast<std::uint64_t>(position + 1) >= bytes.size()) {
        return false;
    }
    ++position;
    c = bytes[static_cast<std::size_t>(position)];
    return true;
}

bool C_PDF_Lexer::Peek(std::uint8_t& c) const {
    if (position < -1 || static_cast<std::uint64_t>(position + 1) >= bytes.size()) {
        return false;
    }
    c = bytes[static_cast<std::size_t>(position + 1)];
    return true;
}

bool C_PDF_Lexer::DepthAllowed(int depth) const {
    if (depth <= limits.maxNesting) {
        return true;
    }
    if (!dropTooDeep) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument, "objects nested too deeply",
                              position);
    }
    return false;
}

// One pass over the bytes, counting openers and closers; strings (with their escapes and
// nested parentheses) and comments are passed over whole, so their brackets do not count.
void C_PDF_Lexer::DropNestedValue(S_PDF_Object& node) {
    node.Clear();
    node.type = PdfType::Null;
    wellFormed = false;
    ++tooDeepDropped;
    std::int64_t open = 1;
    std::uint8_t c = 0;
    while (open > 0 && Next(c)) {
        std::uint8_t after = 0;
        if (c == '[') {
            ++open;
        } else if (c == ']') {
            --open;
        } else if ((c == '<' || c == '>') && Peek(after) && after == c) {
            (void)Next(after);
            open += c == '<' ? 1 : -1;
        } else if (c == '%') {
            while (Next(c) && c != '\r' && c != '\n') {
            }
        } else if (c == '(') {
            std::int64_t parentheses = 1;
            while (parentheses > 0 && Next(c)) {
                if (c == '\\') {
                    (void)Next(c);
                } else {
                    parentheses += c == '(' ? 1 : c == ')' ? -1 : 0;
                }
            }
        }
    }
}

void C_PDF_Lexer::CheckTokenSize(std::size_t size) const {
    if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(limits.maxTokenBytes)) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument, "token too long", position);
    }
}

bool C_PDF_Lexer::ReadValue(S_PDF_Object& node, bool allowReferences, int depth) {
    node.Clear();
    std::uint8_t c = 0;
    while (Next(c)) {
        if (IsWhite(c) || c == ')' || c == '{' || c == '}') {
            continue;
        }
        switch (c) {
        case '%':
            while (Next(c) && c != '\r' && c != '\n') {
            }
            continue;
        case '(':
            return ReadLiteral(node);
        case '/':
            ReadName(node);
            return true;
        case '<':
            if (!Next(c)) {
                return false;
            }
            if (c == '<') {
                ReadDictionary(node, depth + 1);
            } else {
                --position;
                ReadHex(node);
            }
            return true;
        case '>':
            if (!Next(c)) {
                return false;
            }
            if (c == '>') {
                node.type = PdfType::EndDictionary;
                return true;
            }
            wellFormed = false;
            continue; // a lone '>' is dropped with the byte after it
        case '[':
            ReadArray(node, depth + 1);
            return true;
        case ']':
            node.type = PdfType::EndArray;
            return true;
        default:
            --position;
            ReadRegular(node, allowReferences);
            return true;
        }
    }
    return false;
}

// One pass finds the token's end and the byte classes all its bytes have in common, which tell
// a number (all numeric) and a possible reference start (all digits) without a second look.
void C_PDF_Lexer::ReadRegular(S_PDF_Object& node, bool allowReferences) {
    const std::size_t start = static_cast<std::size_t>(position + 1);
    std::size_t end = start;
    std::uint8_t shared = kDigit | kNumeric;
    while (end < bytes.size()) {
        const std::uint8_t classes = kTable[bytes[end]];
        if ((classes & kDelimiter) != 0) {
            break;
        }
        shared &= classes;
        ++end;
    }
    if (end == start) {
        shared = 0;
    }
    CheckTokenSize(end - start);
    position = static_cast<std::int64_t>(end) - 1;
    const std::span<const std::uint8_t> token = bytes.subspan(start, end - start);
    // A reference keeps its numbers, not its text: an array of many references (a page's
    // Annots, a Kids array) then costs one node per element and no payload besides.
    if (allowReferences && (shared & kDigit) != 0 && TryReference(node, token)) {
        return;
    }
    node.SetPayload(token);
    node.type = Classify(node.Text(), shared);
}

// "N G R": the generation must end in whitespace and R must end at a delimiter or the end of
// the input; otherwise the position is left after N and N stays a number.
bool C_PDF_Lexer::TryReference(S_PDF_Object& node, std::span<const std::uint8_t> numberDigits) {
    std::size_t i = static_cast<std::size_t>(position + 1);
    if (i >= bytes.size() || !IsWhite(bytes[i])) {
        return false;
    }
    while (i < bytes.size() && IsWhite(bytes[i])) {
        ++i;
    }
    const std::size_t genStart = i;
    while (i < bytes.size() && IsDigit(bytes[i])) {
        ++i;
    }
    if (i == genStart || i >= bytes.size() || !IsWhite(bytes[i])) {
        return false;
    }
    const std::span<const std::uint8_t> genDigits = bytes.subspan(genStart, i - genStart);
    while (i < bytes.size() && IsWhite(bytes[i])) {
        ++i;
    }
    if (i >= bytes.size() || bytes[i] != 'R') {
        return false;
    }
    if (i + 1 < bytes.size() && !IsDelimiter(bytes[i + 1])) {
        return false;
    }
    const std::optional<std::int32_t> number = ToInt32(numberDigits);
    const std::optional<std::int32_t> generation = ToInt32(genDigits);
    if (!number || !generation) {
        return false;
    }
    node.SetPayload({});
    node.type = PdfType::Reference;
    node.objectNumber = *number;
    node.generation = *generation;
    position = static_cast<std::int64_t>(i);
    if (i + 1 < bytes.size() && IsWhite(bytes[i + 1])) {
        ++position;
    }
    return true;
}

bool C_PDF_Lexer::ReadLiteral(S_PDF_Object& node) {
    scratch.clear();
    int nesting = 1;
    std::uint8_t c = 0;
    while (true) {
        TakePlainRun();
        if (!Next(c)) {
            break;
        }
        if (c == '(') {
            ++nesting;
        } else if (c == ')' && --nesting == 0) {
            node.SetPayload(scratch);
            node.type = PdfType::String;
            return true;
        }
        if (c == '\\') {
            if (!Next(c)) {
                return false;
            }
            ReadEscape(c);
        } else if (c == '\r') {
            std::uint8_t lf = 0;
            if (Peek(lf) && lf == '\n') {
                ++position;
            }
            scratch.push_back('\n');
        } else {
            scratch.push_back(c);
        }
        CheckTokenSize(scratch.size());
    }
    return false;
}

// Bytes that stand for themselves in a literal string are taken in one piece. The size check
// runs as if byte by byte: the piece stops one past the bound, so the error is raised at the
// byte where it always was.
void C_PDF_Lexer::TakePlainRun() {
    const auto start = static_cast<std::size_t>(position + 1);
    if (position < -1 || start >= bytes.size()) {
        return;
    }
    const auto bound = static_cast<std::uint64_t>(limits.maxTokenBytes);
    const std::uint64_t room = bound >= scratch.size() ? bound - scratch.size() + 1 : 0;
    std::size_t end = start;
    while (end < bytes.size() && end - start < room && !IsLiteralSpecial(bytes[end])) {
        ++end;
    }
    if (end == start) {
        return;
    }
    scratch.insert(scratch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end));
    position = static_cast<std::int64_t>(end) - 1;
    CheckTokenSize(scratch.size());
}

void C_PDF_Lexer::ReadEscape(std::uint8_t c) {
    switch (c) {
    case 'n':
        scratch.push_back('\n');
        return;
    case 'r':
        scratch.push_back('\r');
        return;
    case 't':
        scratch.push_back('\t');
        return;
    case 'b':
        scratch.push_back('\b');
        return;
    case 'f':
        scratch.push_back('\f');
        return;
    case '\r': {
        std::uint8_t lf = 0;
        if (Peek(lf) && lf == '\n') {
            ++position;
        }
        return; // line continuation
    }
    case '\n':
        return;
    default:
        break;
    }
    if (c < '0' || c > '7') {
        scratch.push_back(c);
        return;
    }
    int value = c - '0';
    std::uint8_t digit = 0;
    for (int taken = 1; taken < 3 && Peek(digit) && digit >= '0' && digit <= '7'; ++taken) {
        value = value * 8 + (digit - '0');
        ++position;
    }
    scratch.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void C_PDF_Lexer::ReadHex(S_PDF_Object& node) {
    scratch.clear();
    int high = -1;
    std::uint8_t c = 0;
    bool closed = false;
    while (Next(c)) {
        if (c == '>') {
            closed = true;
            break;
        }
        if (!IsHex(c)) {
            continue;
        }
        if (high < 0) {
            high = HexValue(c);
            continue;
        }
        scratch.push_back(static_cast<std::uint8_t>(high * 16 + HexValue(c)));
        high = -1;
        CheckTokenSize(scratch.size());
    }
    wellFormed = wellFormed && closed;
    if (high >= 0) {
        scratch.push_back(static_cast<std::uint8_t>(high * 16));
    }
    node.SetPayload(scratch);
    node.type = PdfType::String;
}

void C_PDF_Lexer::ReadName(S_PDF_Object& node) {
    const std::size_t start = static_cast<std::size_t>(position + 1);
    std::size_t end = start;
    while (end < bytes.size() && !IsDelimiter(bytes[end])) {
        ++end;
    }
    CheckTokenSize(end - start);
    scratch.clear();
    for (std::size_t i = start; i < end; ++i) {
        // A '#' without two hexadecimal digits after it is kept as it stands.
        if (bytes[i] == '#' && i + 2 < end && IsHex(bytes[i + 1]) && IsHex(bytes[i + 2])) {
            scratch.push_back(
                static_cast<std::uint8_t>(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2])));
            i += 2;
            continue;
        }
        scratch.push_back(bytes[i]);
    }
    position = static_cast<std::int64_t>(end) - 1;
    node.SetPayload(scratch);
    node.type = PdfType::Name;
}

void C_PDF_Lexer::ReadArray(S_PDF_Object& node, int depth) {
    if (!DepthAllowed(depth)) {
        DropNestedValue(node);
        return;
    }
    node.type = PdfType::Array;
    std::unique_ptr<S_PDF_Object>* tail = &node.firstChild;
    for (;;) {
        auto element = std::make_unique<S_PDF_Object>();
        if (!ReadValue(*element, true, depth)) {
            wellFormed = false;
            return;
        }
        if (element->Is(PdfType::EndArray)) {
            return;
        }
        if (element->Is(PdfType::EndDictionary)) {
            wellFormed = false;
            continue; // a stray ">>" is no element
        }
        *tail = std::move(element);
        tail = &(*tail)->next;
    }
}

void C_PDF_Lexer::ReadDictionary(S_PDF_Object& node, int depth) {
    if (!DepthAllowed(depth)) {
        DropNestedValue(node);
        return;
    }
    node.type = PdfType::Dictionary;
    std::unique_ptr<S_PDF_DictEntry>* tail = &node.entries;
    for (;;) {
        auto key = std::make_unique<S_PDF_Object>();
        if (!ReadValue(*key, false, depth)) {
            wellFormed = false;
            return;
        }
        // Dictionaries written the PostScript way follow each value with "def".
        if (key->Is(PdfType::Keyword) && key->Text() == "def" && !ReadValue(*key, false, depth)) {
            wellFormed = false;
            return;
        }
        if (!key->Is(PdfType::Name)) {
            // ">>" or junk ends the dictionary as read so far
            wellFormed = wellFormed && key->Is(PdfType::EndDictionary);
            return;
        }
        auto value = std::make_unique<S_PDF_Object>();
        if (!ReadValue(*value, true, depth) || value->Is(PdfType::EndDictionary)) {
            wellFormed = false;
            return; // a key without a value at the end is dropped
        }
        if (value->Is(PdfType::EndArray)) {
            wellFormed = false;
            value->Clear();
            value->type = PdfType::Null;
        }
        *tail = std::make_unique<S_PDF_DictEntry>();
        (*tail)->key = std::move(key);
        (*tail)->value = std::move(value);
        tail = &(*tail)->next;
    }
}

} // namespace Vantrel::QST

#include "pdf/reader/C_PDF_ObjectReader.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/FindBytes.h"
#include "pdf/reader/PdfCharClass.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Vantrel::QST {

namespace {

constexpr std::string_view kEndstream = "endstream";
constexpr std::string_view kEndobj = "endobj";

// Where the first "endobj" at or after `from` starts; the size of `bytes` when there is none.
// A body read only up to there cannot run on to the end of the file in a damaged object (an
// unclosed string), which would make reading every object of such a file quadratic.
// The bytes after an object's header looked at for "endobj" before its body is read.
constexpr std::size_t kBodyWindowBytes = 4096;

std::size_t NextEndobj(std::span<const std::uint8_t> bytes, std::size_t from) {
    return FindBytes(bytes, from, kEndobj);
}

std::size_t SkipWhite(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (at < bytes.size() && PdfCharClass::IsWhite(bytes[at])) {
        ++at;
    }
    return at;
}

std::size_t SkipDigits(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (at < bytes.size() && PdfCharClass::IsDigit(bytes[at])) {
        ++at;
    }
    return at;
}

// Whether "N G obj" follows the "endobj" at `at`: the object's end and the next one's header.
bool HeaderFollows(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::size_t i = SkipWhite(bytes, at + kEndobj.size());
    for (int number = 0; number < 2; ++number) {
        const std::size_t digits = SkipDigits(bytes, i);
        if (digits == i || digits >= bytes.size() || !PdfCharClass::IsWhite(bytes[digits])) {
            return false;
        }
        i = SkipWhite(bytes, digits);
    }
    constexpr std::string_view kObj = "obj";
    return bytes.size() - i >= kObj.size() &&
           std::equal(kObj.begin(), kObj.end(), bytes.begin() + static_cast<long>(i));
}

// Whether an "endobj" in [from, to) closes one object and opens the next: a string that
// seems to hold one is then an unclosed string of a damaged file.
bool ObjectBoundaryWithin(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    for (std::size_t at = NextEndobj(bytes, from); at < to; at = NextEndobj(bytes, at + 1)) {
        if (HeaderFollows(bytes, at)) {
            return true;
        }
    }
    return false;
}

// Restores the lexer position on scope exit: resolving an indirect /Length moves it.
class PositionGuard {
  public:
    explicit PositionGuard(C_PDF_Lexer& lexer) : lexer(lexer), saved(lexer.Position()) {}
    ~PositionGuard() { lexer.SetPosition(saved); }
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

  private:
    C_PDF_Lexer& lexer;
    std::int64_t saved;
};

std::optional<std::int32_t> HeaderNumber(const S_PDF_Object& token) {
    if (!token.Is(PdfType::Number)) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> value = token.GetInteger();
    if (!value || *value < 0 || *value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

} // namespace

C_PDF_ObjectReader::C_PDF_ObjectReader(C_PDF_Lexer& lexer, C_PDF_Warnings& warnings)
    : lexer(lexer), warnings(warnings) {}

std::unique_ptr<S_PDF_Object> C_PDF_ObjectReader::Read(std::int64_t offsetBytes,
                                                       const LengthResolver& resolveLength) {
    if (offsetBytes < 0 || static_cast<std::uint64_t>(offsetBytes) >= lexer.Bytes().size()) {
        return nullptr;
    }
    lexer.SetPosition(offsetBytes - 1);
    S_PDF_Object token;
    if (!lexer.ReadObject(token, false)) {
        return nullptr;
    }
    const std::optional<std::int32_t> number = HeaderNumber(token);
    if (!number || !lexer.ReadObject(token, false)) {
        return nullptr;
    }
    const std::optional<std::int32_t> generation = HeaderNumber(token);
    if (!generation || !lexer.ReadObject(token, false) || token.Text() != "obj" ||
        !token.Is(PdfType::Keyword)) {
        return nullptr;
    }
    auto object = std::make_unique<S_PDF_Object>();
    bool droppedTooDeep = false;
    lexer.SetPosition(ReadBody(object, droppedTooDeep));
    object->objectNumber = *number;
    object->generation = *generation;
    if (droppedTooDeep) {
        warnings.Add("object " + std::to_string(*number) + " " + std::to_string(*generation) +
                     ": values nested deeper than " + std::to_string(lexer.Limits().maxNesting) +
                     " levels are dropped");
    }
    const std::int64_t afterBody = lexer.Position();
    if (object->Is(PdfType::Dictionary) && lexer.ReadObject(token, false) &&
        token.Is(PdfType::Keyword) && token.Text() == "stream") {
        ReadStreamData(*object, resolveLength);
    } else {
        lexer.SetPosition(afterBody);
    }
    return object;
}

C_PDF_ObjectReader::BodyRead C_PDF_ObjectReader::ReadBodyBefore(S_PDF_Object& object,
                                                                std::size_t limit) const {
    const C_PDF_Mem_Buffer body(lexer.Bytes().first(limit));
    C_PDF_Lexer bodyLexer(body, lexer.Limits());
    bodyLexer.SetPosition(lexer.Position());
    // A value nested too deep costs the object that value only, not the object.
    bodyLexer.DropTooDeepValues();
    BodyRead read;
    read.read = bodyLexer.ReadObject(object, true);
    read.wellFormed = bodyLexer.LastObjectWellFormed();
    read.lastByte = bodyLexer.Position();
    read.tooDeepDropped = bodyLexer.TooDeepValuesDropped();
    return read;
}

// The body is read up to the first "endobj" after the header. When the reading met that cut
// (a string, comment or name held the bytes "endobj"), the body is read again with the cut a
// bounded number of occurrences further on, and that reading is taken when it is well formed
// and ends where an object ends: before "endobj" or "stream", with no object boundary inside.
// Otherwise the object is damaged and keeps what came before the first "endobj".
std::int64_t C_PDF_ObjectReader::ReadBody(std::unique_ptr<S_PDF_Object>& object,
                                          bool& droppedTooDeep) {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    const auto start = static_cast<std::size_t>(lexer.Position() + 1);
    if (std::optional<std::int64_t> early = ReadBodyInWindow(object, droppedTooDeep)) {
        return *early;
    }
    const std::size_t cut = NextEndobj(bytes, start);
    const BodyRead first = ReadBodyBefore(*object, cut);
    droppedTooDeep = first.tooDeepDropped > 0;
    if (!first.read) {
        object->type = PdfType::Null;
    }
    const auto end = static_cast<std::size_t>(first.lastByte + 1);
    const bool closedAtCut =
        first.wellFormed && end > start && end == cut &&
        (bytes[end - 1] == ')' || bytes[end - 1] == '>' || bytes[end - 1] == ']');
    if (cut == bytes.size() || (first.read && (end < cut || closedAtCut))) {
        return first.lastByte;
    }
    std::size_t wideCut = cut;
    for (std::int32_t more = 0; more < lexer.Limits().maxEndobjInsideObject; ++more) {
        wideCut = NextEndobj(bytes, wideCut + 1);
    }
    auto whole = std::make_unique<S_PDF_Object>();
    BodyRead second;
    try {
        second = ReadBodyBefore(*whole, wideCut);
    } catch (const C_PDF_Exception&) {
        return first.lastByte; // the longer reading passed a bound the first one kept to
    }
    const auto wholeEnd = static_cast<std::size_t>(second.lastByte + 1);
    if (!second.read || !second.wellFormed || wholeEnd >= wideCut ||
        !ObjectEndsAt(second.lastByte) || ObjectBoundaryWithin(bytes, cut, wholeEnd)) {
        return first.lastByte;
    }
    object = std::move(whole);
    droppedTooDeep = second.tooDeepDropped > 0;
    return second.lastByte;
}

// A stream's data lies between its dictionary and "endobj": the search for "endobj" first looks
// only at the bytes just after the header. Where none is there, a body that is read whole well
// inside them reads the same as with the cut further on (the lexer sees nothing past a closed
// body but the delimiter after it), so the data after it is never searched, and a picture's
// bytes are not touched until they are decoded. Empty (the object as it was) otherwise.
std::optional<std::int64_t>
C_PDF_ObjectReader::ReadBodyInWindow(std::unique_ptr<S_PDF_Object>& object, bool& droppedTooDeep) {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    const auto start = static_cast<std::size_t>(lexer.Position() + 1);
    if (start >= bytes.size() || bytes.size() - start <= kBodyWindowBytes) {
        return std::nullopt;
    }
    const std::size_t window = start + kBodyWindowBytes;
    if (FindBytes(bytes.first(window), start, kEndobj) < window) {
        return std::nullopt;
    }
    auto read = std::make_unique<S_PDF_Object>();
    BodyRead early;
    try {
        early = ReadBodyBefore(*read, window);
    } catch (const C_PDF_Exception&) {
        return std::nullopt; // the full reading decides
    }
    if (!early.read || early.lastByte + 2 >= static_cast<std::int64_t>(window)) {
        return std::nullopt;
    }
    object = std::move(read);
    droppedTooDeep = early.tooDeepDropped > 0;
    return early.lastByte;
}

// Whether "endobj" or "stream" is the next token after `lastByte`.
bool C_PDF_ObjectReader::ObjectEndsAt(std::int64_t lastByte) const {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    const std::size_t at = SkipWhite(bytes, static_cast<std::size_t>(lastByte + 1));
    const auto startsWith = [&](std::string_view word) {
        const std::size_t after = at + word.size();
        return bytes.size() - at >= word.size() &&
               std::equal(word.begin(), word.end(), bytes.begin() + static_cast<long>(at)) &&
               (after == bytes.size() || PdfCharClass::IsDelimiter(bytes[after]));
    };
    return startsWith(kEndobj) || startsWith("stream");
}

// The data start after the end of line that follows "stream"; spaces before it are skipped.
std::size_t C_PDF_ObjectReader::DataStart() const {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    std::size_t at = static_cast<std::size_t>(lexer.Position() + 1);
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) {
        ++at;
    }
    if (at < bytes.size() && bytes[at] == '\r') {
        ++at;
    }
    if (at < bytes.size() && bytes[at] == '\n') {
        ++at;
    }
    return at;
}

bool C_PDF_ObjectReader::EndstreamFollows(std::size_t at) const {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    while (at < bytes.size() && PdfCharClass::IsWhite(bytes[at])) {
        ++at;
    }
    return bytes.size() - at >= kEndstream.size() &&
           std::equal(kEndstream.begin(), kEndstream.end(), bytes.begin() + static_cast<long>(at));
}

std::size_t C_PDF_ObjectReader::RepairedEnd(std::size_t start,
                                            std::optional<std::int64_t> length,
                                            std::int32_t objectNumber) {
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    const std::size_t found = FindBytes(bytes, start, kEndstream);
    const std::string where = "stream of object " + std::to_string(objectNumber);
    if (found == bytes.size()) {
        warnings.Add(where + " has no endstream; its data run to the end of the file");
        const std::size_t left = bytes.size() - start;
        return length && *length >= 0 && static_cast<std::uint64_t>(*length) < left
                   ? start + static_cast<std::size_t>(*length)
                   : bytes.size();
    }
    std::size_t end = found;
    if (end > start && bytes[end - 1] == '\n') {
        --end;
    }
    if (end > start && bytes[end - 1] == '\r') {
        --end;
    }
    warnings.Add(where + " has a wrong /Length; measured to endstream");
    return end;
}

void C_PDF_ObjectReader::ReadStreamData(S_PDF_Object& object, const LengthResolver& resolveLength) {
    object.type = PdfType::Stream;
    std::optional<std::int64_t> length;
    if (const S_PDF_Object* value = object.Lookup("Length")) {
        if (value->Is(PdfType::Reference)) {
            PositionGuard guard(lexer);
            length = resolveLength ? resolveLength(*value) : std::nullopt;
        } else if (value->Is(PdfType::Number)) {
            length = value->GetInteger();
        }
    }
    const std::size_t start = DataStart();
    const std::size_t left = lexer.Bytes().size() - std::min(start, lexer.Bytes().size());
    std::size_t end = 0;
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= left &&
        EndstreamFollows(start + static_cast<std::size_t>(*length))) {
        end = start + static_cast<std::size_t>(*length);
    } else {
        end = RepairedEnd(std::min(start, lexer.Bytes().size()), length, object.objectNumber);
    }
    const std::size_t begin = std::min(start, end);
    const std::span<const std::uint8_t> data = lexer.Bytes().subspan(begin, end - begin);
    if (const std::shared_ptr<const C_PDF_Lex_Source>& source = lexer.SharedSource()) {
        // The data stays in the source until it is decoded: no copy, and a picture's bytes are
        // never touched when only the page's text is wanted.
        object.BorrowPayload(std::shared_ptr<const std::uint8_t>(source, data.data()), data.size());
    } else {
        object.SetPayload(data);
    }
    lexer.SetPosition(static_cast<std::int64_t>(end) - 1);
}

} // namespace Vantrel::QST

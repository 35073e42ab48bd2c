#include "pdf/reader/C_PDF_ObjectReader.h"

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

// Where the body of an object starting at `from` must end at the latest: its "endobj". A
// damaged body (an unclosed string) then stops there instead of running to the end of the
// file, which would make reading every object of such a file quadratic.
std::size_t BodyLimit(std::span<const std::uint8_t> bytes, std::size_t from) {
    return FindBytes(bytes, from, kEndobj);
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
    const std::span<const std::uint8_t> bytes = lexer.Bytes();
    const C_PDF_Mem_Buffer body(
        bytes.first(BodyLimit(bytes, static_cast<std::size_t>(lexer.Position() + 1))));
    C_PDF_Lexer bodyLexer(body, lexer.Limits());
    bodyLexer.SetPosition(lexer.Position());
    if (!bodyLexer.ReadObject(*object, true)) {
        object->type = PdfType::Null;
    }
    lexer.SetPosition(bodyLexer.Position());
    object->objectNumber = *number;
    object->generation = *generation;
    const std::int64_t afterBody = lexer.Position();
    if (object->Is(PdfType::Dictionary) && lexer.ReadObject(token, false) &&
        token.Is(PdfType::Keyword) && token.Text() == "stream") {
        ReadStreamData(*object, resolveLength);
    } else {
        lexer.SetPosition(afterBody);
    }
    return object;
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
    object.SetPayload(lexer.Bytes().subspan(begin, end - begin));
    lexer.SetPosition(static_cast<std::int64_t>(end) - 1);
}

} // namespace Vantrel::QST

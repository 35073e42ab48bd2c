#pragma once

#include "pdf/reader/C_PDF_Lex_Source.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vantrel::QST {

// The one tokeniser of the reader: reads a token or a whole object (string, array, dictionary,
// reference) from a byte source into an S_PDF_Object. It knows nothing of the file structure;
// callers move its position. Tokens and strings grow as needed up to limits.maxTokenBytes.
// Throws C_PDF_Exception 2 when objects nest deeper than limits.maxNesting or a token passes
// the size bound; malformed input otherwise never stops it. Source and limits are borrowed.
// One thread.
class C_PDF_Lexer {
  public:
    C_PDF_Lexer(const C_PDF_Lex_Source& source, const S_PDF_Limits& limits);

    // Clears `node` and reads the next token or object into it. False when the input ends
    // before a token starts or inside a literal string. With allowReferences, "12 0 R" is read
    // as one reference; references inside arrays and dictionaries are always recognised.
    [[nodiscard]] bool ReadObject(S_PDF_Object& node, bool allowReferences);

    // Whether the last ReadObject met only well-formed syntax: every string, array and
    // dictionary closed before the input ended, and no junk inside an array or dictionary
    // (a stray ">>", a key that is no name, a key without a value). Damaged objects are still
    // read as far as they go; this tells a caller that the bytes may not be what they seem.
    [[nodiscard]] bool LastObjectWellFormed() const { return wellFormed; }

    // Index of the last byte read; -1 before the first. The next token starts at Position()+1.
    [[nodiscard]] std::int64_t Position() const { return position; }
    void SetPosition(std::int64_t value) { position = value; }

    // Instead of throwing, an array or dictionary nested past limits.maxNesting is read through
    // to its end (or the input's) and becomes null, so the object around it keeps the rest:
    // a page whose annotation list nests fifty thousand levels keeps its contents.
    void DropTooDeepValues() { dropTooDeep = true; }
    // How many values DropTooDeepValues dropped so far.
    [[nodiscard]] int TooDeepValuesDropped() const { return tooDeepDropped; }

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return bytes; }
    // The source shared with the lexer's owner, set by an owner that keeps it in a shared
    // pointer: a stream read through this lexer may then keep its data where it is in the
    // source instead of a copy (C_PDF_ObjectReader). Null otherwise.
    void ShareSource(std::shared_ptr<const C_PDF_Lex_Source> shared);
    [[nodiscard]] const std::shared_ptr<const C_PDF_Lex_Source>& SharedSource() const {
        return sharedSource;
    }
    [[nodiscard]] const S_PDF_Limits& Limits() const { return limits; }

  private:
    std::shared_ptr<const C_PDF_Lex_Source> sharedSource;

    bool ReadValue(S_PDF_Object& node, bool allowReferences, int depth);
    bool Next(std::uint8_t& c);
    bool Peek(std::uint8_t& c) const;
    void ReadRegular(S_PDF_Object& node, bool allowReferences);
    bool TryReference(S_PDF_Object& node, std::span<const std::uint8_t> numberDigits);
    bool ReadLiteral(S_PDF_Object& node);
    void TakePlainRun();
    void ReadEscape(std::uint8_t c);
    void ReadHex(S_PDF_Object& node);
    void ReadName(S_PDF_Object& node);
    void ReadArray(S_PDF_Object& node, int depth);
    void ReadDictionary(S_PDF_Object& node, int depth);
    // False when the value opened at `depth` is to be dropped; throws when it may not be.
    [[nodiscard]] bool DepthAllowed(int depth) const;
    // Reads through to the end of the array or dictionary just opened, and makes `node` null.
    void DropNestedValue(S_PDF_Object& node);
    void CheckTokenSize(std::size_t size) const;

    std::span<const std::uint8_t> bytes;
    const S_PDF_Limits& limits;
    std::int64_t position = -1;
    bool wellFormed = true;
    bool dropTooDeep = false;
    int tooDeepDropped = 0;
    std::vector<std::uint8_t> scratch; // string bytes being collected, reused between calls
};

} // namespace Vantrel::QST

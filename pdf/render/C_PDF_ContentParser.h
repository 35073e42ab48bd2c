#pragma once

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/S_PDF_Operator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Global_Resources;
class C_PDF_ObjectResolver;
class C_PDF_Resources;

// Where the data of an inline image ends: `dataEnd` is one past its last byte, `resume` the
// index of the last byte of the "EI" that closes it (the lexer goes on after it).
struct S_InlineImageEnd {
    std::size_t dataEnd = 0;
    std::size_t resume = 0;
};

// Finds the end of inline-image data that starts at `start`. An "EI" followed by white space
// ends the data when it stands at the start of the data or one byte in, when the byte before it
// is NUL or white space (that byte is data), or when its white space is followed by "Q", NUL or
// white space. Past the end of the content counts as white space, so an image closed at the
// very end is found. Without such an "EI" the data runs to the end of the content.
[[nodiscard]] S_InlineImageEnd FindInlineImageEnd(std::span<const std::uint8_t> content,
                                                  std::size_t start);

// Turns content-stream bytes (a page, a form, a tiling cell, a Type 3 glyph) into operator
// nodes in stream order. It interprets nothing: it takes each operator's operands from the
// stack (at most 50 pending; a 51st clears them), converts numbers, copies names and strings,
// and reads inline images whole. Damage never stops it: a token the lexer cannot read is
// dropped, an operator with too few operands keeps its defaults. A "q" nested deeper than
// kMaxSaveDepth is dropped with its "Q" (one warning a stream), so a stream of millions of "q"
// holds a bounded list. `caches` and `resources` (both
// may be null) give inline images their colour space. One thread; throws only bad_alloc.
class C_PDF_ContentParser {
  public:
    static constexpr std::size_t kMaxOperands = 50;
    // Real content nests a few dozen graphics states; this leaves room for generated files.
    static constexpr std::size_t kMaxSaveDepth = 4096;

    C_PDF_ContentParser(const S_PDF_Limits& limits,
                        C_PDF_ObjectResolver* resolver,
                        C_PDF_Global_Resources* caches,
                        C_PDF_Resources* resources,
                        std::string place);

    // Appends the next piece of content to the buffer it is given; false when there is none.
    using PieceSource = std::function<bool(std::vector<std::uint8_t>&)>;
    // The parser reads ahead at least this far, and pieces are taken until this much is held.
    static constexpr std::size_t kReadAheadBytes = std::size_t{4} << 20;
    // Inline-image data may make it read further ahead, up to this.
    static constexpr std::size_t kMaxInlineImageBytes = std::size_t{64} << 20;

    [[nodiscard]] std::vector<S_PDF_Operator> Parse(std::span<const std::uint8_t> content);
    // The content read piece by piece as the parser goes: it holds a window of a few MiB of
    // it, not the whole (a token longer than the read-ahead is cut at the window's end).
    [[nodiscard]] std::vector<S_PDF_Operator> Parse(const PieceSource& pieces);
    // Takes a full batch of operators (or the last, shorter one) and returns false to stop the
    // parse. The batch is emptied when the sink returns; its block is reused for the next one.
    using BatchSink = std::function<bool(std::vector<S_PDF_Operator>&)>;
    // The content read piece by piece, its operators handed on `batchSize` at a time, so that
    // a content of millions of operators is never held whole.
    void Parse(const PieceSource& pieces, std::size_t batchSize, const BatchSink& sink);

  private:
    void Dispatch(const S_PDF_OpcodeEntry& entry);
    void TakeOperands(const S_PDF_OpcodeEntry& entry, S_PDF_Operator& node);
    void TakeColorN(S_PDF_Operator& node) const;
    [[nodiscard]] std::unique_ptr<S_PDF_XObject> ReadInlineImage();
    void ReadInlineImageKey(S_PDF_XObject& image, std::string_view key, S_PDF_Object& value);
    void ReadInlineImageData(S_PDF_XObject& image);
    void Push();
    [[nodiscard]] std::vector<S_PDF_Operator> Run(std::span<const std::uint8_t> bytes);
    // Hands the batch to the sink when it is full (or `last` and not empty); false when the
    // sink stops the parse.
    bool HandOn(bool last);
    // Points the lexer at `bytes`, at `position`.
    void Bind(std::span<const std::uint8_t> bytes, std::int64_t position);
    // Before a token: drops the window's bytes read and takes more pieces when little is
    // left to read.
    void Refill();
    // Takes more pieces while keeping everything held; false when none came.
    bool ReadFurther();
    // The window ran out before a token (`before`: the position the read started at): drops
    // what was read through and takes more pieces; false when none came.
    bool ReadOn(std::int64_t before);
    // False for a "q" past the depth cap and for the "Q" that closes it.
    bool KeepsSaveOrRestore(std::int32_t opcode);

    const S_PDF_Limits& limits;
    C_PDF_ObjectResolver* resolver;
    C_PDF_Global_Resources* caches;
    C_PDF_Resources* resources;
    std::string place;
    std::span<const std::uint8_t> content;
    C_PDF_Lexer* lexer = nullptr; // present while Parse runs
    std::optional<C_PDF_Mem_Buffer> source;
    std::optional<C_PDF_Lexer> ownLexer;
    const PieceSource* pieces = nullptr; // present while Parse(pieces) runs
    bool piecesEnded = true;
    std::vector<std::uint8_t> window;
    // Slots 0 .. operandCount-1 hold the pending operands, oldest first; slots past them keep
    // nodes for reuse, and a slot may be null after an operator took its node over.
    std::vector<std::unique_ptr<S_PDF_Object>> operands;
    std::size_t operandCount = 0;
    std::unique_ptr<S_PDF_Object> token; // the node the next token is read into
    std::vector<S_PDF_Operator> operators;
    std::size_t saveDepth = 0;
    std::size_t droppedSaves = 0;         // open "q" past the cap
    const BatchSink* batchSink = nullptr; // present while Parse(pieces, batchSize, sink) runs
    std::size_t batchSize = 0;
};

} // namespace Vantrel::QST

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::QST {

struct S_PDF_Limits;

// Operators of the PostScript calculator language.
enum class CalcOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Idiv,
    Mod,
    Neg,
    Abs,
    Sqrt,
    Floor,
    Ceiling,
    Round,
    Truncate,
    Cvi,
    Cvr,
    Sin,
    Cos,
    Atan,
    Exp,
    Ln,
    Log,
    Eq,
    Ne,
    Gt,
    Ge,
    Lt,
    Le,
    And,
    Or,
    Xor,
    Not,
    Bitshift,
    True,
    False,
    Pop,
    Exch,
    Dup,
    Copy,
    Index,
    Roll,
};

// One step of a compiled program. Procedures become forward jumps: "{A} if" is
// JumpIfFalse(|A|) A, and "{A} {B} ifelse" is JumpIfFalse(|A|+1) A Jump(|B|) B, so the two
// procedures of an ifelse stay apart and a program runs straight through without loops.
struct S_CalcInstruction {
    enum class Kind : std::uint8_t { Number, Operator, JumpIfFalse, Jump };
    Kind kind = Kind::Number;
    CalcOp op = CalcOp::Add;
    double number = 0.0;
    std::uint32_t skip = 0; // instructions jumped over
};

// A calculator function's program, read with the reader's lexer over the stream bytes. The
// lexer passes over braces, so they are found in the bytes between its tokens. Unknown words
// are skipped, so a program with a word this reader lacks still gives a result; braces that do not
// match, a procedure that no if or ifelse takes, any token that is not a number or a word, or
// procedures nested deeper than maxNesting make the program unusable. Immutable after Compile; any
// thread.
class PdfCalculatorProgram {
  public:
    // Empty when the program is unusable (see above) or the lexer refuses the bytes.
    [[nodiscard]] static std::optional<PdfCalculatorProgram>
    Compile(std::span<const std::uint8_t> text, const S_PDF_Limits& readerLimits, int maxNesting);

    [[nodiscard]] const std::vector<S_CalcInstruction>& Code() const { return code; }

  private:
    std::vector<S_CalcInstruction> code;
};

} // namespace Vantrel::QST

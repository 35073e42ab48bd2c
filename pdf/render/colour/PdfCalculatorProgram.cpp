/*
 * Compiles the text of a calculator function into a flat list of instructions, with conditionals
 * turned into forward jumps. Tokenise takes numbers and words from the PDF lexer, and
 * CollectBraces finds the braces in the bytes between them. Compiler then goes through the tokens
 * once: Sequence and Conditional call each other for nested procedures and share the position
 * `at`. A syntax error comes back as false and leaves Compile with no program.
 */
#include "pdf/render/colour/PdfCalculatorProgram.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"

#include <array>
#include <string_view>
#include <utility>

namespace Vantrel::QST {

namespace {

// The size is written out, so a new operator must raise it too. if and ifelse are absent because
// they become jumps. A new unary or binary operator must also be listed in IsUnary or IsBinary of
// the evaluator.
constexpr std::array<std::pair<std::string_view, CalcOp>, 40> kOperators = {{
    {"add", CalcOp::Add},
    {"sub", CalcOp::Sub},
    {"mul", CalcOp::Mul},
    {"div", CalcOp::Div},
    {"idiv", CalcOp::Idiv},
    {"mod", CalcOp::Mod},
    {"neg", CalcOp::Neg},
    {"abs", CalcOp::Abs},
    {"sqrt", CalcOp::Sqrt},
    {"floor", CalcOp::Floor},
    {"ceiling", CalcOp::Ceiling},
    {"round", CalcOp::Round},
    {"truncate", CalcOp::Truncate},
    {"cvi", CalcOp::Cvi},
    {"cvr", CalcOp::Cvr},
    {"sin", CalcOp::Sin},
    {"cos", CalcOp::Cos},
    {"atan", CalcOp::Atan},
    {"exp", CalcOp::Exp},
    {"ln", CalcOp::Ln},
    {"log", CalcOp::Log},
    {"eq", CalcOp::Eq},
    {"ne", CalcOp::Ne},
    {"gt", CalcOp::Gt},
    {"ge", CalcOp::Ge},
    {"lt", CalcOp::Lt},
    {"le", CalcOp::Le},
    {"and", CalcOp::And},
    {"or", CalcOp::Or},
    {"xor", CalcOp::Xor},
    {"not", CalcOp::Not},
    {"bitshift", CalcOp::Bitshift},
    {"true", CalcOp::True},
    {"false", CalcOp::False},
    {"pop", CalcOp::Pop},
    {"exch", CalcOp::Exch},
    {"dup", CalcOp::Dup},
    {"copy", CalcOp::Copy},
    {"index", CalcOp::Index},
    {"roll", CalcOp::Roll},
}};

struct Token {
    enum class Kind : std::uint8_t { Open, Close, Number, Word };
    Kind kind;
    double number = 0.0;
    std::string_view text;
};

// Braces in bytes the lexer stepped over, comments left out.
void CollectBraces(std::span<const std::uint8_t> gap, std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < gap.size(); ++i) {
        if (gap[i] == '%') {
            // Stops on the line end, or at the end of the gap. In "% { not a brace" followed by a
            // new line and "}", only the closing brace is collected.
            while (i < gap.size() && gap[i] != '\r' && gap[i] != '\n') {
                ++i;
            }
        } else if (gap[i] == '{' || gap[i] == '}') {
            tokens.push_back({gap[i] == '{' ? Token::Kind::Open : Token::Kind::Close, 0.0, {}});
        }
    }
}

std::optional<std::vector<Token>> Tokenise(std::span<const std::uint8_t> text,
                                           const S_PDF_Limits& limits) {
    const C_PDF_Mem_Buffer buffer(text);
    C_PDF_Lexer lexer(buffer, limits);
    std::vector<Token> tokens;
    S_PDF_Object node;
    for (;;) {
        // One past the last byte read, so the gap runs from here to the start of the next token.
        // In "{ 2 mul }" the gap before 2 holds the open brace, and the one after mul, read when
        // no object is left, holds the close brace.
        const auto gapStart = static_cast<std::size_t>(lexer.Position() + 1);
        if (!lexer.ReadObject(node, false)) {
            CollectBraces(text.subspan(gapStart), tokens);
            return tokens;
        }
        // The lexer reads true and false as booleans; here they are operators like the rest.
        if (!node.Is(PdfType::Number) && !node.Is(PdfType::Keyword) && !node.Is(PdfType::Boolean)) {
            // Other kinds of object, such as the string in { (text) }, refuse the whole program.
            return std::nullopt;
        }
        const std::string_view word = node.Text();
        const auto end = static_cast<std::size_t>(lexer.Position() + 1);
        // The token is the last word.size() bytes before `end`, so the gap stops there. Its braces
        // must be added before the token to keep the order of the text.
        CollectBraces(text.subspan(gapStart, end - word.size() - gapStart), tokens);
        // The words point into the program bytes, which outlive the tokens.
        const std::string_view inText(
            reinterpret_cast<const char*>(text.data()) + end - word.size(), word.size());
        tokens.push_back({node.Is(PdfType::Number) ? Token::Kind::Number : Token::Kind::Word,
                          node.GetNumber(), inText});
    }
}

class Compiler {
  public:
    Compiler(const std::vector<Token>& tokens, int maxNesting)
        : tokens(tokens), maxNesting(maxNesting) {}

    // Compiles tokens from `at` up to the matching close brace (depth > 0) or the end.
    bool Sequence(int depth, std::vector<S_CalcInstruction>& out) {
        while (at < tokens.size()) {
            const Token& token = tokens[at++];
            switch (token.kind) {
            case Token::Kind::Close:
                // A close brace ends a procedure; at depth 0 there is none to end, so it is an
                // error.
                return depth > 0;
            case Token::Kind::Open:
                if (!Conditional(depth, out)) {
                    return false;
                }
                break;
            case Token::Kind::Number:
                out.push_back({S_CalcInstruction::Kind::Number, CalcOp::Add, token.number, 0});
                break;
            case Token::Kind::Word:
                if (token.text == "if" || token.text == "ifelse") {
                    return false; // no procedure before it
                }
                AppendOperator(token.text, out);
                break;
            }
        }
        // Running out of tokens is right only for the body itself; inside a procedure the close
        // brace is still owed.
        return depth == 0;
    }

  private:
    static void AppendOperator(std::string_view word, std::vector<S_CalcInstruction>& out) {
        // A word not in the table adds no instruction and no error, so "7 unknownword" compiles to
        // the 7 alone.
        for (const auto& [name, op] : kOperators) {
            if (name == word) {
                out.push_back({S_CalcInstruction::Kind::Operator, op, 0.0, 0});
                return;
            }
        }
    }

    // After an open brace: one procedure and "if", or two and "ifelse".
    bool Conditional(int depth, std::vector<S_CalcInstruction>& out) {
        // Also bounds the recursion between Conditional and Sequence, and with it the use of the
        // call stack.
        if (depth + 1 > maxNesting) {
            return false;
        }
        // Each procedure is compiled into its own list first, because the jump placed before it
        // needs its length.
        std::vector<S_CalcInstruction> first;
        if (!Sequence(depth + 1, first) || at >= tokens.size()) {
            return false;
        }
        std::vector<S_CalcInstruction> second;
        bool hasSecond = false;
        if (tokens[at].kind == Token::Kind::Open) {
            ++at;
            hasSecond = true;
            if (!Sequence(depth + 1, second) || at >= tokens.size()) {
                return false;
            }
        }
        const Token& word = tokens[at++];
        if (word.kind != Token::Kind::Word || word.text != (hasSecond ? "ifelse" : "if")) {
            return false;
        }
        // The false branch must also pass over the Jump that ends the first procedure, hence the
        // extra 1: for { 10 } { 20 } ifelse the skip is 1 + 1 = 2.
        const auto firstSkip = static_cast<std::uint32_t>(first.size() + (hasSecond ? 1 : 0));
        out.push_back({S_CalcInstruction::Kind::JumpIfFalse, CalcOp::Add, 0.0, firstSkip});
        out.insert(out.end(), first.begin(), first.end());
        if (hasSecond) {
            out.push_back({S_CalcInstruction::Kind::Jump, CalcOp::Add, 0.0,
                           static_cast<std::uint32_t>(second.size())});
            out.insert(out.end(), second.begin(), second.end());
        }
        return true;
    }

    // Held by reference, so the vector must outlive the Compiler; in Compile both are locals, with
    // the tokens declared first.
    const std::vector<Token>& tokens;
    int maxNesting;
    std::size_t at = 0;
};

} // namespace

std::optional<PdfCalculatorProgram> PdfCalculatorProgram::Compile(
    std::span<const std::uint8_t> text, const S_PDF_Limits& readerLimits, int maxNesting) {
    std::optional<std::vector<Token>> tokens;
    try {
        tokens = Tokenise(text, readerLimits);
    } catch (const C_PDF_Exception&) {
        return std::nullopt;
    }
    if (!tokens || tokens->empty()) {
        return std::nullopt;
    }
    // The program's own outer braces hold the whole body.
    std::size_t first = 0;
    std::size_t last = tokens->size();
    // A single token cannot be both braces, so `last` never falls below `first`. Text without
    // outer braces is compiled as it stands.
    if (tokens->front().kind == Token::Kind::Open && tokens->back().kind == Token::Kind::Close) {
        first = 1;
        --last;
    }
    const std::vector<Token> body(tokens->begin() + static_cast<std::ptrdiff_t>(first),
                                  tokens->begin() + static_cast<std::ptrdiff_t>(last));
    PdfCalculatorProgram program;
    Compiler compiler(body, maxNesting);
    // Unbalanced text fails here: "{ 1 { 2 }" loses its first and last brace above, and the inner
    // procedure then never closes. "{ }" succeeds with no instructions.
    if (!compiler.Sequence(0, program.code)) {
        return std::nullopt;
    }
    return program;
}

} // namespace Vantrel::QST

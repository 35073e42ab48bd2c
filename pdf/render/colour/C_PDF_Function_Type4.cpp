/*
 * Runs PDF calculator functions on a stack of doubles. Make reads Domain and Range, decodes the
 * stream and has its text compiled; Evaluate then pushes the inputs, lets Run step through the
 * instructions and turns what is left into outputs. Apply sends each operator to Unary, Binary or
 * StackOperator, and a refusal travels back through Run to Evaluate as -1. Integers and booleans
 * have no type of their own: they lie on the stack as doubles, and the integer operators pass
 * their operands through ToInt.
 */
#include "pdf/render/colour/C_PDF_Function_Type4.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Vantrel::QST {

namespace {

using Stack = std::vector<double>;

// Operands of the integer operators, truncated and held inside 32 bits.
std::int64_t ToInt(double value) {
    // NaN would pass through std::clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Infinities and large values end at the 32-bit limits, which keeps the cast below defined:
    // 3e9 becomes 2147483647, and -2.7 becomes -2.
    const double clamped =
        std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int64_t>(clamped);
}

double FromBool(bool value) {
    return value ? 1.0 : 0.0;
}

// Positive s shifts left, negative s shifts right with the sign kept: 1 by 4 gives 16, -16 by -2
// gives -4.
std::optional<double> Shift(std::int64_t a, std::int64_t s) {
    // C++ leaves shifting a 32-bit value by 32 or more undefined, so such counts are answered
    // directly: 0, or -1 for a negative value moved right.
    if (s >= 32 || s <= -32) {
        return a < 0 && s < 0 ? -1.0 : 0.0;
    }
    // As unsigned bits, a left shift drops the high bits without signed overflow; the cast back
    // reads bit 31 as the sign, so 1 by 31 gives -2147483648.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(a));
    if (s >= 0) {
        return static_cast<double>(static_cast<std::int32_t>(bits << s));
    }
    return static_cast<double>(static_cast<std::int32_t>(bits) >> -s);
}

std::optional<double> Atan(double num, double den) {
    if (num == 0.0 && den == 0.0) {
        return std::nullopt;
    }
    // atan2 answers from -180 to 180 degrees, so negative angles move up a full turn: -1 0 atan
    // gives -90, then 270.
    double degrees = std::atan2(num, den) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return degrees;
}

// The operands are 32-bit values held in 64 bits, so even -2147483648 idiv -1 fits. Division
// truncates toward zero and the remainder takes the sign of a: -7 and 2 give -3 and -1. A zero
// divisor gives no value, which makes Apply fail.
std::optional<double> IntegerBinary(CalcOp op, std::int64_t a, std::int64_t b) {
    switch (op) {
    case CalcOp::Idiv:
        return b == 0 ? std::nullopt : std::optional<double>(static_cast<double>(a / b));
    case CalcOp::Mod:
        return b == 0 ? std::nullopt : std::optional<double>(static_cast<double>(a % b));
    case CalcOp::And:
        return static_cast<double>(a & b);
    case CalcOp::Or:
        return static_cast<double>(a | b);
    case CalcOp::Xor:
        return static_cast<double>(a ^ b);
    // Only bitshift gets here, because Apply passes on just the operators listed in IsBinary.
    default:
        return Shift(a, b);
    }
}

std::optional<double> Binary(CalcOp op, double a, double b) {
    switch (op) {
    case CalcOp::Add:
        return a + b;
    case CalcOp::Sub:
        return a - b;
    case CalcOp::Mul:
        return a * b;
    case CalcOp::Div:
        return b == 0.0 ? std::nullopt : std::optional<double>(a / b);
    case CalcOp::Atan:
        return Atan(a, b);
    case CalcOp::Exp:
        return std::pow(a, b);
    case CalcOp::Eq:
        return FromBool(a == b);
    case CalcOp::Ne:
        return FromBool(a != b);
    case CalcOp::Gt:
        return FromBool(a > b);
    case CalcOp::Ge:
        return FromBool(a >= b);
    case CalcOp::Lt:
        return FromBool(a < b);
    case CalcOp::Le:
        return FromBool(a <= b);
    default:
        return IntegerBinary(op, ToInt(a), ToInt(b));
    }
}

double Unary(CalcOp op, double a) {
    constexpr double kRadians = std::numbers::pi / 180.0;
    switch (op) {
    case CalcOp::Neg:
        return -a;
    case CalcOp::Abs:
        return std::fabs(a);
    case CalcOp::Sqrt:
        return std::sqrt(a);
    case CalcOp::Floor:
        return std::floor(a);
    case CalcOp::Ceiling:
        return std::ceil(a);
    case CalcOp::Round:
        // Halves go up, also below zero, where std::round would go away from zero: -2.5 gives
        // floor(-2.0) = -2.
        return std::floor(a + 0.5);
    case CalcOp::Truncate:
        return std::trunc(a);
    case CalcOp::Cvi:
        return static_cast<double>(ToInt(a));
    case CalcOp::Sin:
        return std::sin(a * kRadians);
    case CalcOp::Cos:
        return std::cos(a * kRadians);
    case CalcOp::Ln:
        return std::log(a);
    case CalcOp::Log:
        return std::log10(a);
    case CalcOp::Not:
        return FromBool(ToInt(a) == 0);
    default:
        return a; // cvr
    }
}

// Together with IsUnary this decides the route in Apply. An operator missing from both lists ends
// in the default case of StackOperator and is run as roll.
bool IsBinary(CalcOp op) {
    switch (op) {
    case CalcOp::Add:
    case CalcOp::Sub:
    case CalcOp::Mul:
    case CalcOp::Div:
    case CalcOp::Idiv:
    case CalcOp::Mod:
    case CalcOp::Atan:
    case CalcOp::Exp:
    case CalcOp::Eq:
    case CalcOp::Ne:
    case CalcOp::Gt:
    case CalcOp::Ge:
    case CalcOp::Lt:
    case CalcOp::Le:
    case CalcOp::And:
    case CalcOp::Or:
    case CalcOp::Xor:
    case CalcOp::Bitshift:
        return true;
    default:
        return false;
    }
}

bool IsUnary(CalcOp op) {
    switch (op) {
    case CalcOp::Neg:
    case CalcOp::Abs:
    case CalcOp::Sqrt:
    case CalcOp::Floor:
    case CalcOp::Ceiling:
    case CalcOp::Round:
    case CalcOp::Truncate:
    case CalcOp::Cvi:
    case CalcOp::Cvr:
    case CalcOp::Sin:
    case CalcOp::Cos:
    case CalcOp::Ln:
    case CalcOp::Log:
    case CalcOp::Not:
        return true;
    default:
        return false;
    }
}

// The top `count` values of the stack, or none when it holds fewer.
bool Has(const Stack& stack, std::int64_t count) {
    // The sign is tested first, since a negative count from the program would become a huge
    // unsigned number in the cast.
    return count >= 0 && static_cast<std::uint64_t>(count) <= stack.size();
}

// Takes the shift from the top and the count from below it, then turns that many values toward the
// top: 1 2 3 with count 3 and shift 1 becomes 3 1 2.
bool Roll(Stack& stack) {
    if (!Has(stack, 2)) {
        return false;
    }
    const std::int64_t j = ToInt(stack.back());
    const std::int64_t count = ToInt(stack[stack.size() - 2]);
    stack.resize(stack.size() - 2);
    if (!Has(stack, count)) {
        return false;
    }
    // Count 0 must not reach the remainder below, which would divide by it.
    if (count == 0) {
        return true;
    }
    // % keeps the sign of j, so count is added to bring the shift into 0 to count - 1: j = -1 with
    // count 3 gives 2, and 1 2 3 becomes 2 3 1.
    const std::int64_t shift = ((j % count) + count) % count;
    const auto first = stack.end() - static_cast<std::ptrdiff_t>(count);
    std::rotate(first, stack.end() - static_cast<std::ptrdiff_t>(shift), stack.end());
    return true;
}

// copy is not listed because its growth depends on its operand; its own case compares the sum with
// maxStack.
bool Grows(CalcOp op) {
    return op == CalcOp::True || op == CalcOp::False || op == CalcOp::Dup || op == CalcOp::Index;
}

// Relies on Apply having refused an empty stack for all but true and false, so pop and dup can use
// the top without a test.
bool StackOperator(CalcOp op, Stack& stack, std::size_t maxStack) {
    if (Grows(op) && stack.size() >= maxStack) {
        return false;
    }
    switch (op) {
    case CalcOp::True:
    case CalcOp::False:
        stack.push_back(FromBool(op == CalcOp::True));
        return true;
    case CalcOp::Pop:
        stack.pop_back();
        return true;
    case CalcOp::Exch:
        if (!Has(stack, 2)) {
            return false;
        }
        std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
        return true;
    case CalcOp::Dup:
        stack.push_back(stack.back());
        return true;
    case CalcOp::Copy: {
        const std::int64_t count = ToInt(stack.back());
        stack.pop_back();
        if (!Has(stack, count) || stack.size() + static_cast<std::size_t>(count) > maxStack) {
            return false;
        }
        stack.insert(stack.end(), stack.end() - static_cast<std::ptrdiff_t>(count), stack.end());
        return true;
    }
    case CalcOp::Index: {
        const std::int64_t at = ToInt(stack.back());
        stack.pop_back();
        if (!Has(stack, at + 1)) {
            return false;
        }
        stack.push_back(stack[stack.size() - 1 - static_cast<std::size_t>(at)]);
        return true;
    }
    default:
        return Roll(stack);
    }
}

// Every operator but true and false needs at least one operand.
bool Apply(CalcOp op, Stack& stack, std::size_t maxStack) {
    if (op != CalcOp::True && op != CalcOp::False && stack.empty()) {
        return false;
    }
    if (IsUnary(op)) {
        stack.back() = Unary(op, stack.back());
        return true;
    }
    if (!IsBinary(op)) {
        return StackOperator(op, stack, maxStack);
    }
    if (!Has(stack, 2)) {
        return false;
    }
    // The second operand lies on top: 1 2 sub takes b = 2, then a = 1, and gives -1. The result
    // overwrites a, leaving the stack one shorter.
    const double b = stack.back();
    stack.pop_back();
    const std::optional<double> result = Binary(op, stack.back(), b);
    if (!result) {
        return false;
    }
    stack.back() = *result;
    return true;
}

} // namespace

std::unique_ptr<C_PDF_Function_Type4>
C_PDF_Function_Type4::Make(const S_PDF_Object& stream, const S_PDF_FunctionContext& context) {
    std::optional<std::vector<double>> domain = ReadPairs(stream, "Domain", context);
    std::optional<std::vector<double>> range = ReadPairs(stream, "Range", context);
    if (!domain || !range || !stream.Is(PdfType::Stream)) {
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> text = context.resolver.DecodeStream(stream);
    if (!text || text->empty()) {
        return nullptr;
    }
    // The limit applies to the decoded bytes, since a small compressed stream can unpack to a long
    // program.
    if (static_cast<std::int64_t>(text->size()) > context.limits.maxCalculatorProgramBytes) {
        context.resolver.Warnings().Add("calculator function program too long");
        return nullptr;
    }
    std::optional<PdfCalculatorProgram> program = PdfCalculatorProgram::Compile(
        *text, context.readerLimits, context.limits.maxCalculatorNesting);
    if (!program) {
        return nullptr;
    }
    return std::make_unique<C_PDF_Function_Type4>(MadeTag{}, std::move(*domain), std::move(*range),
                                                  std::move(*program),
                                                  context.limits.maxCalculatorStack);
}

// A stack limit below 1 counts as 1; cast without std::max, a negative one would become a huge
// bound.
C_PDF_Function_Type4::C_PDF_Function_Type4(MadeTag,
                                           std::vector<double> domain,
                                           std::vector<double> range,
                                           PdfCalculatorProgram program,
                                           int maxStack)
    : C_PDF_Function(std::move(domain), std::move(range), 0), program(std::move(program)),
      maxStack(static_cast<std::size_t>(std::max(maxStack, 1))) {
    // One output for each Range pair. The parameter `range` has been moved into the base, so the
    // count must come from the member, through this->.
    n = static_cast<int>(this->range.size() / 2);
}

bool C_PDF_Function_Type4::Run() {
    const std::vector<S_CalcInstruction>& code = program.Code();
    for (std::size_t pc = 0; pc < code.size(); ++pc) {
        const S_CalcInstruction& step = code[pc];
        switch (step.kind) {
        case S_CalcInstruction::Kind::Number:
            if (stack.size() >= maxStack) {
                return false;
            }
            stack.push_back(step.number);
            break;
        case S_CalcInstruction::Kind::Operator:
            if (!Apply(step.op, stack, maxStack)) {
                return false;
            }
            break;
        case S_CalcInstruction::Kind::JumpIfFalse: {
            if (stack.empty()) {
                return false;
            }
            // Truncation makes a condition strictly between -1 and 1 false, 0.5 included; the
            // comparisons leave exactly 1 or 0.
            const bool condition = ToInt(stack.back()) != 0;
            stack.pop_back();
            // The loop's ++pc still follows, so skip is the number of instructions passed over. In
            // { 10 } { 20 } ifelse the jump at 0 has skip 2: false moves pc to 2, then 3, where 20
            // is pushed.
            pc += condition ? 0 : step.skip;
            break;
        }
        case S_CalcInstruction::Kind::Jump:
            pc += step.skip;
            break;
        }
    }
    return true;
}

int C_PDF_Function_Type4::Evaluate(std::span<const double> inputs) {
    stack.clear();
    for (int j = 0; j < m; ++j) {
        stack.push_back(Input(inputs, j));
    }
    // The outputs are reset only after this test. With one Range pair, { dup } leaves two values
    // for one output and gives -1.
    if (program.Code().empty() || !Run() || stack.size() != static_cast<std::size_t>(n)) {
        return -1;
    }
    std::vector<double>& out = ResetOutputs();
    for (int k = 0; k < n; ++k) {
        // The bottom of the stack is output 0 and the top is the last output.
        out[static_cast<std::size_t>(k)] = ClipToRange(stack[static_cast<std::size_t>(k)], k);
    }
    return n;
}

} // namespace Vantrel::QST

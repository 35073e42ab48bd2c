#pragma once

#include "pdf/render/colour/C_PDF_Function.h"
#include "pdf/render/colour/PdfCalculatorProgram.h"

namespace Vantrel::QST {

// PostScript calculator function: the inputs are pushed (the last on top), the program runs,
// and the stack must then hold exactly n values, which become the outputs clipped to Range.
// The operand stack is bounded (maxCalculatorStack) and the program, having no loops, runs at
// most once through its instructions, so every evaluation ends. Stack overflow or underflow,
// a division by zero and a wrong final stack give -1. One thread (the stack is reused).
class C_PDF_Function_Type4 final : public C_PDF_Function {
  public:
    // Null without Domain, Range or stream data, with a program longer than
    // maxCalculatorProgramBytes, or one that does not compile.
    [[nodiscard]] static std::unique_ptr<C_PDF_Function_Type4>
    Make(const S_PDF_Object& stream, const S_PDF_FunctionContext& context);

    [[nodiscard]] int Evaluate(std::span<const double> inputs) override;

  private:
    struct MadeTag {};

  public:
    C_PDF_Function_Type4(MadeTag,
                         std::vector<double> domain,
                         std::vector<double> range,
                         PdfCalculatorProgram program,
                         int maxStack);

  private:
    [[nodiscard]] bool Run();

    PdfCalculatorProgram program;
    std::size_t maxStack;
    std::vector<double> stack;
};

} // namespace Vantrel::QST

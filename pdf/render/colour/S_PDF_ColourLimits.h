#pragma once

#include "platform/color/IccProfile.h"

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// Bounds on the functions and colour spaces of one document, beside the reader's S_PDF_Limits.
// One object is owned by the document (or conversion job) and passed by reference; nothing
// reads them from a global. Plain data, immutable once the document is open.
struct S_PDF_ColourLimits {
    // Inputs and outputs of one function and components of one colour: DeviceN allows 32
    // colourants, so no real function needs more.
    int maxFunctionComponents = 32;

    // Bytes of one sampled function's table. A 4-input CMYK table of 33 points per input at
    // 16 bits is about 9 MiB; 64 MiB leaves room and refuses a forged Size before allocation.
    std::int64_t maxSampleTableBytes = std::int64_t{64} << 20;

    // Samples (grid points times outputs) of one sampled function. The CMYK table above holds
    // about 4.7 million; 2^24 refuses a forged Size of small samples that the byte cap lets by.
    std::int64_t maxSampleCount = std::int64_t{1} << 24;

    // Stitching functions inside each other. Writers nest two or three; 16 stops a
    // self-including or absurdly deep tree early.
    int maxFunctionNesting = 16;

    // Sub-functions of one stitching function. Gradients with a few hundred stops exist.
    int maxStitchedFunctions = 4096;

    // Bytes of one PostScript calculator program. Real programs are under a few KiB.
    std::int64_t maxCalculatorProgramBytes = std::int64_t{64} << 10;

    // Operand stack of a calculator program: the limit the file format itself sets.
    int maxCalculatorStack = 100;

    // Procedures of a calculator program inside each other.
    int maxCalculatorNesting = 32;

    // Colour spaces inside each other (Indexed bases, ICC and tint alternates). The format
    // allows two levels; 8 is slack for odd writers and stops a chain before it runs long.
    int maxColorSpaceNesting = 8;

    // Bytes of one embedded ICC profile.
    std::size_t maxProfileBytes = Platform::Color::IccProfile::kMaxProfileBytes;
};

} // namespace Vantrel::QST

#pragma once

#include "tests/fixtures/RunProgram.h"
#include "writers/document/testing/OutputCheck.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::Testing {

// Fixtures shared by the tests of the OpenDocument text output.

// Two Letter pages for Ghostscript: on the first a heading, an RGB image of 160 x 120 points
// at (72, 112) from the top-left corner, a rectangle of 200 x 150 points stroked with a 2-point
// pen at (330, 112), a closing line and a caption turned up by a quarter in the left margin;
// on the second only an image of 400 x 300 points at (100, 192).
inline constexpr const char* kPicturesPostScript = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 14 scalefont setfont 72 740 moveto (Pictures on the page) show
gsave 72 560 translate 160 120 scale 4 3 8 [4 0 0 -3 0 3]
<ff0000 00ff00 0000ff ffff00 ff00ff 00ffff 808080 000000 ffffff 804020 204080 408020>
false 3 colorimage grestore
2 setlinewidth 330 530 200 150 rectstroke
/Helvetica findfont 11 scalefont setfont 72 500 moveto (Closing line of text) show
gsave 50 480 translate 90 rotate 0 0 moveto (Caption turned by a quarter) show grestore
showpage
gsave 100 300 translate 400 300 scale 4 3 8 [4 0 0 -3 0 3]
<204080 408020 804020 ffffff 000000 808080 00ffff ff00ff ffff00 0000ff 00ff00 ff0000>
false 3 colorimage grestore
showpage
)";

// A page of KIND (columns2, columns3: a heading over the columns of running text and a footer
// in the bottom margin) from make-layout-pdf.py, with its words in reading order beside it as
// FILE.txt.
inline void MakeLayoutPdf(const std::string& kind, const std::filesystem::path& pdf) {
    const ProgramRun made = RunProgram(
        {"python3", SourceDir() + "/tests/fixtures/make-layout-pdf.py", kind, pdf.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
}

} // namespace Vantrel::Testing

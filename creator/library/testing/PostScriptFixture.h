#pragma once

#include <string>

// A small DSC PostScript job as CUPS hands one on: Letter pages with text in two base-14
// fonts, a colour and a grey picture, "%%Pages" and "%%BoundingBox" in its header. Tests and
// the benchmark turn it into PDF.
namespace Vantrel::Testing {

inline std::string MakePostScriptJob(int pages) {
    std::string ps =
        "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n%%Pages: " + std::to_string(pages) +
        "\n%%DocumentMedia: Letter 612 792 0 () ()\n%%EndComments\n"
        "%%BeginSetup\n<< /PageSize [612 792] >> setpagedevice\n%%EndSetup\n";
    for (int page = 1; page <= pages; ++page) {
        const std::string n = std::to_string(page);
        ps += "%%Page: " + n + " " + n + "\n";
        ps += "/Helvetica findfont 18 scalefont setfont 72 720 moveto (Page " + n +
              " of the job) show\n";
        for (int line = 0; line < 30; ++line) {
            ps += "/Times-Roman findfont 11 scalefont setfont 72 " +
                  std::to_string(690 - line * 14) +
                  " moveto (The quick brown fox jumps over the lazy dog, line " +
                  std::to_string(line) + ".) show\n";
        }
        // A 64 x 64 colour ramp and a grey one, each row made by a procedure.
        ps += "gsave 350 80 translate 200 200 scale /row 192 string def "
              "0 1 191 { row exch dup 5 mul 255 and put } for "
              "64 64 8 [64 0 0 64 0 0] { row } false 3 colorimage grestore\n";
        ps += "gsave 80 80 translate 200 200 scale /grey 64 string def "
              "0 1 63 { grey exch dup 4 mul put } for "
              "64 64 8 [64 0 0 64 0 0] { grey } image grestore\n";
        ps += "showpage\n";
    }
    ps += "%%EOF\n";
    return ps;
}

} // namespace Vantrel::Testing

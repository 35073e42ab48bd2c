#pragma once

#include "tests/fixtures/PdfBuilder.h"

#include <filesystem>
#include <string>

// Test support: the text and picture documents that the presentation outputs are checked on
// (the direct ODP writer, and the layout writer's presentation and publication). One thread.
namespace Vantrel::Testing {

// Two pages of prose: a title, a paragraph of full lines and one of short lines, and a
// closing line in bold; the second page repeats them in other words.
inline constexpr const char* kProsePages = R"(%!PS
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Quarterly Harvest Report) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (The orchard gave more apples than any year before, and the pears) show
72 676 moveto (followed close behind; the growers sold most of them at the market) show
72 662 moveto (in town, where the prices held firm through the whole of the autumn.) show
72 630 moveto (Costs stayed low.) show
72 616 moveto (Rain came late.) show
/Times-Bold findfont 11 scalefont setfont 72 580 moveto (Bold words stand out here.) show
showpage
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Winter Storage Notes) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (Apples keep best in a cool cellar with air moving between the crates,) show
72 676 moveto (and each crate is turned once a week so that no fruit lies too long on) show
72 662 moveto (the same side; soft or bruised fruit is taken out before it spoils.) show
/Courier findfont 10 scalefont setfont 72 600 moveto (crates: 240  cellars: 3) show
showpage
)";

// Picture items and their caption: an RGB image (written as JPEG) and a grey image with a soft
// mask (kept transparent as PNG).
inline void WritePicturePdf(const std::filesystem::path& file) {
    std::string rgb;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            rgb += {static_cast<char>(x * 6), static_cast<char>(y * 8),
                    static_cast<char>(((x / 5 + y / 5) % 2) * 255)};
        }
    }
    std::string grey;
    std::string alpha;
    for (int i = 0; i < 32 * 32; ++i) {
        grey.push_back(static_cast<char>((i % 32) * 8));
        alpha.push_back(static_cast<char>(i / 32 < 16 ? 255 : 90));
    }
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Im2 8 0 R >> >> >>");
    pdf.AddStream("", "q 160 0 0 120 40 140 cm /Im1 Do Q q 64 0 0 64 260 160 cm /Im2 Do Q "
                      "BT /F1 12 Tf 40 110 Td (Two pictures and their caption) Tj ET");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 40 /Height 30 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 /Filter /FlateDecode",
                  Deflate(rgb));
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8",
                  alpha);
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8 /SMask 7 0 R",
                  grey);
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

} // namespace Vantrel::Testing

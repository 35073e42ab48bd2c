#pragma once

#include "tests/fixtures/PdfBuilder.h"

#include <string>
#include <string_view>
#include <vector>

// Test support: small PDF documents for the HTML and image writers. One thread.
namespace Vantrel::Testing {

struct TestPage {
    int width;
    int height;
    std::string content;
};

// Pages sharing three fonts: /F1 Helvetica-Bold, /F2 Times-Roman, /F3 Courier (WinAnsi).
inline PdfBuilder PagesDocument(const std::vector<TestPage>& pages,
                                std::string_view thirdFontName = "Courier") {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    }
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                  " >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
                  "/Encoding /WinAnsiEncoding >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                  "/Encoding /WinAnsiEncoding >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(thirdFontName) +
                  " /Encoding /WinAnsiEncoding >>");
    for (const TestPage& page : pages) {
        const int self = pdf.AddObject("");
        pdf.SetObject(self, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                                std::to_string(page.width) + " " + std::to_string(page.height) +
                                "] /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >> "
                                "/Contents " +
                                std::to_string(self + 1) + " 0 R >>");
        pdf.AddStream("", page.content);
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

// Lines of text as content: each at (x, y) in PDF units with its font and size.
struct TestLine {
    const char* font;
    int size;
    int x;
    int y;
    std::string text; // PDF string body, already escaped
};

inline std::string LinesContent(const std::vector<TestLine>& lines) {
    std::string content = "BT ";
    for (const TestLine& line : lines) {
        content += '/';
        content += line.font;
        content += ' ';
        content += std::to_string(line.size);
        content += " Tf 1 0 0 1 ";
        content += std::to_string(line.x);
        content += ' ';
        content += std::to_string(line.y);
        content += " Tm (";
        content += line.text;
        content += ") Tj ";
    }
    return content + "ET";
}

// Three pages: a report page (a red block at the top left, a bold title and Times prose), a
// tall page of Courier lines, and a page with only a blue block.
inline PdfBuilder ReportDocument() {
    const std::string first =
        "1 0 0 rg 20 220 60 40 re f 0 g " +
        LinesContent({{"F1", 16, 100, 250, "Quarterly report"},
                      {"F2", 11, 100, 220, "Sales rose by nine percent in the spring months,"},
                      {"F2", 11, 100, 205, "while costs stayed close to the level of last year."},
                      {"F2", 11, 100, 190, "The northern stores opened two new branches."},
                      {"F2", 11, 40, 150, "Outlook"},
                      {"F2", 11, 40, 130, "Orders for the autumn are already ahead of plan."}});
    const std::string second =
        LinesContent({{"F3", 10, 30, 350, "listing one: alpha beta gamma"},
                      {"F3", 10, 30, 330, "listing two: delta epsilon zeta"},
                      {"F3", 10, 30, 100, "the last line of the tall page"}});
    return PagesDocument(
        {{400, 300, first}, {300, 400, second}, {200, 100, "0 0 1 rg 10 10 50 50 re f"}});
}

} // namespace Vantrel::Testing

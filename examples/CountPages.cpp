// The shortest way into the engine: open a document of any kind the engine reads (PDF, XPS,
// TIFF, BMP, PNG, JPEG, GIF) and count its pages.
//
//   example-count-pages FILE
//
// prints "FILE: N pages" and each page's size as shown, in points.
#include "sources/document/C_Document.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: example-count-pages FILE\n";
        return 2;
    }
    try {
        const auto document = Vantrel::QST::C_Document::Open(argv[1]);
        std::cout << argv[1] << ": " << document->PageCount() << " pages\n";
        for (std::int32_t page = 1; page <= document->PageCount(); ++page) {
            if (const auto size = document->PageSize(page)) {
                std::cout << "page " << page << ": " << size->widthPt << " x " << size->heightPt
                          << " pt\n";
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

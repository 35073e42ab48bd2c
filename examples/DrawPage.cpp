// Draws one page of a document to a PNG file.
//
//   example-draw-page FILE PAGE SCALE OUT.png
//
// SCALE is device pixels per point (1 draws at 72 dpi, 2 at 144 dpi). The page comes back as a
// surface of the graphics layer (premultiplied ARGB32), which writes itself as a PNG.
#include "sources/document/C_Document.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string_view>

namespace {

template <typename T> bool Parse(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    std::int32_t page = 0;
    double scale = 0;
    if (argc != 5 || !Parse(argv[2], page) || !Parse(argv[3], scale)) {
        std::cerr << "usage: example-draw-page FILE PAGE SCALE OUT.png\n";
        return 2;
    }
    try {
        const auto document = Vantrel::QST::C_Document::Open(argv[1]);
        // A viewer passes a poll that turns true when the user scrolls on; here nothing stops it.
        const auto surface = document->DrawPage(page, scale);
        if (!surface || surface->WritePng(argv[4]) != Vantrel::Platform::Gfx::Status::Ok) {
            std::cerr << "error: cannot write " << argv[4] << '\n';
            return 1;
        }
        std::cout << surface->Width() << " x " << surface->Height() << " pixels\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

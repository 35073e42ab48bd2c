#include "pdf/render/images/ImageSampleLayout.h"

#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

namespace Vantrel::QST {

namespace {

// How far into the data the SIZ marker is looked for: JP2 headers put their boxes (signature,
// file type, a header that names the colour space, possibly an ICC profile) before the codestream;
// a few hundred kilobytes covers the largest profiles.
constexpr std::size_t kJpxHeaderScan = std::size_t{1} << 19;

const S_PDF_Object* LastFilter(const S_PDF_Object& dictionary) {
    const S_PDF_Object* filter = dictionary.Lookup("Filter");
    if (filter == nullptr || !filter->Is(PdfType::Array)) {
        return filter;
    }
    const S_PDF_Object* last = filter->firstChild.get();
    for (std::size_t guard = 0; last != nullptr && last->next != nullptr && guard < 64; ++guard) {
        last = last->next.get();
    }
    return last;
}

} // namespace

bool IsJpxImage(const S_PDF_XObject& record) {
    const S_PDF_Object* dictionary = record.dictionary.get();
    const S_PDF_Object* filter = dictionary != nullptr ? LastFilter(*dictionary) : nullptr;
    return filter != nullptr && filter->IsName("JPXDecode");
}

S_ImageSampleLayout ReadJpxLayout(std::span<const std::uint8_t> data) {
    const std::size_t end = std::min(data.size(), kJpxHeaderScan);
    for (std::size_t i = 0; i + 1 < end; ++i) {
        if (data[i] != 0xFF || data[i + 1] != 0x51) {
            continue;
        }
        // SIZ: Lsiz, Rsiz (2 each), eight 4-byte sizes, Csiz (2), then Ssiz per component.
        const std::size_t csiz = i + 2 + 2 + 2 + 32;
        if (csiz + 2 >= data.size()) {
            return {};
        }
        const int components = (data[csiz] << 8) | data[csiz + 1];
        const int bits = (data[csiz + 2] & 0x7F) + 1;
        if (components < 1 || components > 16384 || bits > 38) {
            return {};
        }
        return {components, bits, true};
    }
    return {};
}

S_ImageSampleLayout ImageSampleLayout(const S_PDF_XObject& record) {
    if (record.imageMask != 0) {
        return {1, 1, false};
    }
    const bool jpx = IsJpxImage(record);
    if (jpx && record.dictionary != nullptr && record.dictionary->Lookup("ColorSpace") == nullptr) {
        S_ImageSampleLayout layout = ReadJpxLayout(record.dictionary->Payload());
        if (record.bitsPerComponent > 0) {
            layout.bits = record.bitsPerComponent;
        }
        return layout;
    }
    S_ImageSampleLayout layout;
    layout.components = record.colorSpace != nullptr && record.colorSpace->colorSpace != nullptr
                            ? record.colorSpace->Components()
                            : 0;
    layout.bits = record.bitsPerComponent > 0 ? record.bitsPerComponent : 0;
    if (jpx && layout.bits == 0) {
        layout.bits = ReadJpxLayout(record.dictionary->Payload()).bits;
    }
    return layout;
}

} // namespace Vantrel::QST

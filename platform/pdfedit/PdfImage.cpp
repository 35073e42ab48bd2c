/*
 * Turns an image file into a PDF image stream along one of two routes. The file is read whole into
 * memory under a byte limit, and its content, not its extension, picks the route. JPEG data whose
 * header passes the checks is wrapped unchanged, while the other recognised formats, and JPEG data
 * that fails them, are decoded to pixels and written as raw RGB with an optional alpha mask. Both
 * routes build their stream dictionary through the same helper and then add their own colour
 * space. Failures surface as exceptions that name the file.
 */
#include "platform/pdfedit/PdfImage.h"

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageFile.h"
#include "platform/image/SniffImageFormat.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace Vantrel::Platform::PdfEdit {

namespace {

// The size is compared with the limit before the buffer is allocated, so an oversized file costs
// no memory.
std::vector<std::byte> ReadBounded(const std::filesystem::path& file, std::uint64_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        throw std::runtime_error("cannot read the image " + file.string());
    }
    if (size > limit) {
        throw std::runtime_error("the image " + file.string() + " is too large");
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that could not be opened as well as one that became shorter after its size
    // was taken, since a short read also sets the fail state.
    if (!in) {
        throw std::runtime_error("cannot read the image " + file.string());
    }
    return bytes;
}

// Widens to int so that callers can compare with marker values and shift by 8 without losing bits.
// The index is not checked here; callers must keep it in range.
int Byte(std::span<const std::byte> bytes, std::size_t at) {
    return static_cast<int>(std::to_integer<unsigned>(bytes[at]));
}

// The handle from getDict refers to the stream's own dictionary, so keys set here, and later by
// the caller through the returned handle, land in the stream. The caller still has to set
// /ColorSpace, and the sample data must have 8 bits per component.
QPDFObjectHandle ImageDictionary(QPDFObjectHandle stream, int width, int height) {
    auto dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return dict;
}

// Declared ahead of its definition because JpegImage falls back to it.
PdfImage
DecodedImage(QPDF& pdf, std::span<const std::byte> bytes, const std::filesystem::path& file);

PdfImage JpegImage(QPDF& pdf, std::vector<std::byte> bytes, const std::filesystem::path& file) {
    JpegHeader header;
    if (!ReadJpegHeader(bytes, header)) {
        // A coding that PDF readers need not take (arithmetic, lossless, 12-bit samples):
        // decoded and written as pixels instead.
        return DecodedImage(pdf, bytes, file);
    }
    // This route skips the decoder, so the side limits are applied here to the sizes from the
    // header.
    const Image::ImageLimits limits;
    if (header.width > limits.maxSide || header.height > limits.maxSide) {
        throw std::runtime_error("the image " + file.string() + " is too large");
    }
    // The length is passed explicitly because JPEG data contains zero bytes.
    auto stream =
        pdf.newStream(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    auto dict = ImageDictionary(stream, header.width, header.height);
    const char* space = header.components == 1   ? "/DeviceGray"
                        : header.components == 4 ? "/DeviceCMYK"
                                                 : "/DeviceRGB";
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
    // The Adobe marker can also occur in files with three components, so the component count is
    // tested too. Each "1 0" pair reverses one of the four channels: sample 0 becomes 1.0 and
    // sample 255 becomes 0.0.
    if (header.components == 4 && header.adobeInverted) {
        dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    }
    // Declares that the stream bytes are already DCT encoded. Without this key a reader would take
    // the compressed file for raw samples.
    dict.replaceKey("/Filter", QPDFObjectHandle::newName("/DCTDecode"));
    return {stream, header.width, header.height};
}

PdfImage
DecodedImage(QPDF& pdf, std::span<const std::byte> bytes, const std::filesystem::path& file) {
    Image::ImageFile image;
    if (const auto opened = image.OpenBytes(bytes); !opened) {
        throw std::runtime_error("cannot read the image " + file.string() + ": " + opened.message);
    }
    // The 1 by 1 size is only a starting value; the real dimensions are read from the bitmap after
    // decoding.
    Gfx::Bitmap bitmap(1, 1);
    if (const auto decoded = image.DecodeFrame(0, bitmap); !decoded) {
        throw std::runtime_error("cannot decode the image " + file.string() + ": " +
                                 decoded.message);
    }
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const bool opaque = bitmap.IsOpaque();
    const auto pixels = bitmap.Pixels();
    std::string rgb;
    std::string alpha;
    // Three bytes per pixel: 100 by 50 pixels reserve 15000 bytes. The factors are widened first
    // so that the product is not computed in int.
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows start a stride apart, counted in pixels, and only the first width entries are
        // copied, so padding at a row's end stays out of the PDF data.
        const auto row = pixels.subspan(static_cast<std::size_t>(y) *
                                        static_cast<std::size_t>(bitmap.GetStride()));
        for (int x = 0; x < width; ++x) {
            const Gfx::Argb pixel = row[static_cast<std::size_t>(x)];
            rgb += static_cast<char>(Gfx::RedOf(pixel));
            rgb += static_cast<char>(Gfx::GreenOf(pixel));
            rgb += static_cast<char>(Gfx::BlueOf(pixel));
            // Alpha goes into a separate string with one byte per pixel, in the same order as the
            // colours. It stays empty for an opaque bitmap.
            if (!opaque) {
                alpha += static_cast<char>(Gfx::AlphaOf(pixel));
            }
        }
    }
    auto stream = pdf.newStream(rgb);
    auto dict = ImageDictionary(stream, width, height);
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    if (!opaque) {
        // The soft mask is an image of its own with the same size, in gray, where 0 is fully
        // transparent and 255 fully opaque.
        auto mask = pdf.newStream(alpha);
        auto maskDict = ImageDictionary(mask, width, height);
        maskDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        dict.replaceKey("/SMask", mask);
    }
    return {stream, width, height};
}

} // namespace

// Walks the marker segments from the start until the first frame header decides the result. On
// false the header may already hold values, for example the size from a lossless frame, so callers
// must not use it then.
bool ReadJpegHeader(std::span<const std::byte> bytes, JpegHeader& header) {
    header = {};
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    // Four bytes cover the marker and its length field, so the reads up to at + 3 stay inside the
    // data.
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF) {
            return false;
        }
        const int marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // These markers stand alone with no length field; reading one would misinterpret the bytes
        // that follow as a segment size.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false; // image data before any frame header
        }
        // The length is big-endian and counts its own two bytes but not the marker. With 00 11 it
        // is 17, so the body holds 15 bytes and the next marker lies 19 bytes after this one.
        const std::size_t length =
            static_cast<std::size_t>(Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
        if (length < 2 || at + 2 + length > bytes.size()) {
            return false;
        }
        const std::size_t body = at + 4;
        // The length test comes first and guarantees 12 body bytes for the tag comparison. Only a
        // marker placed before the frame header is noticed, because the walk ends there.
        if (marker == 0xEE && length >= 14 && Byte(bytes, body) == 'A' &&
            Byte(bytes, body + 1) == 'd' && Byte(bytes, body + 2) == 'o' &&
            Byte(bytes, body + 3) == 'b' && Byte(bytes, body + 4) == 'e') {
            header.adobeInverted = true;
        }
        // C4, C8 and CC lie within the range of frame markers but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two length bytes plus the six body bytes read below: sample precision, height, width
            // and component count.
            if (length < 8) {
                return false;
            }
            // Height is stored before width. The bytes 02 58 give 2 * 256 + 88 = 600.
            header.height = Byte(bytes, body + 1) << 8 | Byte(bytes, body + 2);
            header.width = Byte(bytes, body + 3) << 8 | Byte(bytes, body + 4);
            header.components = Byte(bytes, body + 5);
            const bool sequential = marker <= 0xC2; // baseline, extended, progressive
            return sequential && header.width > 0 && header.height > 0 &&
                   (header.components == 1 || header.components == 3 || header.components == 4) &&
                   Byte(bytes, body) == 8;
        }
        at += 2 + length;
    }
    return false;
}

PdfImage MakeImageXObject(QPDF& pdf, const std::filesystem::path& file) {
    const Image::ImageLimits limits;
    std::vector<std::byte> bytes = ReadBounded(file, limits.maxFileBytes);
    // The buffer is moved only into the JPEG route, which takes ownership; the decoding route just
    // views it for the length of the call.
    switch (Image::SniffImageFormat(bytes)) {
    case Image::ImageFileFormat::Jpeg:
        return JpegImage(pdf, std::move(bytes), file);
    case Image::ImageFileFormat::Unknown:
        throw std::runtime_error("the file " + file.string() + " is no image that can be read");
    default:
        return DecodedImage(pdf, bytes, file);
    }
}

} // namespace Vantrel::Platform::PdfEdit

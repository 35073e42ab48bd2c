/*
 * Loads an image file into the PDF library, either as it stands or by way of a temporary BMP, and
 * returns the outcome as a CError. The extension alone decides which way is taken; the content is
 * not looked at until a decoder gets it. The checks run from the cheapest up: empty path,
 * existence, extension, then conversion and the library call. The helpers report failure by
 * throwing StepFailure, so they belong inside the body handed to RunStep, which turns the
 * exception into the returned record.
 */
#include "creator/postprocess/QPAddImageFromFile.h"

#include "common/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageFile.h"

#include <array>
#include <fstream>
#include <system_error>

namespace Vantrel::KRD {

namespace {

// Forms the middle byte of the location ids raised here: site 0x0D gives 0x14860D.
constexpr std::uint8_t kMethod = 0x86;
constexpr std::string_view kName = "QPAddImageFromFile";

struct ImageExtension {
    std::string_view extension;
    ImageRoad road;
};

// Entries need the dot and lower case, because the lookup compares them exactly with the folded
// extension. The size has to match the number of entries: a spare slot would hold an empty
// extension with road Direct, and a file without an extension would then match it.
constexpr std::array<ImageExtension, 24> kImageExtensions{{
    {".bmp", ImageRoad::Direct},  {".jpg", ImageRoad::Direct},   {".jpeg", ImageRoad::Direct},
    {".gif", ImageRoad::Direct},  {".png", ImageRoad::Direct},   {".wmf", ImageRoad::Direct},
    {".emf", ImageRoad::Direct},  {".mng", ImageRoad::Convert},  {".jng", ImageRoad::Convert},
    {".ico", ImageRoad::Convert}, {".tiff", ImageRoad::Convert}, {".tif", ImageRoad::Convert},
    {".tga", ImageRoad::Convert}, {".pcx", ImageRoad::Convert},  {".wbmp", ImageRoad::Convert},
    {".jp2", ImageRoad::Convert}, {".j2k", ImageRoad::Convert},  {".jpc", ImageRoad::Convert},
    {".j2c", ImageRoad::Convert}, {".pgx", ImageRoad::Convert},  {".ras", ImageRoad::Convert},
    {".pnm", ImageRoad::Convert}, {".pgm", ImageRoad::Convert},  {".ppm", ImageRoad::Convert},
}};

// Folds only A to Z, so the result does not depend on the locale. "mark.TIF" gives ".tif"; a name
// without an extension gives an empty string, which matches no entry.
std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (auto& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

[[noreturn]] void Fail(TErrorCode code, std::uint8_t site, const std::string& text) {
    throw StepFailure({code, StepLocation(kMethod, site), 0},
                      std::string("CZAROdadazo::QPAddImageFromFile: ") + text);
}

// The temporary file goes again whatever way the step ends.
struct TemporaryImage {
    // Stays empty on the direct road, so the destructor then removes nothing and the caller's own
    // image is left alone.
    std::filesystem::path file;
    ~TemporaryImage() {
        if (!file.empty()) {
            // The error_code overload keeps remove from throwing, which matters in a destructor
            // that may run while a StepFailure is unwinding.
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
};

// The first frame of the image as a BMP file in the temporary one.
void ConvertToBmp(const std::filesystem::path& image, const std::filesystem::path& bmp) {
    Platform::Image::ImageFile file;
    Platform::Gfx::Bitmap bitmap(1, 1);
    // Opening and decoding share site 0x10, so only the message from the image library tells the
    // two apart.
    if (const auto opened = file.Open(image); !opened) {
        Fail(TRN::kFileDamaged, 0x10, "cannot load the image: " + opened.message);
    }
    if (const auto decoded = file.DecodeFrame(0, bitmap); !decoded) {
        Fail(TRN::kFileDamaged, 0x10, "cannot load the image: " + decoded.message);
    }
    Platform::Image::ImageSaveOptions options;
    options.format = Platform::Image::ImageFileFormat::Bmp;
    std::string bytes;
    if (const auto encoded = Platform::Image::EncodeImage(bitmap, options, bytes); !encoded) {
        Fail(TRN::kCannotCreateFile, 0x0D, "cannot save the image as BMP: " + encoded.message);
    }
    std::ofstream out(bmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a disk that fills up on the last write counts
    // as a failure too. It also completes the file before the PDF library reads it.
    out.close();
    if (!out) {
        Fail(TRN::kCannotCreateFile, 0x0D, "cannot save the image as BMP");
    }
}

} // namespace

ImageRoad ImageRoadFor(const std::filesystem::path& file) {
    const std::string extension = LowerExtension(file);
    for (const auto& entry : kImageExtensions) {
        if (entry.extension == extension) {
            return entry.road;
        }
    }
    return ImageRoad::Refused;
}

CError QPAddImageFromFile(CQuickPDF& q,
                          const std::filesystem::path& image,
                          const PostProcessContext& context) {
    return RunStep(context, kName, kMethod, [&] {
        if (image.empty()) {
            Fail(TRN::kWrongParameter, 0x0A, "wrong parameter");
        }
        // With the error_code overload a path that cannot be examined counts as missing, instead
        // of throwing an exception that RunStep would report as code 1.
        std::error_code error;
        if (!std::filesystem::exists(image, error)) {
            Fail(TRN::kCannotOpenFile, 0x0B, "image file doesn't exist: " + image.string());
        }
        CheckAbort(context);
        const ImageRoad road = ImageRoadFor(image);
        if (road == ImageRoad::Refused) {
            Fail(TRN::kFileDamaged, 0x0F, "unsupported image format: " + image.string());
        }
        // Declared outside the branch so that the BMP outlives the library call that reads it.
        TemporaryImage converted;
        std::filesystem::path source = image;
        if (road == ImageRoad::Convert) {
            // Turns the exception into a record that carries the system's error number in its last
            // field, which the other failures here leave at 0.
            try {
                converted.file = context.tempFolder.empty()
                                     ? Common::MakeTempFile("bmp")
                                     : Common::MakeTempFile(context.tempFolder, "bmp");
            } catch (const std::system_error& failure) {
                throw StepFailure({TRN::kCannotCreateFile, StepLocation(kMethod, 0x0D),
                                   static_cast<std::uint32_t>(failure.code().value())},
                                  "CZAROdadazo::QPAddImageFromFile: cannot create a file");
            }
            ConvertToBmp(image, converted.file);
            source = converted.file;
        }
        CheckAbort(context);
        if (q.AddImageFromFile(source, 0) == 0) {
            // Undecodable pictures (WMF and EMF among them) are the signal to print instead.
            Fail(TRN::kFileDamaged, 0x0E, "CQuickPDF::AddImageFromFile() failed: " + q.LastError());
        }
    });
}

} // namespace Vantrel::KRD

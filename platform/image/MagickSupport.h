#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageChecks.h"
#include "platform/image/ImageTypes.h"

#include <Magick++.h>
#include <memory>

// GraphicsMagick's set-up and the conversions between our bitmaps and its images, shared by the
// readers and writers of this folder (not for use outside it).
namespace Vantrel::Platform::Image::Gm {

// Initialises GraphicsMagick once per process; every entry of this folder calls it first.
void EnsureInitialised();

// GraphicsMagick's resource limits (width, height, pixels, memory) from `limits`. They are the
// library's process-wide settings, so each read sets them again from its own limits object.
void ApplyLimits(const ImageLimits& limits);

// The coder name that reads or writes the format ("PNG" ...), empty for Unknown.
[[nodiscard]] const char* CoderName(ImageFileFormat format);

struct ImageInfoDelete {
    void operator()(MagickLib::ImageInfo* info) const noexcept {
        MagickLib::DestroyImageInfo(info);
    }
};
struct ImageListDelete {
    void operator()(MagickLib::Image* images) const noexcept {
        MagickLib::DestroyImageList(images);
    }
};
using ImageInfoHandle = std::unique_ptr<MagickLib::ImageInfo, ImageInfoDelete>;
using ImageListHandle = std::unique_ptr<MagickLib::Image, ImageListDelete>;

// An ExceptionInfo that is cleaned up with its scope.
class ExceptionScope {
  public:
    ExceptionScope() { MagickLib::GetExceptionInfo(&info); }
    ~ExceptionScope() { MagickLib::DestroyExceptionInfo(&info); }
    ExceptionScope(const ExceptionScope&) = delete;
    ExceptionScope& operator=(const ExceptionScope&) = delete;
    [[nodiscard]] MagickLib::ExceptionInfo* Get() { return &info; }
    // The library's reason, or `fallback` when it gave none.
    [[nodiscard]] std::string Reason(const char* fallback) const;
    [[nodiscard]] bool IsError() const { return info.severity >= MagickLib::ErrorException; }

  private:
    MagickLib::ExceptionInfo info;
};

// Reader settings that force the coder of `format` (never guessed from content, so only our
// five coders ever see the bytes) and select frames [first, first + count).
[[nodiscard]] ImageInfoHandle ReaderInfo(ImageFileFormat format, unsigned first, unsigned count);

// The bitmap as a GraphicsMagick image of the same pixels, alpha kept.
[[nodiscard]] ::Magick::Image ToMagickImage(const Gfx::Bitmap& bitmap);

// The pixels of a decoded image into `out` (sized to match). Fails when the image exceeds
// `limits` or its pixels cannot be exported.
[[nodiscard]] ImageResult
FromMagickImage(const MagickLib::Image& image, const ImageLimits& limits, Gfx::Bitmap& out);

// The luminance of a decoded image without transparency into `out` (sized to match). Fails
// for an image with an alpha channel, one past `limits` and pixels that cannot be exported.
[[nodiscard]] ImageResult
GreyFromMagickImage(const MagickLib::Image& image, const ImageLimits& limits, GreyFrame& out);

} // namespace Vantrel::Platform::Image::Gm

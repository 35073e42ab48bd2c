#include "pdf/render/images/EncodeItemPicture.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpace.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "pdf/render/images/CreateBitmapFromImageRecord.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/SniffImageFormat.h"

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

namespace Gfx = Platform::Gfx;
namespace Image = Platform::Image;

// Visually lossless; quality 100 makes files about three times as large for no visible gain.
constexpr int kJpegQuality = 90;
// How the picture drawer records a picture drawn with its first row at the bottom, and one
// drawn turned a quarter.
constexpr std::int32_t kMirroredTopToBottom = 3;
constexpr std::int32_t kTurned = 2;

// Whether the crop (x, y, width, height as fractions; all 0 for none) leaves every pixel of a
// w x h image: the drawing records an unclipped picture as 0, 0, 1, 1, and a clip that lies
// on the picture's edges gives fractions within half a pixel of them.
bool WholeImage(const std::array<float, 4>& crop, std::int32_t w, std::int32_t h) {
    if (crop[0] == 0.0F && crop[1] == 0.0F && crop[2] == 0.0F && crop[3] == 0.0F) {
        return true;
    }
    const double halfX = 0.5 / std::max(w, 1);
    const double halfY = 0.5 / std::max(h, 1);
    return crop[0] < halfX && crop[1] < halfY && crop[0] + crop[2] > 1.0 - halfX &&
           crop[1] + crop[3] > 1.0 - halfY;
}

std::unique_ptr<Gfx::Bitmap> BitmapOf(S_PDF_XObject& record,
                                      const S_FixedPosSize_TextItem& item,
                                      bool downsample,
                                      const S_PDF_Limits& limits) {
    if (record.kind != S_PDF_XObject::Kind::Image || record.length < 0) {
        return nullptr;
    }
    S_ImageBitmapRequest request;
    request.visiblePart = WholeImage(item.crop, record.width, record.height) ? nullptr : &item.crop;
    request.reduce = downsample;
    request.maskColour = item.colour | 0xFF000000U;
    request.opaqueBackground = true;
    std::unique_ptr<Gfx::Bitmap> bitmap = CreateBitmapFromImageRecord(record, request, limits);
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
        return nullptr;
    }
    return bitmap;
}

// The image's own JPEG when it can stand for the picture as drawn: a plain JPEG in a grey or
// RGB device space, shown whole, upright, without masks or a Decode array, and not reduced.
// Readers then get the file's pixels as they are, and nothing is decoded or encoded again.
std::optional<S_EncodedPicture>
StoredJpegOf(const S_PDF_XObject& record, const S_FixedPosSize_TextItem& item, bool downsample) {
    if (record.encoding != S_PDF_XObject::Encoding::Jpeg || record.dictionary == nullptr ||
        record.colorSpace == nullptr || record.imageMask != 0 || record.softMask != nullptr ||
        record.stencilMask != nullptr || !record.decode.empty() || !record.colourKey.empty() ||
        !WholeImage(item.crop, record.width, record.height) ||
        item.pictureWord == kMirroredTopToBottom || item.pictureWord == kTurned) {
        return std::nullopt;
    }
    const std::int32_t space = record.colorSpace->TypeCode();
    if (space != S_PDF_ColorSpace::kDeviceRGB && space != S_PDF_ColorSpace::kDeviceGray) {
        return std::nullopt;
    }
    S_ImageBitmapRequest request;
    request.reduce = downsample;
    const S_ImageReduction reduction = ImageReductionFor(record, request);
    if (reduction.width != record.width || reduction.height != record.height) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = record.dictionary->Payload();
    if (Image::SniffImageFormat(std::as_bytes(bytes)) != Image::ImageFileFormat::Jpeg) {
        return std::nullopt;
    }
    S_EncodedPicture picture;
    picture.bytes.assign(bytes.begin(), bytes.end());
    picture.widthPx = record.width;
    picture.heightPx = record.height;
    return picture;
}

} // namespace

std::optional<S_EncodedPicture>
EncodeItemPicture(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                  const S_FixedPosSize_TextItem& item,
                  bool downsample,
                  const S_PDF_Limits& limits) {
    ImageRecordPtr owned = NoImageRecord();
    S_PDF_XObject* record = item.image;
    if (item.imageObject >= 0 && pageObject != nullptr) {
        owned = pageObject->GetImage({{}, item.imageObject, item.imageGeneration});
        record = owned.get();
    }
    if (record == nullptr) {
        return std::nullopt;
    }
    if (std::optional<S_EncodedPicture> stored = StoredJpegOf(*record, item, downsample)) {
        return stored;
    }
    std::unique_ptr<Gfx::Bitmap> bitmap = BitmapOf(*record, item, downsample, limits);
    if (bitmap == nullptr) {
        return std::nullopt;
    }
    if (item.pictureWord == kMirroredTopToBottom) {
        (void)bitmap->RotateFlip(Gfx::RotateFlipType::RotateNoneFlipY);
    } else if (item.pictureWord == kTurned) {
        (void)bitmap->RotateFlip(Gfx::RotateFlipType::Rotate270FlipNone);
    }
    S_EncodedPicture picture;
    Image::ImageSaveOptions options;
    if (bitmap->IsOpaque()) {
        options.format = Image::ImageFileFormat::Jpeg;
        options.jpegQuality = kJpegQuality;
    } else {
        options.format = Image::ImageFileFormat::Png;
        picture.format = S_EncodedPicture::Format::Png;
    }
    if (!Image::EncodeImage(*bitmap, options, picture.bytes) || picture.bytes.empty()) {
        return std::nullopt;
    }
    picture.widthPx = bitmap->GetWidth();
    picture.heightPx = bitmap->GetHeight();
    return picture;
}

} // namespace Vantrel::QST

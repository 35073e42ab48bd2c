#pragma once

#include "convert/model/UserSelection.h"

#include <QImage>

#include <optional>
#include <span>
#include <string>

namespace Vantrel::QST {

class C_Document;

// The text of the selected pages and areas as the plain text export writes it (each page's
// reading grid of the items the areas take, pages ending with blank lines, lines ending "\n",
// no byte order mark): what the text export writes to a file for the same selection. Empty when
// the selection is empty or takes no text. The reader's and the drawing's exceptions pass
// through.
[[nodiscard]] std::string SelectionText(C_Document& document,
                                        std::span<const S_SelectedArea> areas);

// The resolution Copy As Image draws a page at, and the bitmap bounds it keeps to: the longest
// side and the pixel count; a larger page is drawn smaller in steps of 5 % down to a floor.
inline constexpr double kCopyImageDpi = 300.0;
inline constexpr int kCopyImageMaxWidth = 6826;
inline constexpr long long kCopyImageMaxPixels = 25890816;
inline constexpr double kCopyImageMinScale = 0.05;

// The pixels of the last rectangle of the selection (whole-page areas are no rectangle): its
// page drawn at 300 dpi (smaller for a page beyond the bounds above) and the rectangle cut
// from it, kept inside the drawing. nullopt when the selection has no rectangle, the page has
// no width or height, or the rectangle covers no pixel. The drawing's exceptions pass through.
[[nodiscard]] std::optional<QImage> SelectionImage(C_Document& document,
                                                   std::span<const S_SelectedArea> areas);

// The scale (device pixels per point) a page of the given sides is drawn at for Copy As
// Image; nullopt for a side that is not positive.
[[nodiscard]] std::optional<double> CopyImageScale(double widthPt, double heightPt);

// Puts UTF-8 text, or an image, on the system clipboard (replacing what it held).
void CopyTextToClipboard(const std::string& text);
void CopyImageToClipboard(const QImage& image);

} // namespace Vantrel::QST

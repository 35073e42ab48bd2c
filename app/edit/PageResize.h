#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

// How Resize Pages turns the chosen size: 0 as entered, 1 portrait (the smaller side across),
// 2 landscape (the larger side across).
[[nodiscard]] std::pair<double, double>
TargetPageSize(double width, double height, int orientation);

// How the old content goes onto the new page: 0 at its own size, 1 scaled to fit with its
// proportions kept, 2 stretched over the whole page.
enum class ContentScaling { Original = 0, Proportional = 1, Stretch = 2 };

// The size the old page's content (`width` x `height`) is drawn at on a `target` page.
[[nodiscard]] std::pair<double, double>
ContentSize(std::pair<double, double> target, double width, double height, ContentScaling scaling);

// Gives each listed page the target size (points) and draws its old content on it at the
// top-left corner, sized by the scaling; the pages keep their numbers. The reason of the first
// failure, or an empty text.
[[nodiscard]] std::u16string ResizePageList(PdfEditLibrary& library,
                                            int documentId,
                                            const std::vector<int>& pages,
                                            std::pair<double, double> target,
                                            ContentScaling scaling);

} // namespace Vantrel::QST

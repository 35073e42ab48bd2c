/*
 * Converts between zoom factors, the texts of the zoom box and the size of the window. Typed text
 * becomes a mode and a factor, FittedZoom turns that into the factor to draw with, and ZoomText
 * turns a zoom back into text. Factors are fractions, so 1.0 is 100%. ZoomFromText does not apply
 * the limits; that happens in FittedZoom, so its result is the one to use for drawing.
 */
#include "app/view/ViewZoom.h"

#include "app/shell/ZoomChoices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vantrel::QST {

namespace {

// Folds ASCII letters only, so other letters in the names have to match exactly.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
    // The lengths are compared first because std::equal would otherwise read past a shorter second
    // text.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

bool IsOneOf(std::u16string_view text, const std::array<std::u16string, 3>& names) {
    return std::any_of(names.begin(), names.end(),
                       [text](const std::u16string& name) { return SameText(text, name); });
}

// The number at the start of the text (after blanks), as strtod reads it; 0 without one.
double LeadingNumber(std::u16string_view text) {
    // strtod needs a terminated char string, so the ASCII start of the text is copied; "125 %"
    // gives 125.
    std::string ascii;
    for (const char16_t c : text) {
        if (c > 0x7f) {
            break;
        }
        ascii.push_back(static_cast<char>(c));
    }
    const char* begin = ascii.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // An unmoved end pointer means no number was read. strtod also accepts words such as "inf" and
    // "nan", which count as none here.
    if (end == begin || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

} // namespace

// Relies on kZoomSteps being in ascending order, so the first larger step is the nearest; a factor
// between two steps goes to the next one up.
std::optional<double> NextZoomIn(double factor) {
    for (const double step : kZoomSteps) {
        if (step > factor) {
            return step;
        }
    }
    return std::nullopt;
}

std::optional<double> NextZoomOut(double factor) {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < factor) {
            return *step;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> ZoomStepIndex(double factor) {
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
        if (kZoomSteps[i] == factor) {
            // Counts from the largest step, which has index 0. The comparison is exact, so a
            // factor near a step but not on it has no index.
            return static_cast<std::int32_t>(kZoomSteps.size() - 1 - i);
        }
    }
    return std::nullopt;
}

// Names are tried before numbers. The fit modes keep the current factor as a placeholder until
// FittedZoom computes one. Text without a number gives 0, which FittedZoom raises to the minimum.
S_Zoom ZoomFromText(std::u16string_view text, const S_ZoomNames& names, S_Zoom now) {
    if (IsOneOf(text, names.actualSize)) {
        return {ZoomMode::ActualSize, 1.0};
    }
    if (IsOneOf(text, names.fitPage)) {
        return {ZoomMode::FitPage, now.factor};
    }
    if (IsOneOf(text, names.fitWidth)) {
        return {ZoomMode::FitWidth, now.factor};
    }
    const double percent = LeadingNumber(text);
    // Cut to two decimals of the percentage; far beyond the range it is simply the clamp.
    const double bounded = std::clamp(percent, -1e6, 1e6);
    const double factor = static_cast<double>(static_cast<std::int64_t>(bounded * 100.0)) / 10000.0;
    return {ZoomMode::Custom, factor};
}

std::u16string ZoomText(const S_Zoom& zoom, const S_ZoomNames& names) {
    switch (zoom.mode) {
    case ZoomMode::ActualSize:
        return names.actualSize[0];
    case ZoomMode::FitPage:
        return names.fitPage[0];
    case ZoomMode::FitWidth:
        return names.fitWidth[0];
    case ZoomMode::Custom:
        break;
    }
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
        if (kZoomSteps[i] == zoom.factor) {
            // The texts are stored in the opposite order to the steps, hence the reversed index.
            return std::u16string(kZoomStepTexts[kZoomStepTexts.size() - 1 - i]);
        }
    }
    const double percent = zoom.factor * 100.0;
    // Chooses the fewest decimals that show the value: 125 gives 125000 and prints as "125%", 87.5
    // gives 87500 and prints as "87.5%", and the rest get two.
    const auto thousandths = static_cast<std::int64_t>(percent * 1000.0);
    const char* format = "%.2f%%";
    if (thousandths % 1000 == 0) {
        format = "%.0f%%";
    } else if (thousandths % 100 == 0) {
        format = "%.1f%%";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, percent);
    std::u16string text;
    for (const char* c = buffer; *c != '\0'; ++c) {
        // snprintf writes the decimal mark of the current locale; whatever is not a digit or a
        // percent sign becomes a point, so "87,5%" reads "87.5%".
        const bool keep = (*c >= '0' && *c <= '9') || *c == '%';
        text.push_back(keep ? static_cast<char16_t>(*c) : u'.');
    }
    return text;
}

double FittedZoom(const S_Zoom& zoom,
                  double pageWidthPx,
                  double pageHeightPx,
                  std::int32_t clientWidth,
                  std::int32_t clientHeight) {
    double factor = zoom.factor;
    // Without a page size there is nothing to fit to, so the stored factor is used. Both fits take
    // 15 pixels off the window: a page of 800 x 1000 in a window of 815 x 515 gives 0.5 for the
    // whole page and 1.0 for the width.
    if (pageWidthPx > 0 && pageHeightPx > 0) {
        if (zoom.mode == ZoomMode::FitPage) {
            factor = std::min((clientHeight - 15) / pageHeightPx, (clientWidth - 15) / pageWidthPx);
        } else if (zoom.mode == ZoomMode::FitWidth) {
            factor = (clientWidth - 15) / pageWidthPx;
        } else if (zoom.mode == ZoomMode::ActualSize) {
            factor = 1.0;
        }
    }
    // Has to come before the clamp, which would let a NaN through. A window under 15 pixels gives
    // a negative factor, which the clamp raises to the minimum.
    if (!std::isfinite(factor)) {
        factor = kMinZoom;
    }
    return std::clamp(factor, kMinZoom, kMaxZoom);
}

} // namespace Vantrel::QST

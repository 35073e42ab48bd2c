#pragma once

#include <QStringList>

#include <array>
#include <string_view>

// The zoom choices that the footer's zoom box and the Zoom To dialog list, in their order: the
// thirteen zoom steps' texts from 400 % down, then the names of the three modes (Actual Size,
// Fit Page, Fit Width, from the string table).
namespace Vantrel::QST {

inline constexpr std::array<std::u16string_view, 13> kZoomStepTexts{
    u"400%",   u"300%", u"200%",   u"150%", u"125%",  u"100%", u"75%",
    u"66.67%", u"50%",  u"33.33%", u"25%",  u"12.5%", u"5%"};

[[nodiscard]] QStringList ZoomChoices();

} // namespace Vantrel::QST

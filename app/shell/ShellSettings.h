#pragma once

#include "convert/model/ConversionOptions.h"

#include <QRect>

#include <cstdint>
#include <string_view>

namespace Vantrel::Common {
class CWinRegKey;
}

namespace Vantrel::QST {

// One integer setting of the viewer's own, with the one range start-up and the options dialog
// both check it against.
struct S_SettingRange {
    std::u16string_view name;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t defaultValue;

    [[nodiscard]] bool Contains(std::int64_t value) const {
        return value >= minimum && value <= maximum;
    }
};

// How long the splash stays on the screen at start-up, in milliseconds (0: no splash).
inline constexpr S_SettingRange kSplashTimeSetting{u"iSplashTimeMs", 0, 10000, 1500};

struct S_ShellSettings {
    std::int32_t splashTimeMs = kSplashTimeSetting.defaultValue;
};

// Reads the viewer's own settings from the profile section: a stored value in its range is
// taken; a missing or out-of-range one (another process may have written anything) gets the
// default, which is written back.
[[nodiscard]] S_ShellSettings LoadShellSettings(Common::CWinRegKey& section);

// The profile section "Software\Vantrel\Quillstone\3.0" of the user, created when missing.
[[nodiscard]] Common::CWinRegKey OpenProfileSection();

// The main window's rectangle (screen coordinates) and show command (1 normal, 2 minimised,
// 3 maximised) under "iAppWindLeft", "iAppWindTop", "iAppWindRight", "iAppWindBottom" and
// "iAppWindShowCmd". A failure is not reported.
void SaveWindowPlacement(Common::CWinRegKey& section, const QRect& frame, std::int32_t showCommand);

// The geometry to restore from a loaded placement, or an empty rectangle when none is stored
// or the window starts maximised; sizes are kept between the frame's minimum (500 x 300) and
// 32767, positions within +-32767, whatever was stored.
[[nodiscard]] QRect PlacementGeometry(const WindowPlacement& placement);

} // namespace Vantrel::QST

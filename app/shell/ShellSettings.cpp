/*
 * Loads and stores the viewer's settings as 32-bit values in one per-user profile section.
 * OpenProfileSection supplies the section that the load and save functions work on. Reading
 * repairs as it goes: a missing or out-of-range value is replaced by its default, which is also
 * written back. Window placement is stored as four edges, while PlacementGeometry takes a position
 * and a size.
 */
#include "app/shell/ShellSettings.h"

#include "common/CWinRegKey.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kMaxCoordinate = 32767;

// Leaves a value that is stored already alone (each write is a transaction of the store).
void WriteInt(Common::CWinRegKey& section, std::u16string_view name, std::int32_t value) {
    const std::u16string key(name);
    std::uint32_t stored = 0;
    // A failed read counts as not stored, so the value is then written.
    if (section.ReadDWORD(key, stored) && stored == static_cast<std::uint32_t>(value)) {
        return;
    }
    (void)section.WriteDWORD(key, static_cast<std::uint32_t>(value));
}

std::int32_t LoadSetting(Common::CWinRegKey& section, const S_SettingRange& range) {
    std::uint32_t stored = 0;
    // Stored values are 32-bit; read as signed so a negative one is out of range.
    if (section.ReadDWORD(std::u16string(range.name), stored) &&
        range.Contains(static_cast<std::int32_t>(stored))) {
        return static_cast<std::int32_t>(stored);
    }
    WriteInt(section, range.name, range.defaultValue);
    return range.defaultValue;
}

} // namespace

S_ShellSettings LoadShellSettings(Common::CWinRegKey& section) {
    S_ShellSettings settings;
    settings.splashTimeMs = LoadSetting(section, kSplashTimeSetting);
    return settings;
}

Common::CWinRegKey OpenProfileSection() {
    Common::CWinRegKey section;
    // A failure leaves the key closed: reads then fail and the defaults stand.
    (void)section.Create(Platform::HKEY_CURRENT_USER, std::u16string(kProfileSectionKey),
                         Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS);
    return section;
}

void SaveWindowPlacement(Common::CWinRegKey& section,
                         const QRect& frame,
                         std::int32_t showCommand) {
    WriteInt(section, u"iAppWindLeft", frame.left());
    // QRect::right() is left + width - 1, so the edge is computed instead: left 100 and width 500
    // store 600, not 599.
    WriteInt(section, u"iAppWindRight", frame.left() + frame.width());
    WriteInt(section, u"iAppWindTop", frame.top());
    WriteInt(section, u"iAppWindBottom", frame.top() + frame.height());
    WriteInt(section, u"iAppWindShowCmd", showCommand);
}

QRect PlacementGeometry(const WindowPlacement& placement) {
    if (placement.showCommand == 3 || placement.width < 0 || placement.height < 0) {
        // A null rectangle tells the caller that there is no geometry to apply.
        return {};
    }
    const auto clampPosition = [](std::int32_t value) {
        return std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
    };
    // A size of 120 by 80 becomes 500 by 300, and a left of -40000 becomes -32767.
    return {clampPosition(placement.left), clampPosition(placement.top),
            std::clamp(placement.width, 500, kMaxCoordinate),
            std::clamp(placement.height, 300, kMaxCoordinate)};
}

} // namespace Vantrel::QST

#pragma once

#include "app/shell/ShellSettings.h"
#include "common/CWinRegKey.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Vantrel::Testing {

// A private registry for one test (QST_REGISTRY_DIR in a temporary folder), with the viewer's
// profile section at hand and the splash switched off unless the test stores its own value.
class ShellTestProfile {
  public:
    ShellTestProfile() : env("QST_REGISTRY_DIR", folder.Path().string()) {}

    [[nodiscard]] Common::CWinRegKey Section() { return QST::OpenProfileSection(); }
    void Write(const std::u16string& name, std::int32_t value) {
        Common::CWinRegKey section = Section();
        ASSERT_TRUE(section.WriteDWORD(name, static_cast<std::uint32_t>(value)));
    }
    [[nodiscard]] std::optional<std::int32_t> Read(const std::u16string& name) {
        Common::CWinRegKey section = Section();
        std::uint32_t value = 0;
        if (!section.ReadDWORD(name, value)) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    void NoSplash() { Write(u"iSplashTimeMs", 0); }
    [[nodiscard]] const TempDir& Folder() const { return folder; }

  private:
    TempDir folder;
    ScopedEnv env;
};

} // namespace Vantrel::Testing

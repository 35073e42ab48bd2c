#pragma once

// The started viewer with its edit commands and editing tools, for the tools' tests.
#include "app/edit/EditCommandsFixture.h"
#include "app/tools/ToolCommands.h"

namespace Vantrel::QST {

class ToolCommandsTest : public EditCommandsTest {
  protected:
    void SetUp() override {
        EditCommandsTest::SetUp();
        InstallToolCommands(*application);
    }
};

} // namespace Vantrel::QST

#pragma once

// The started viewer with its edit commands and editing tools, for the tools' tests.
#include "app/edit/EditCommandsFixture.h"
#include "app/tools/ToolCommands.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "common/TempFolder.h"

namespace Vantrel::QST {

class ToolCommandsTest : public EditCommandsTest {
  protected:
    void SetUp() override {
        EditCommandsTest::SetUp();
        InstallToolCommands(*application);
    }
    // The one tab a Create PDF opened: the active view, modified and untitled, named after the
    // source `name`, its made file gone from the private folder. Null (the failures told) when
    // there is no such tab.
    C_PDF_View* CreatedTab(const QString& name) {
        EXPECT_EQ(TabCount(), 1);
        C_PDF_View* view = ActivePdfView();
        if (view == nullptr) {
            ADD_FAILURE() << "no tab";
            return nullptr;
        }
        EXPECT_TRUE(view->Doc().IsModified());
        EXPECT_TRUE(view->Doc().Path().empty());
        EXPECT_EQ(view->Doc().Title(), name);
        EXPECT_FALSE(
            std::filesystem::exists(Common::GetTempFolder() / (name.toStdString() + ".pdf")));
        return view;
    }
};

} // namespace Vantrel::QST

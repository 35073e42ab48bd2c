/*
 * Builds the toolbar from a fixed table of command, icon and caption. Each row becomes an action
 * that the command binder ties to its command id, so this class needs no click handlers of its
 * own. The object name made from the id leads from a command back to its button.
 */
#include "app/shell/MainTlbr.h"

#include "app/shell/ShellBarLook.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "platform/ui/CommandBinder.h"
#include "platform/ui/StringTable.h"

#include <QAction>

#include <array>

namespace Vantrel::QST {

namespace {

constexpr int kButtonMinimumWidth = 62;

struct ToolButton {
    std::uint32_t command;
    IconId icon;
    std::u16string_view caption;
};

// The order of the rows is the order on the bar, and a line feed splits a caption into two lines.
constexpr std::array<ToolButton, 13> kButtons{{
    {Command::kFileOpen, IconId::Open, u"Open"},
    {Command::kCreatePdf, IconId::CreatePdf, u"Create\nPDF"},
    {Command::kEditPdf, IconId::EditPdf, u"Edit\nPDF"},
    {Command::kWatermarkText, IconId::WatermarkText, u"Watermark\nText"},
    {Command::kWatermarkImage, IconId::WatermarkImage, u"Watermark\nImage"},
    {Command::kConvertToWord, IconId::Word, u"Word"},
    {Command::kConvertToExcel, IconId::Excel, u"Excel"},
    {Command::kConvertToPowerPoint, IconId::PowerPoint, u"PowerPoint"},
    {Command::kConvertToPublisher, IconId::Publisher, u"Publisher"},
    {Command::kConvertToHtml, IconId::Html, u"HTML"},
    {Command::kConvertToImages, IconId::Image, u"Image"},
    {Command::kBatchConversion, IconId::Batch, u"Batch"},
    {Command::kHelpTopics, IconId::Help, u"Help!"},
}};

} // namespace

MainTlbr::MainTlbr(QWidget* parent, Ui::CommandBinder& binder) : QToolBar(parent) {
    setObjectName(QStringLiteral("MainTlbr"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(34, 34));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ApplyBarLook(*this);
    for (const ToolButton& button : kButtons) {
        QAction* action = addAction(ShellIcon(button.icon), Ui::ToQString(button.caption));
        action->setObjectName(QStringLiteral("cmd%1").arg(button.command));
        // The tooltip is kept on one line: "Create\nPDF" becomes "Create PDF".
        action->setToolTip(
            Ui::ToQString(button.caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        binder.BindAction(action, button.command);
        // The minimum keeps short captions such as "Word" from giving narrow buttons.
        if (QWidget* widget = widgetForAction(action)) {
            widget->setMinimumWidth(kButtonMinimumWidth);
        }
    }
}

// The base class is not called, so the style's own toolbar drawing is left out.
void MainTlbr::paintEvent(QPaintEvent* /*event*/) {
    PaintFlatBar(*this);
}

// The name must be built exactly as in the constructor. The const_cast is needed only because
// widgetForAction takes a non-const pointer.
QWidget* MainTlbr::ButtonFor(std::uint32_t command) const {
    const auto* action = findChild<QAction*>(QStringLiteral("cmd%1").arg(command));
    return action != nullptr ? widgetForAction(const_cast<QAction*>(action)) : nullptr;
}

} // namespace Vantrel::QST

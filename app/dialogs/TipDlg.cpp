/*
 * Shows the quick start tips one after the other as modal dialogs. RunQuickStartTips builds a
 * TipDlg for each step, and the step picks its texts from one table and decides which buttons it
 * gets. Next and OK both end in accept(), which lets the chain go on; any other ending stops it.
 * Only accepting the Convert tip writes the setting, first to the process-wide options and then to
 * the profile, so a chain left early stores nothing.
 */
#include "app/dialogs/TipDlg.h"

#include "app/dialogs/DialogText.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellSettings.h"
#include "common/CWinRegKey.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace Vantrel::QST {

namespace {

// Texts of one tip. The heading is used twice: large in its own tip, and small in the row of steps
// that each tip shows at the top.
struct S_TipText {
    const char* caption;
    const char* heading;
    const char* lead;
    const char* body;
};

// Kept in the order of TipDlg::Step, because the constructor uses the step's value as the index. A
// new step needs its entry at the same position.
constexpr std::array<S_TipText, 3> kTips{{
    {"Open...", "1. Open", "the document (eg. PDF, XPS) you want to convert:",
     "Click the Open toolbar icon to open your document"},
    {"Select...", "2. Select", "the data you want to convert:",
     "Hold left button and drag mouse to select data\n\nOR\n\nSelect All (Ctrl+A) for whole "
     "document conversions"},
    {"Convert...", "3. Convert", "the data once your selection is made:",
     "Click desired file type icon on toolbar to complete your conversion"},
}};

} // namespace

// Step::Select, for example, has index 1: it takes the second entry and the object name "TipDlg2",
// and its heading is the one singled out in the row of steps.
TipDlg::TipDlg(QWidget* parent, Step tipStep) : QDialog(parent), step(tipStep) {
    const auto index = static_cast<std::size_t>(step);
    const S_TipText& tip = kTips[index];
    setObjectName(QStringLiteral("TipDlg%1").arg(index + 1));
    setWindowTitle(QString::fromUtf8(tip.caption));
    auto* steps = new QHBoxLayout;
    for (std::size_t i = 0; i < kTips.size(); ++i) {
        steps->addWidget(DialogText(QString::fromUtf8(kTips[i].heading), 10, i == index, nullptr));
    }
    // Made for all steps but hidden, and accept() finds it by its object name. As long as nothing
    // checks it, the stored setting is 1. Being hidden, it takes no room in the layout.
    auto* hidden = new QCheckBox(QStringLiteral("&Do not show this window next time"), this);
    hidden->setObjectName(QStringLiteral("ctl1270"));
    hidden->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The last tip has nothing to go on to, so it gets a single OK. In the others Close rejects,
    // which RunQuickStartTips takes as the end of the chain.
    if (step == Step::Convert) {
        auto* ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &TipDlg::accept);
        buttons->addWidget(ok);
    } else {
        auto* next = new QPushButton(QStringLiteral("&Next"), this);
        next->setObjectName(QStringLiteral("next"));
        next->setDefault(true);
        auto* close = new QPushButton(QStringLiteral("&Close"), this);
        close->setObjectName(QStringLiteral("close"));
        connect(next, &QPushButton::clicked, this, &TipDlg::accept);
        connect(close, &QPushButton::clicked, this, &TipDlg::reject);
        buttons->addWidget(next);
        buttons->addWidget(close);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addSpacing(12);
    layout->addWidget(DialogText(QString::fromUtf8(tip.heading), 14, true, nullptr));
    layout->addWidget(DialogText(QString::fromUtf8(tip.lead), 10, false, nullptr));
    if (step == Step::Open) {
        auto* open = new QLabel(this);
        open->setPixmap(ShellIcon(IconId::Open).pixmap(32, 32));
        layout->addWidget(open);
    }
    layout->addWidget(DialogText(QString::fromUtf8(tip.body), 10, false, nullptr));
    layout->addStretch(1);
    layout->addWidget(hidden);
    layout->addLayout(buttons);
    setMinimumSize(420, 320);
}

void TipDlg::accept() {
    if (step == Step::Convert) {
        // The box says "do not show" while the setting says "show", hence the negation.
        const bool show = !findChild<QCheckBox*>(QStringLiteral("ctl1270"))->isChecked();
        g_conversionOptions.ShowQuickStartTip = show;
        Common::CWinRegKey section = OpenProfileSection();
        (void)section.WriteDWORD(u"Show Quick Start Tip", show ? 1U : 0U);
    }
    // Needed for every step: the base closes the dialog with Accepted, which the chain waits for.
    QDialog::accept();
}

void RunQuickStartTips(QWidget* parent) {
    for (const TipDlg::Step step :
         {TipDlg::Step::Open, TipDlg::Step::Select, TipDlg::Step::Convert}) {
        // Each tip lives for one round of the loop, so it is gone before the next one appears.
        TipDlg tip(parent, step);
        if (Ui::RunModal(tip) != QDialog::Accepted) {
            return;
        }
    }
}

} // namespace Vantrel::QST

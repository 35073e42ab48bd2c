/*
 * Implements the shared page-range block that the page edit dialogs build on. The radio buttons,
 * number boxes and list field hold the raw choice; Choice gathers them into one S_PageRangeChoice,
 * and GetPageList turns that into page numbers or an error. Only accept stores the resulting
 * pages, so Pages is meaningful only after OK. OnRangeModeChanged decides which inputs are
 * enabled, and that matters beyond looks, because Choice ignores a parity button that is disabled.
 */
#include "app/edit/CDlgPageRange.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Vantrel::QST {

CDlgPageRange::CDlgPageRange(QWidget* parent,
                             const QString& caption,
                             int pageCount,
                             int currentPage)
    : QDialog(parent), pageCount(pageCount), currentPage(currentPage) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* block = Named(new QGroupBox(QStringLiteral("Page Range"), this), 1696);
    auto* grid = new QGridLayout(block);
    modeButtons[0] = Named(new QRadioButton(QStringLiteral("&Current Page"), block), 1683);
    modeButtons[1] = Named(new QRadioButton(QStringLiteral("&All Pages"), block), 1684);
    modeButtons[2] = Named(new QRadioButton(QStringLiteral("&From:"), block), 1685);
    modeButtons[3] = Named(new QRadioButton(QStringLiteral("&Specific Range:"), block), 1686);
    fromBox = Named(new QSpinBox(block), 1687);
    toBox = Named(new QSpinBox(block), 1688);
    for (QSpinBox* box : {fromBox, toBox}) {
        // Keeps the range valid at 1 to 1 when the page count is 0.
        box->setRange(1, std::max(1, pageCount));
        box->setValue(1);
    }
    listEdit = Named(new QLineEdit(block), 1689);
    auto* note = Named(new QLabel(QStringLiteral("Note: Enter page numbers and/or page ranges "
                                                 "separated by commas.\n  e.g. 1,3,6-10."),
                                  block),
                       1691);
    grid->addWidget(modeButtons[0], 0, 0, 1, 4);
    grid->addWidget(modeButtons[1], 1, 0, 1, 4);
    grid->addWidget(modeButtons[2], 2, 0);
    grid->addWidget(fromBox, 2, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("To:"), block), 1690), 2, 2);
    grid->addWidget(toBox, 2, 3);
    grid->addWidget(modeButtons[3], 3, 0);
    grid->addWidget(listEdit, 3, 1, 1, 3);
    grid->addWidget(note, 4, 0, 1, 4);
    // A parent of their own makes the parity buttons exclude each other without unchecking a mode
    // button.
    auto* parityGroup = Named(new QGroupBox(QStringLiteral("Apply Range to:"), block), 1695);
    auto* parityRow = new QHBoxLayout(parityGroup);
    parityButtons[0] = Named(new QRadioButton(QStringLiteral("All"), parityGroup), 1692);
    parityButtons[1] = Named(new QRadioButton(QStringLiteral("Odd"), parityGroup), 1693);
    parityButtons[2] = Named(new QRadioButton(QStringLiteral("Even"), parityGroup), 1694);
    for (QRadioButton* button : parityButtons) {
        parityRow->addWidget(button);
    }
    parityButtons[0]->setChecked(true);
    grid->addWidget(parityGroup, 5, 0, 1, 4);
    layout->addWidget(block);
    // Added between the block and the OK row and left empty, for derived classes to fill through
    // EditArea.
    editArea = new QVBoxLayout;
    layout->addLayout(editArea);
    AddOkCancel(*this, *layout);
    // A switch fires toggled for the old button and for the new one; acting only on the one that
    // goes on runs the update once.
    for (QRadioButton* button : modeButtons) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                OnRangeModeChanged();
            }
        });
    }
    // A list typed (or given) is the choice.
    connect(listEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) {
            modeButtons[3]->setChecked(true);
        }
    });
    // During this constructor the virtual call reaches this class's version, not an override. A
    // derived class that overrides it has to bring its own controls up to date once it has made
    // them.
    modeButtons[0]->setChecked(true);
    OnRangeModeChanged();
}

// LastPage has no button of its own and shares the "All Pages" one. The other modes use their
// number as the index, so the button order must follow PageRangeMode.
QRadioButton& CDlgPageRange::ModeButton(PageRangeMode mode) const {
    const int index = mode == PageRangeMode::LastPage ? 1 : static_cast<int>(mode);
    return *modeButtons[static_cast<std::size_t>(index)];
}

void CDlgPageRange::SetRangeMode(PageRangeMode mode) {
    ModeButton(mode).setChecked(true);
    // Needed when the button is already checked: setChecked then sends no signal, yet
    // SetAllPagesMode may have changed what the button stands for.
    OnRangeModeChanged();
}

void CDlgPageRange::SetParity(PageParity parity) {
    parityButtons[static_cast<std::size_t>(parity)]->setChecked(true);
}

// The boxes clamp to the document: in one of 12 pages, 3 and 40 become 3 and 12.
void CDlgPageRange::SetFromTo(int from, int to) {
    fromBox->setValue(from);
    toBox->setValue(to);
}

// A new text that is not empty also selects the typed-list mode, through the textChanged handler;
// clearing the field leaves the mode alone.
void CDlgPageRange::SetListText(const QString& text) {
    listEdit->setText(text);
}

void CDlgPageRange::OnRangeModeChanged() {
    const bool fromTo = modeButtons[2]->isChecked();
    // Parity makes no sense once the button stands for another mode, such as a single last page.
    const bool all = modeButtons[1]->isChecked() && allPagesMode == PageRangeMode::AllPages;
    fromBox->setEnabled(fromTo);
    toBox->setEnabled(fromTo);
    for (QRadioButton* button : parityButtons) {
        button->setEnabled(fromTo || all);
    }
}

S_PageRangeChoice CDlgPageRange::Choice() const {
    S_PageRangeChoice choice;
    for (std::size_t index = 0; index < modeButtons.size(); ++index) {
        if (modeButtons[index]->isChecked()) {
            choice.mode = static_cast<PageRangeMode>(index);
        }
    }
    // Replaces the button's plain meaning with the one set by SetAllPagesMode.
    if (choice.mode == PageRangeMode::AllPages) {
        choice.mode = allPagesMode;
    }
    for (std::size_t index = 0; index < parityButtons.size(); ++index) {
        // With "Odd" checked but the current page chosen, the button is disabled and the parity
        // keeps its default.
        if (parityButtons[index]->isChecked() && parityButtons[index]->isEnabled()) {
            choice.parity = static_cast<PageParity>(index);
        }
    }
    choice.from = fromBox->value();
    choice.to = toBox->value();
    choice.text = listEdit->text().toStdU16String();
    choice.pageCount = pageCount;
    choice.currentPage = currentPage;
    return choice;
}

void CDlgPageRange::accept() {
    fromBox->interpretText();
    toBox->interpretText();
    S_PageList list = GetPageList(Choice());
    // Returning here keeps the dialog open and leaves pages as they were.
    if (!list.error.empty()) {
        ShowErrorMessage(list.error);
        return;
    }
    pages = std::move(list.pages);
    QDialog::accept();
}

} // namespace Vantrel::QST

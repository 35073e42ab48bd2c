/*
 * Adds the choice of a source PDF page, its placement over or under the content, and its darkness
 * to the page-range dialog. The base class builds the range block and the OK and Cancel buttons;
 * this class puts one group into the area between them. Source and SetSource move the settings out
 * of and into the widgets, which are their only store. OK must pass two checks in turn, the source
 * file here and then the page range in the base class, and a failure of either leaves the dialog
 * open.
 */
#include "app/edit/CDlgOverlap.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/MessageBoxes.h"
#include "platform/ui/FileDialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <system_error>

namespace Vantrel::QST {

namespace {

// The dialog does not open the source file, so this limits what can be typed and says nothing
// about the file's length.
constexpr int kMaxSourcePage = 10000;

QSpinBox* NumberBox(QWidget* parent, int id, int minimum, int maximum, int value) {
    auto* box = Named(new QSpinBox(parent), id);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

} // namespace

CDlgOverlap::CDlgOverlap(QWidget* parent, int pageCount, int currentPage)
    : CDlgPageRange(parent, QStringLiteral("Overlap Page to Current PDF"), pageCount, currentPage) {
    auto* group = new QGroupBox(QStringLiteral("Source"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Source PDF File to Apply to Current PDF:"), group),
                    0, 0, 1, 4);
    file = Named(new QLineEdit(group), 1704);
    auto* browse = Named(new QPushButton(QStringLiteral("..."), group), 1723);
    browse->setMaximumWidth(40);
    grid->addWidget(file, 1, 0, 1, 3);
    grid->addWidget(browse, 1, 3);
    // Both buttons have the group box as parent, which makes them exclude each other; the row
    // layout plays no part in that.
    overlay = Named(new QRadioButton(QStringLiteral("Overlay"), group), 1755);
    underlay = Named(new QRadioButton(QStringLiteral("Underlay"), group), 1756);
    overlay->setChecked(true);
    auto* placement = new QHBoxLayout;
    placement->addWidget(overlay);
    placement->addWidget(underlay);
    grid->addLayout(placement, 2, 0, 1, 4);
    page = NumberBox(group, 1757, 1, kMaxSourcePage, 1);
    darkness = NumberBox(group, 1710, 0, 100, 100);
    darkness->setSuffix(QStringLiteral(" %"));
    grid->addWidget(new QLabel(QStringLiteral("Page:"), group), 3, 0);
    grid->addWidget(page, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Darkness:"), group), 3, 2);
    grid->addWidget(darkness, 3, 3);
    EditArea().addWidget(group);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
}

void CDlgOverlap::Browse() {
    const std::optional<std::filesystem::path> chosen = Ui::GetOpenFilePath(
        this, QStringLiteral("Select a source PDF file"), QStringLiteral("PDF Files (*.pdf)"));
    if (chosen) {
        file->setText(QString::fromStdString(chosen->string()));
    }
}

// The values must stay in the order in which S_OverlaySource takes them.
S_OverlaySource CDlgOverlap::Source() const {
    return {file->text().trimmed().toStdString(), page->value(), darkness->value(),
            underlay->isChecked()};
}

// The boxes clamp what they are given: a darkness of 150 becomes 100 and a page of 0 becomes 1.
void CDlgOverlap::SetSource(const S_OverlaySource& source) {
    file->setText(QString::fromStdString(source.file.string()));
    page->setValue(source.page);
    darkness->setValue(source.darkness);
    (source.underlay ? underlay : overlay)->setChecked(true);
}

void CDlgOverlap::accept() {
    // Commits half-typed numbers, so that Source returns what the user sees.
    page->interpretText();
    darkness->interpretText();
    std::error_code error;
    if (!std::filesystem::is_regular_file(Source().file, error)) {
        ShowErrorMessage(u"Choose the source PDF file to apply to the current PDF.");
        return;
    }
    // The base class stores the pages and closes the dialog, so it has to come last.
    CDlgPageRange::accept();
}

} // namespace Vantrel::QST

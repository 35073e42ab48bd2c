/*
 * Builds the dialog that asks where new pages go and what they are, and hands the answers back as
 * numbers and a path. The widgets hold the answers: the setters write into them and the getters
 * read them, so OK copies nothing and a getter gives what the controls show at that moment. The
 * two sets of radio buttons drive UpdateControls, which disables the inputs the chosen options do
 * not use. Once accept has let the dialog close, a caller asks FromFile to know which of the other
 * answers count.
 */
#include "app/edit/CDlgInsert.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/MessageBoxes.h"
#include "platform/ui/FileDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <system_error>

namespace Vantrel::QST {

namespace {

// Source pages are numbers a person types; the bound keeps them in a sane range.
constexpr int kMaxSourcePage = 100000;

// Starts at 1, which is also the lowest value allowed, so a page number or count read from the box
// is never zero.
QSpinBox* NumberBox(QWidget* parent, int id, int maximum) {
    auto* box = Named(new QSpinBox(parent), id);
    box->setRange(1, maximum);
    box->setValue(1);
    return box;
}

} // namespace

CDlgInsert::CDlgInsert(QWidget* parent, int pageCount, int currentPage)
    : QDialog(parent), pageCount(pageCount), currentPage(currentPage) {
    setWindowTitle(QStringLiteral("Insert Pages to PDF"));
    auto* layout = new QVBoxLayout(this);

    auto* where = new QGroupBox(QStringLiteral("Location"), this);
    auto* whereGrid = new QGridLayout(where);
    atEnd = Named(new QRadioButton(QStringLiteral("Add pages to &end of document"), where), 1728);
    beforeCurrent =
        Named(new QRadioButton(QStringLiteral("Insert before &current page"), where), 1729);
    beforePage = Named(new QRadioButton(QStringLiteral("Insert before &page:"), where), 1730);
    // With a page count of 0 the range is still 1 to 1.
    beforeBox = NumberBox(where, 1731, std::max(1, pageCount));
    whereGrid->addWidget(atEnd, 0, 0, 1, 2);
    whereGrid->addWidget(beforeCurrent, 1, 0, 1, 2);
    whereGrid->addWidget(beforePage, 2, 0);
    whereGrid->addWidget(beforeBox, 2, 1);
    layout->addWidget(where);

    auto* what = new QGroupBox(QStringLiteral("Pages"), this);
    auto* whatGrid = new QGridLayout(what);
    blank = Named(new QRadioButton(QStringLiteral("&Blank page"), what), 1732);
    blankBox = NumberBox(what, 1735, kMaxSourcePage);
    fromFile = Named(new QRadioButton(QStringLiteral("From PDF &file"), what), 1733);
    sourceEdit = Named(new QLineEdit(what), 1734);
    browse = Named(new QPushButton(QStringLiteral("..."), what), 1738);
    fromBox = NumberBox(what, 1736, kMaxSourcePage);
    toBox = NumberBox(what, 1737, kMaxSourcePage);
    whatGrid->addWidget(blank, 0, 0);
    whatGrid->addWidget(new QLabel(QStringLiteral("# of Blank Pages"), what), 0, 1);
    whatGrid->addWidget(blankBox, 0, 2, 1, 2);
    whatGrid->addWidget(fromFile, 1, 0);
    whatGrid->addWidget(sourceEdit, 1, 1, 1, 2);
    whatGrid->addWidget(browse, 1, 3);
    whatGrid->addWidget(new QLabel(QStringLiteral("From Page:"), what), 2, 0);
    whatGrid->addWidget(fromBox, 2, 1);
    whatGrid->addWidget(new QLabel(QStringLiteral("To:"), what), 2, 2);
    whatGrid->addWidget(toBox, 2, 3);
    layout->addWidget(what);

    AddOkCancel(*this, *layout);

    // Connected only after the boxes exist, because UpdateControls touches them. One switch fires
    // toggled twice, for the button that goes off and the one that goes on, so the handler must be
    // harmless to repeat.
    for (QRadioButton* button : {atEnd, beforeCurrent, beforePage, blank, fromFile}) {
        connect(button, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // Radio buttons exclude one another only under the same parent, so each group box keeps its
    // own checked default.
    atEnd->setChecked(true);
    blank->setChecked(true);
    UpdateControls();
}

// Disabling an input does not clear it: a path or number comes back unchanged when its option is
// chosen again.
void CDlgInsert::UpdateControls() {
    beforeBox->setEnabled(beforePage->isChecked());
    const bool file = fromFile->isChecked();
    blankBox->setEnabled(!file);
    for (QWidget* control : std::initializer_list<QWidget*>{sourceEdit, browse, fromBox, toBox}) {
        control->setEnabled(file);
    }
}

void CDlgInsert::Browse() {
    const std::optional<std::filesystem::path> file =
        Ui::GetOpenFilePath(this, QStringLiteral("Select a PDF file to insert pages from"),
                            QStringLiteral("PDF Files (*.pdf)"));
    if (file) {
        SetSourceFile(*file);
    }
}

// A mode other than 1 or 2 selects the end of the document.
void CDlgInsert::SetLocationMode(int mode) {
    (mode == 2 ? beforePage : mode == 1 ? beforeCurrent : atEnd)->setChecked(true);
}
void CDlgInsert::SetBeforePage(int page) {
    beforeBox->setValue(page);
}
void CDlgInsert::SetPageType(int type) {
    (type == 1 ? fromFile : blank)->setChecked(true);
}
void CDlgInsert::SetBlankPages(int count) {
    blankBox->setValue(count);
}
void CDlgInsert::SetSourceFile(const std::filesystem::path& file) {
    sourceEdit->setText(QString::fromStdString(file.string()));
}
// Each box clamps its own value to 1 to kMaxSourcePage, so 0 becomes 1.
void CDlgInsert::SetSourcePages(int from, int to) {
    fromBox->setValue(from);
    toBox->setValue(to);
}

// With 10 pages and page 3 current, "before current" gives 3, "before page" gives the number in
// the box (at most 10), and "at end" gives 11, one past the last page.
int CDlgInsert::InsertionPosition() const {
    if (beforePage->isChecked()) {
        return beforeBox->value();
    }
    if (beforeCurrent->isChecked()) {
        return currentPage;
    }
    return pageCount + 1;
}
bool CDlgInsert::FromFile() const {
    return fromFile->isChecked();
}
int CDlgInsert::BlankPages() const {
    return blankBox->value();
}
std::filesystem::path CDlgInsert::SourceFile() const {
    // Trimmed so that spaces pasted around a path do not make the file check in accept fail.
    return sourceEdit->text().trimmed().toStdString();
}
int CDlgInsert::FromPage() const {
    return fromBox->value();
}
int CDlgInsert::ToPage() const {
    return toBox->value();
}

void CDlgInsert::accept() {
    // Turns text still being edited into values before the getters are read.
    for (QSpinBox* box : {beforeBox, blankBox, fromBox, toBox}) {
        box->interpretText();
    }
    // With an error code the check returns false for a missing or unreadable path instead of
    // throwing. Blank pages skip it, whatever the path field holds.
    std::error_code error;
    if (FromFile() && !std::filesystem::is_regular_file(SourceFile(), error)) {
        ShowErrorMessage(u"Choose the PDF file to insert pages from.");
        return;
    }
    QDialog::accept();
}

} // namespace Vantrel::QST

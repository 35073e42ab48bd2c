/*
 * Asks which pages to extract and, if wanted, how to spread them over several files. The controls
 * depend on each other: OnSplitChanged enables them from the split box, the two radio buttons and
 * the page-range mode, and OnRangeModeChanged calls it when that mode changes. accept() gathers
 * everything into a local choice, checks it and stores it in `extract` only when nothing was
 * refused. A refusal shows its message and leaves the dialog open with the earlier `extract`
 * untouched.
 */
#include "app/edit/CDlgExtractPage.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/ExtractMerge.h"
#include "app/shell/MessageBoxes.h"
#include "platform/ui/FileDialogs.h"

#include <QCheckBox>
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

// A prefix is the start of a file name: no folder separators, no NUL, not "." or "..".
bool IsPlainNamePart(const std::string& text) {
    // An empty prefix passes, and so does one that merely contains dots, such as "a..b".
    return text.find('/') == std::string::npos && text.find('\0') == std::string::npos &&
           text != "." && text != "..";
}

} // namespace

CDlgExtractPage::CDlgExtractPage(QWidget* parent,
                                 int pageCount,
                                 int currentPage,
                                 const std::filesystem::path& startFolder,
                                 const QString& startPrefix)
    : CDlgPageRange(parent, QStringLiteral("Extract/Split Pages"), pageCount, currentPage) {
    auto* group = new QGroupBox(QStringLiteral("Options"), this);
    auto* grid = new QGridLayout(group);
    deleteAfter = Named(
        new QCheckBox(QStringLiteral("Delete pages from original PDF after extraction"), group),
        1791);
    // A document of one page would have nothing left after the deletion.
    deleteAfter->setEnabled(pageCount > 1);
    split = Named(new QCheckBox(QStringLiteral("Split output to several files"), group), 1790);
    everyN = Named(new QRadioButton(QStringLiteral("Extract every"), group), 1786);
    perFile = Named(new QSpinBox(group), 1788);
    // max keeps the range valid even for a page count of 0. The start value is 10 or the page
    // count if that is smaller: 25 pages give 10, 4 pages give 4.
    perFile->setRange(1, std::max(1, pageCount));
    perFile->setValue(std::max(1, std::min(pageCount, 10)));
    perFileText = new QLabel(QStringLiteral("pages to a new file"), group);
    bySection =
        Named(new QRadioButton(QStringLiteral("Extract using the pages input in page range, each "
                                              "section seperated by a comma creates a new file"),
                               group),
              1787);
    everyN->setChecked(true);
    folder = Named(new QLineEdit(QString::fromStdString(startFolder.string()), group), 1784);
    browse = Named(new QPushButton(QStringLiteral("..."), group), 1789);
    browse->setMaximumWidth(40);
    prefix = Named(new QLineEdit(startPrefix, group), 1785);
    grid->addWidget(deleteAfter, 0, 0, 1, 4);
    grid->addWidget(split, 1, 0, 1, 4);
    grid->addWidget(everyN, 2, 0);
    grid->addWidget(perFile, 2, 1);
    grid->addWidget(perFileText, 2, 2, 1, 2);
    grid->addWidget(bySection, 3, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("File Path:"), group), 4, 0);
    grid->addWidget(folder, 4, 1, 1, 2);
    grid->addWidget(browse, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("File Prefix:"), group), 5, 0);
    grid->addWidget(prefix, 5, 1, 1, 3);
    EditArea().addWidget(group);
    connect(split, &QCheckBox::toggled, this, [this] { OnSplitChanged(); });
    // One of the two radio buttons is enough, since they exclude each other and everyN toggles
    // with every switch between them.
    connect(everyN, &QRadioButton::toggled, this, [this] { OnSplitChanged(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // The first states have to be set by hand, because the check marks above were made before the
    // signals were connected.
    OnSplitChanged();
}

void CDlgExtractPage::OnRangeModeChanged() {
    CDlgPageRange::OnRangeModeChanged();
    if (split == nullptr) {
        return; // still in the base's construction
    }
    const bool specific = Choice().mode == PageRangeMode::Specific;
    // Sections come from the typed page range, so without that mode the choice falls back to a
    // fixed number of pages per file.
    if (!specific && bySection->isChecked()) {
        everyN->setChecked(true);
    }
    // Also needed when no radio button moved, because bySection's enabled state follows the range
    // mode.
    OnSplitChanged();
}

void CDlgExtractPage::OnSplitChanged() {
    const bool on = split->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{folder, perFileText, browse, prefix, everyN}) {
        control->setEnabled(on);
    }
    // Splitting by section needs both the split box and a typed page range; the page count below
    // needs the split box and its own radio button.
    bySection->setEnabled(on && Choice().mode == PageRangeMode::Specific);
    perFile->setEnabled(on && everyN->isChecked());
}

void CDlgExtractPage::Browse() {
    // A cancelled folder dialog gives no value, and the folder already entered stays.
    if (const std::optional<std::filesystem::path> chosen =
            Ui::BrowseForFolder(this, QStringLiteral("Select a folder for the split files"))) {
        SetFolder(*chosen);
    }
}

void CDlgExtractPage::SetSplit(bool on) {
    split->setChecked(on);
}
void CDlgExtractPage::SetSplitMode(int mode) {
    (mode == 1 ? bySection : everyN)->setChecked(true);
}
void CDlgExtractPage::SetPagesPerFile(int count) {
    perFile->setValue(count);
}
void CDlgExtractPage::SetDeleteAfter(bool on) {
    deleteAfter->setChecked(on);
}
void CDlgExtractPage::SetFolder(const std::filesystem::path& value) {
    folder->setText(QString::fromStdString(value.string()));
}
void CDlgExtractPage::SetPrefix(const QString& value) {
    prefix->setText(value);
}

void CDlgExtractPage::accept() {
    // Takes over a number still being typed before it is read below.
    perFile->interpretText();
    S_ExtractChoice choice;
    choice.split = split->isChecked();
    // A box that is checked but disabled counts as off, so a one-page document is not asked to
    // lose its page.
    choice.deleteAfter = deleteAfter->isEnabled() && deleteAfter->isChecked();
    choice.folder = folder->text().trimmed().toStdString();
    choice.prefix = prefix->text().trimmed().toStdString();
    const S_PageList list = GetExtractPageList(Choice());
    if (!list.error.empty()) {
        ShowErrorMessage(list.error);
        return;
    }
    choice.pages = list.pages;
    // Folder, prefix and sections matter only when splitting; otherwise they are not checked and
    // the sections stay empty.
    if (choice.split) {
        std::error_code error;
        // The overload with an error code reports a path that cannot be examined as no folder,
        // where the other one would throw.
        if (choice.folder.empty() || !std::filesystem::is_directory(choice.folder, error)) {
            ShowErrorMessage(u"Choose an existing folder for the split files.");
            return;
        }
        if (!IsPlainNamePart(choice.prefix)) {
            ShowErrorMessage(u"The file prefix must be the start of a file name, without \"/\".");
            return;
        }
        // SetSplitMode can check this button while the range mode has it disabled; the pages are
        // then grouped by number instead.
        if (bySection->isChecked() && bySection->isEnabled()) {
            S_PageSections sections = GetSectionList(Choice());
            if (!sections.error.empty()) {
                ShowErrorMessage(sections.error);
                return;
            }
            choice.sections = std::move(sections.sections);
        } else {
            choice.sections = GroupPages(choice.pages, perFile->value());
        }
    }
    // Stored before the base closes the dialog, so the choice is complete by the time the caller
    // sees it accepted.
    extract = std::move(choice);
    CDlgPageRange::accept();
}

} // namespace Vantrel::QST

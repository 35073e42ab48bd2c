/*
 * Collects what a batch needs and accepts only when files, an output folder and a correctly typed
 * code are all there. Changes to the files, the folder or the typed text end in
 * UpdateConvertButton, which decides whether Convert can be pressed; OnConvert then compares the
 * code itself. The file list object holds the truth, and the list widget is refilled from it after
 * each change. Folder, kind and replace choice start from the shared BatchChoices, so a new dialog
 * opens with what earlier ones left there.
 */
#include "app/batch/C_Dialog_BatchConversion.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellIcons.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"
#include "writers/batch/BatchKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <random>

namespace Vantrel::QST {

namespace {

constexpr int kCodeLength = 6;
// Capitals and digits are enough, because the typed text is compared without case.
constexpr char kCodeCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Keeps the order of the URLs and leaves out those that are not local files, so a mixed drop
// yields just its local part and a purely remote one an empty list.
QStringList LocalFiles(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        }
    }
    return paths;
}

} // namespace

// One object for the whole process, made at the first call. Callers get a reference, so a write
// through it is seen by every later dialog.
S_BatchChoices& BatchChoices() {
    static S_BatchChoices choices;
    return choices;
}

C_Dialog_BatchConversion::C_Dialog_BatchConversion(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Batch Conversion"));
    setWindowIcon(ShellIcon(IconId::Batch));
    setAcceptDrops(true);

    fileList = new QListWidget(this);
    fileList->setObjectName(QStringLiteral("files"));
    fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList->setMinimumSize(520, 180);
    addButton = new QPushButton(QStringLiteral("&Add files..."), this);
    removeButton = new QPushButton(QStringLiteral("&Remove selected"), this);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(removeButton);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(fileList, 1);
    listRow->addLayout(listButtons);

    folderEdit = new QLineEdit(this);
    folderEdit->setReadOnly(true);
    auto* browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    kindBox = new QComboBox(this);
    // The rows follow the order of BatchKinds(), and Kind() uses the row number as an index into
    // it. Sorting or filtering the box would make it return the wrong kind.
    for (const S_BatchKind& kind : BatchKinds()) {
        kindBox->addItem(ToQString(kind.text));
    }
    replaceBox = new QCheckBox(QStringLiteral("Re&place existing files"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Output folder:"), this), 0, 0);
    grid->addWidget(folderEdit, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Convert to:"), this), 1, 0);
    grid->addWidget(kindBox, 1, 1);
    grid->addWidget(replaceBox, 2, 1);

    auto* prompt = new QLabel(QStringLiteral("Enter characters seen below and click \"Convert\" to "
                                             "begin batch conversion (case insensitive):"),
                              this);
    prompt->setWordWrap(true);
    codeLabel = new QLabel(this);
    codeLabel->setAlignment(Qt::AlignCenter);
    QFont codeFont = codeLabel->font();
    codeFont.setBold(true);
    codeFont.setPointSizeF(codeFont.pointSizeF() * 1.4);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 4.0);
    codeLabel->setFont(codeFont);
    codeEdit = new QLineEdit(this);
    codeEdit->setMaxLength(kCodeLength);
    codeEdit->setAlignment(Qt::AlignCenter);
    codeEdit->setMaximumWidth(120);
    auto* codeRow = new QHBoxLayout;
    codeRow->addStretch();
    codeRow->addWidget(codeLabel);
    codeRow->addSpacing(12);
    codeRow->addWidget(codeEdit);
    codeRow->addStretch();

    convertButton = new QPushButton(QStringLiteral("Con&vert"), this);
    convertButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(convertButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addLayout(grid);
    layout->addWidget(prompt);
    layout->addLayout(codeRow);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, [this] { OnAddFiles(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(convertButton, &QPushButton::clicked, this, [this] { OnConvert(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(codeEdit, &QLineEdit::textChanged, this, [this] { UpdateConvertButton(); });

    const S_BatchChoices& choices = BatchChoices();
    // A remembered index outside the box falls back to the first kind.
    kindBox->setCurrentIndex(
        choices.kindIndex >= 0 && choices.kindIndex < kindBox->count() ? choices.kindIndex : 0);
    replaceBox->setChecked(choices.replaceExisting);
    folderEdit->setText(QString::fromStdString(choices.outputFolder.string()));
    NewConfirmationCode();
    // With no files added yet, this leaves Convert disabled when the dialog opens.
    UpdateConvertButton();
}

const S_BatchKind& C_Dialog_BatchConversion::Kind() const {
    const int index = kindBox->currentIndex();
    // A combo box without a selection reports -1, which is read as the first kind.
    return BatchKinds()[index >= 0 ? static_cast<std::size_t>(index) : 0];
}

bool C_Dialog_BatchConversion::ReplaceExisting() const {
    return replaceBox->isChecked();
}

void C_Dialog_BatchConversion::NewConfirmationCode() {
    // Seeded once and shared by all dialogs, so each new code continues the same random sequence.
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive. The array has 36 characters and a terminating zero, so its size
    // is 37 and the last valid index is 37 - 2 = 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kCodeCharacters) - 2);
    code.clear();
    for (int i = 0; i < kCodeLength; ++i) {
        code += QChar::fromLatin1(kCodeCharacters[pick(generator)]);
    }
    codeLabel->setText(code);
}

// Only the length of the typed text counts here, so six wrong characters enable the button too and
// are turned down in OnConvert. This must be called after any change to the files or the folder,
// as only the text edit triggers it by signal.
void C_Dialog_BatchConversion::UpdateConvertButton() {
    convertButton->setEnabled(codeEdit->text().size() == kCodeLength && !files.Empty() &&
                              !BatchChoices().outputFolder.empty());
}

int C_Dialog_BatchConversion::AddFiles(const QStringList& paths) {
    int added = 0;
    for (const QString& path : paths) {
        // Empty paths are skipped, and a path the list does not take as new is not counted. Three
        // paths with one repeat therefore return 2.
        if (!path.isEmpty() && files.Add(path.toStdString())) {
            ++added;
        }
    }
    ShowFiles();
    UpdateConvertButton();
    return added;
}

void C_Dialog_BatchConversion::RemoveSelected() {
    std::vector<std::size_t> rows;
    // Widget rows can serve as positions in the file list because ShowFiles fills the widget in
    // that same order. They are gathered before the removal, since refilling the widget clears the
    // selection.
    for (const QModelIndex& index : fileList->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    if (rows.empty()) {
        return;
    }
    files.Remove(rows);
    ShowFiles();
    UpdateConvertButton();
}

void C_Dialog_BatchConversion::SetOutputFolder(const std::filesystem::path& folder) {
    // An empty folder is ignored, so the earlier choice stays.
    if (folder.empty()) {
        return;
    }
    // Stored at once and not on Convert, so the folder is remembered even if the dialog is then
    // cancelled.
    BatchChoices().outputFolder = folder;
    folderEdit->setText(QString::fromStdString(folder.string()));
    UpdateConvertButton();
}

void C_Dialog_BatchConversion::ShowFiles() {
    fileList->clear();
    for (const std::filesystem::path& file : files.Files()) {
        fileList->addItem(QString::fromStdString(file.string()));
    }
}

void C_Dialog_BatchConversion::OnAddFiles() {
    QFileDialog dialog(this, QStringLiteral("Add files"), QString(),
                       QStringLiteral("All Supported Files (*.pdf *.xps *.PDF *.XPS);;"
                                      "PDF Files (*.pdf *.PDF);;XPS Files (*.xps *.XPS);;"
                                      "All Files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (Ui::RunModal(dialog) == QDialog::Accepted) {
        AddFiles(dialog.selectedFiles());
    }
}

void C_Dialog_BatchConversion::OnBrowse() {
    if (const std::optional<std::filesystem::path> folder =
            Ui::BrowseForFolder(this, QStringLiteral("Output folder"))) {
        SetOutputFolder(*folder);
    }
}

void C_Dialog_BatchConversion::OnConvert() {
    // Typing "ab12cd" matches the code "AB12CD". After a mismatch the old code is void: a new one
    // is drawn and the edit emptied, so Convert stays disabled until six characters are typed
    // again.
    if (codeEdit->text().left(kCodeLength).compare(code, Qt::CaseInsensitive) != 0) {
        ShowErrorMessage(u"The characters entered do not match the ones provided");
        NewConfirmationCode();
        codeEdit->clear();
        codeEdit->setFocus();
        UpdateConvertButton();
        return;
    }
    if (!convertButton->isEnabled()) {
        return;
    }
    // The replace choice is stored only when the dialog is accepted; Cancel leaves the remembered
    // one.
    BatchChoices().replaceExisting = replaceBox->isChecked();
    accept();
}

void C_Dialog_BatchConversion::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only after the drag was accepted on entering, so a drag without local
    // files is refused here already.
    if (event->mimeData()->hasUrls() && !LocalFiles(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void C_Dialog_BatchConversion::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(*event->mimeData());
    if (!paths.isEmpty()) {
        AddFiles(paths);
        event->acceptProposedAction();
    }
}

} // namespace Vantrel::QST

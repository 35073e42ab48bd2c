/*
 * Edits the front end's own settings through creatorOptions, without the base's Bind helpers,
 * which work on the PDF options. The constructor builds the controls without values;
 * LoadFromOptions fills them and needs SetCreatorOptions to have been called first. After that a
 * user's change goes straight to a setter. Both radio groups are stored as the index of the
 * checked button, so button order and stored numbers must stay in step.
 */
#include "frontend/options/dialogs/COutputDlg.h"

#include "frontend/options/COptions.h"
#include "frontend/options/dialogs/OptionsPageParts.h"
#include "platform/ui/FileDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace Vantrel::TRN {
namespace {

// Checks the radio without the group unchecking it when none must be.
void SetRadios(std::initializer_list<QRadioButton*> radios, int checkedIndex) {
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is lifted
    // around each change. With three radios, index 1 checks the second and clears the others,
    // while -1 or 3 matches no position and clears all.
    int index = 0;
    for (QRadioButton* radio : radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(index++ == checkedIndex);
        radio->setAutoExclusive(true);
    }
}

} // namespace

// QWidget is the first base and so is already constructed when COptionsDlgCommon takes its
// reference to this object.
COutputDlg::COutputDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    AddBox(137, "&Show PDF creation progress", &COptions::GetShowPDFCreationInfo,
           &COptions::SetShowPDFCreationInfo);
    AddBox(132, "&Open result in PDF viewer", &COptions::GetOpenResultInViewer,
           &COptions::SetOpenResultInViewer);
    AddBox(134, "&Always secure PDF", &COptions::GetAlwaysSecurePDF, &COptions::SetAlwaysSecurePDF);
    AddBox(133, "&Prompt output PDF file name", &COptions::GetPromptPDFDestination,
           &COptions::SetPromptPDFDestination);
    // AddBox only creates and records the boxes; this loop places them, in the order they were
    // added. A box added after it would get no place in the layout.
    for (const S_SettingBox& setting : boxes) {
        layout->addWidget(setting.box);
    }

    // Radio buttons exclude one another within the same parent, so each set needs its own group
    // box as parent. With a shared parent, choosing a file name rule would clear the choice for
    // existing files.
    auto* name = MakeGroup(this, 1000, QStringLiteral("Output PDF file name"));
    auto* nameGrid = new QGridLayout(name);
    defaultName = new QRadioButton(
        QStringLiteral("&Use default file name, save file to a specified folder"), name);
    defaultName->setObjectName(ControlName(135));
    folderLabel = MakeLabel(name, 1086, QStringLiteral("Folder:"));
    folder = new QLineEdit(name);
    folder->setObjectName(ControlName(1084));
    browse = new QPushButton(QStringLiteral("..."), name);
    browse->setObjectName(ControlName(1085));
    // Sized from the font, one dot wider than the label plus 20 pixels, so the button stays small
    // but its text fits.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 20);
    lastName = new QRadioButton(QStringLiteral("Use the file name of the last &created PDF"), name);
    lastName->setObjectName(ControlName(136));
    nameGrid->addWidget(defaultName, 0, 0, 1, 3);
    nameGrid->addWidget(folderLabel, 1, 0);
    nameGrid->addWidget(folder, 1, 1);
    nameGrid->addWidget(browse, 1, 2);
    nameGrid->addWidget(lastName, 2, 0, 1, 3);
    nameGrid->setColumnMinimumWidth(0, 60);
    layout->addWidget(name);

    auto* replace = MakeGroup(this, 1087, QStringLiteral("Existing PDF file"));
    auto* replaceLayout = new QVBoxLayout(replace);
    const struct {
        int id;
        const char* label;
    } kActions[] = {{1088, "&Replace"},
                    {1089, "As&k for action"},
                    {1090, "Auto&matically alter the output PDF file name"}};
    // The position in kActions is the stored action: 0 replaces, 1 asks, 2 alters the name. The
    // table needs one row for each element of existing.
    for (std::size_t i = 0; i < existing.size(); ++i) {
        existing[i] = new QRadioButton(QString::fromLatin1(kActions[i].label), replace);
        existing[i]->setObjectName(ControlName(kActions[i].id));
        replaceLayout->addWidget(existing[i]);
        connect(existing[i], &QRadioButton::clicked, this, [this, i] {
            if (creatorOptions != nullptr && existing[i]->isChecked()) {
                creatorOptions->SetReplaceExistingAction(static_cast<std::int32_t>(i));
            }
        });
    }
    layout->addWidget(replace);
    layout->addStretch(1);

    // Both buttons share one handler; as the pair is exclusive, the state of defaultName alone
    // tells which was chosen, 0 for the default name and 1 for the last one.
    for (QRadioButton* radio : {defaultName, lastName}) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (creatorOptions != nullptr) {
                creatorOptions->SetDefaultFileName(defaultName->isChecked() ? 0 : 1);
            }
            UpdateControls();
        });
    }
    connect(folder, &QLineEdit::editingFinished, this, [this] {
        if (creatorOptions != nullptr) {
            creatorOptions->SetOutputDirectory(folder->text().toStdU16String());
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// The getter is kept for LoadFromOptions and the setter is captured by the click handler. These
// setters return nothing, so there is no result to pass to CheckResult.
void COutputDlg::AddBox(int id,
                        const char* label,
                        bool (COptions::*getter)() const,
                        void (COptions::*setter)(bool)) {
    auto* box = new QCheckBox(QString::fromLatin1(label), this);
    box->setObjectName(ControlName(id));
    connect(box, &QCheckBox::clicked, this, [this, setter](bool checked) {
        if (creatorOptions != nullptr) {
            (creatorOptions->*setter)(checked);
        }
    });
    boxes.push_back({box, getter, setter});
}

void COutputDlg::LoadFromOptions() {
    if (creatorOptions == nullptr) {
        return;
    }
    for (const S_SettingBox& setting : boxes) {
        setting.box->setChecked((creatorOptions->*setting.getter)());
    }
    // The list order must match the numbers stored by the click handlers: value 0 checks
    // defaultName, 1 checks lastName.
    SetRadios({defaultName, lastName}, creatorOptions->GetDefaultFileName());
    folder->setText(QString::fromStdU16String(creatorOptions->GetOutputDirectory()));
    SetRadios({existing[0], existing[1], existing[2]}, creatorOptions->GetReplaceExistingAction());
    // Must follow SetRadios, because it reads the state of defaultName. Setting the radios from
    // code emits no clicked, so the handler would not do it.
    UpdateControls();
}

void COutputDlg::UpdateControls() {
    // When neither radio is checked, the folder controls are disabled too.
    const bool inFolder = defaultName->isChecked();
    folderLabel->setEnabled(inFolder);
    folder->setEnabled(inFolder);
    browse->setEnabled(inFolder);
}

void COutputDlg::OnBrowse() {
    const auto chosen = Ui::BrowseForFolder(this, QStringLiteral("Output folder"));
    // Without a chosen folder, both the setting and the edit keep their old value.
    if (!chosen || creatorOptions == nullptr) {
        return;
    }
    const std::u16string path = chosen->u16string();
    // Stored explicitly because setText does not emit editingFinished, so the edit's own handler
    // would not run.
    creatorOptions->SetOutputDirectory(path);
    folder->setText(QString::fromStdU16String(path));
}

} // namespace Vantrel::TRN

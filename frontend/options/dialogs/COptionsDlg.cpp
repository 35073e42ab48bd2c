/*
 * Runs the options dialog as an edit with a backup: the pages work on the live options and
 * settings, and Cancel copies the backup over them. One constructor loads both from registry keys
 * and owns the objects, the other edits objects of the caller. The mask decides which pages exist,
 * and with them whether options, settings or both are in use, so the methods test either pointer
 * for null. BuildWindow comes last in both constructors, since the pages load their values while
 * they are added. Apply refreshes the backup, so a later Cancel returns to the last applied state.
 */
#include "frontend/options/dialogs/COptionsDlg.h"

#include "common/ErrorBox.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CColorsDlg.h"
#include "frontend/options/dialogs/CCompressionDlg.h"
#include "frontend/options/dialogs/CFontsDlg.h"
#include "frontend/options/dialogs/CGeneralDlg.h"
#include "frontend/options/dialogs/COutputDlg.h"
#include "frontend/options/dialogs/CPageDlg.h"
#include "frontend/options/dialogs/CSecurityDlg.h"
#include "frontend/options/dialogs/CViewDlg.h"
#include "frontend/options/dialogs/CWatermarkDlg.h"
#include "frontend/options/dialogs/CWordExcelDlg.h"
#include "frontend/options/dialogs/OptionsDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

constexpr std::u16string_view kConstructor = u"COptionsDlg::COptionsDlg: ";

// Serves the constructors, directly or through MakeOptions: the throw means no dialog comes into
// being, and members already built, such as backupOptions, are released. The box gets the parent
// as its owner, since the dialog itself is not complete yet. An ending of "wrong parameter" gives
// the context "COptionsDlg::COptionsDlg: wrong parameter".
[[noreturn]] void Refuse(QWidget* owner, std::u16string_view ending, const CError& error) {
    std::u16string context(kConstructor);
    context.append(ending);
    Common::ShowErrorBox(owner, context, error);
    throw error;
}

// The caller owns the result and must hand it to a pointer with S_OptionsDeleter, so that it is
// freed by the call that matches its creation.
KRD::IOptions* MakeOptions(QWidget* owner) {
    KRD::IOptions* made = nullptr;
    if (const KRD::CError error = ZV_KRD2_CreateOptionsInstance(&made); error.code != kNoError) {
        Refuse(owner, u"cannot create ZAROdadazo Options object", KRD::ToTrnError(error));
    }
    return made;
}

} // namespace

void COptionsDlg::S_OptionsDeleter::operator()(KRD::IOptions* made) const {
    (void)ZV_KRD2_DeleteOptionsInstance(made);
}

COptionsDlg::COptionsDlg(Common::CWinRegKey optionsKeyIn,
                         Common::CWinRegKey settingsKeyIn,
                         unsigned maskIn,
                         QWidget* parent)
    : QDialog(parent), keyForm(true), mask(maskIn) {
    if (mask == 0) {
        Refuse(parent, u"wrong parameter", {kWrongParameter, 0x162140A, 0});
    }
    // Kept as members because OnApply writes to both keys long after the constructor has returned.
    optionsKey.Assign(optionsKeyIn);
    settingsKey.Assign(settingsKeyIn);
    if ((mask & kOptionsPagesMask) != 0) {
        backupOptions.reset(MakeOptions(parent));
        ownedOptions.reset(MakeOptions(parent));
        // Loaded into the backup first and then copied to the edited object, so both start equal
        // and Cancel before any Apply restores what was read.
        const KRD::CError loaded = backupOptions->Load(optionsKey.GetHandle());
        // kFileDamaged is let through: the dialog opens with what Load has left in the object.
        if (loaded.code != kNoError && loaded.code != kFileDamaged) {
            Refuse(parent, u"cannot load options from file", KRD::ToTrnError(loaded));
        }
        if (const KRD::CError copied = ownedOptions->CopyFrom(*backupOptions);
            copied.code != kNoError) {
            Refuse(parent, u"cannot initialize options backup", KRD::ToTrnError(copied));
        }
        options = ownedOptions.get();
    }
    if ((mask & kOutputPageBit) != 0) {
        backupSettings = std::make_unique<COptions>();
        ownedSettings = std::make_unique<COptions>();
        if (const CError loaded = backupSettings->LoadFromKey(settingsKey);
            loaded.code != kNoError) {
            Refuse(parent, u"cannot load options from registry", loaded);
        }
        (void)ownedSettings->CopyFrom(*backupSettings);
        settings = ownedSettings.get();
    }
    BuildWindow();
}

COptionsDlg::COptionsDlg(KRD::IOptions* edited,
                         COptions* editedSettings,
                         unsigned maskIn,
                         QWidget* parent)
    : QDialog(parent), mask(maskIn) {
    if (mask == 0) {
        Refuse(parent, u"wrong parameter", {kWrongParameter, 0x162150A, 0});
    }
    // A null pointer is an error only if the mask has pages that need it: with just the output
    // page, edited may be null.
    if ((mask & kOptionsPagesMask) != 0 && edited == nullptr) {
        Refuse(parent, u"wrong parameter", {kWrongParameter, 0x162150B, 0});
    }
    if ((mask & kOutputPageBit) != 0 && editedSettings == nullptr) {
        Refuse(parent, u"wrong parameter", {kWrongParameter, 0x162150C, 0});
    }
    if ((mask & kOptionsPagesMask) != 0) {
        backupOptions.reset(MakeOptions(parent));
        if (const KRD::CError copied = backupOptions->CopyFrom(*edited); copied.code != kNoError) {
            Refuse(parent, u"cannot initialize options backup", KRD::ToTrnError(copied));
        }
        // The pages change the caller's object directly, so it must outlive the dialog.
        options = edited;
    }
    if ((mask & kOutputPageBit) != 0) {
        backupSettings = std::make_unique<COptions>();
        (void)backupSettings->CopyFrom(*editedSettings);
        settings = editedSettings;
    }
    BuildWindow();
}

COptionsDlg::~COptionsDlg() {
    // The pages outlive the objects by a moment (Qt deletes children after the members go):
    // a focus change on the way must not store into a freed object.
    for (COptionsDlgCommon* shown : pages) {
        shown->SetOptions(nullptr);
        shown->SetCreatorOptions(nullptr);
    }
}

// A page gets its objects and unit before LoadFromOptions, which reads through them. The result is
// null for a page outside the mask, so the members set from it must be tested before use, as OnOk
// does with security. The tab widget owns the page; the pages list keeps only a plain pointer.
template <typename Page> Page* COptionsDlg::AddPage(unsigned bit, const char* title, int unit) {
    if ((mask & bit) == 0) {
        return nullptr;
    }
    auto* made = new Page(tabs);
    made->SetOptions(options);
    made->SetCreatorOptions(settings);
    made->SetUnits(unit);
    made->LoadFromOptions();
    tabs->addTab(made, QString::fromLatin1(title));
    pages.push_back(made);
    return made;
}

void COptionsDlg::BuildWindow() {
    setWindowTitle(QStringLiteral("Creation Options"));
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("ctl1002"));
    layout->addWidget(tabs, 1);
    auto* units = new QHBoxLayout;
    auto* unitsLabel = new QLabel(QStringLiteral("Units:"), this);
    unitsCombo = new QComboBox(this);
    unitsCombo->setObjectName(QStringLiteral("ctl1001"));
    unitsCombo->addItems(
        {QStringLiteral("Inches"), QStringLiteral("Millimetres"), QStringLiteral("Points")});
    unitsLabel->setBuddy(unitsCombo);
    units->addWidget(unitsLabel);
    units->addWidget(unitsCombo);
    units->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    auto* apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    apply->setObjectName(QStringLiteral("ctl1000"));
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    units->addWidget(buttons);
    layout->addLayout(units);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    // A unit outside 0 to 2, or no settings at all, falls back to 0, inches: a stored 5 gives 0.
    const int unit = settings != nullptr && settings->GetUnits() >= 0 && settings->GetUnits() <= 2
                         ? settings->GetUnits()
                         : 0;
    unitsCombo->setCurrentIndex(unit);
    // Tabs appear in the order of these calls, not of the bits: "Colors" is bit 5 but stands
    // before "Fonts", bit 4.
    general = AddPage<CGeneralDlg>(1u << 0, "General", unit);
    security = AddPage<CSecurityDlg>(1u << 1, "Security", unit);
    compression = AddPage<CCompressionDlg>(1u << 3, "Compression", unit);
    colors = AddPage<CColorsDlg>(1u << 5, "Colors", unit);
    fonts = AddPage<CFontsDlg>(1u << 4, "Fonts", unit);
    wordExcel = AddPage<CWordExcelDlg>(1u << 8, "Word/Excel", unit);
    page = AddPage<CPageDlg>(1u << 2, "Page", unit);
    view = AddPage<CViewDlg>(1u << 6, "View", unit);
    watermark = AddPage<CWatermarkDlg>(1u << 7, "Watermark", unit);
    output = AddPage<COutputDlg>(kOutputPageBit, "Output", unit);
    connect(unitsCombo, &QComboBox::activated, this, [this](int index) { OnUnitsChanged(index); });
    resize(780, 600); // room for all ten tabs side by side
}

void COptionsDlg::OnUnitsChanged(int index) {
    if (index < 0 || index > 2) {
        unitsCombo->setCurrentIndex(0);
        index = 0;
    }
    // Without settings the unit only reaches the open pages and is not stored.
    if (settings != nullptr) {
        settings->SetUnits(index);
    }
    for (COptionsDlgCommon* shown : pages) {
        shown->SetUnits(index);
        shown->UpdateControls();
    }
}

void COptionsDlg::OnApply() {
    // Only with keyForm set is anything written to the registry; otherwise Apply just moves the
    // backup on. A failed save is shown, and the steps after it still run.
    if (keyForm && options != nullptr) {
        if (const KRD::CError saved = options->Save(optionsKey.GetHandle());
            saved.code != kNoError) {
            Common::ShowErrorBox(this, u"COptionsDlg::OnBnClickedBtnApply: cannot save options",
                                 saved);
        }
    }
    if (keyForm && settings != nullptr) {
        if (const CError saved = settings->SaveToKey(settingsKey); saved.code != kNoError) {
            Common::ShowErrorBox(this, u"COptionsDlg::OnBnClickedBtnApply: cannot set value",
                                 saved);
        }
    }
    if (options != nullptr) {
        if (const KRD::CError copied = backupOptions->CopyFrom(*options); copied.code != kNoError) {
            Common::ShowErrorBox(
                this, u"COptionsDlg::OnBnClickedBtnApply: cannot initialize options backup",
                copied);
        }
    }
    if (settings != nullptr) {
        (void)backupSettings->CopyFrom(*settings);
    }
}

void COptionsDlg::OnOk() {
    // The focused edit stores its text when it loses the focus: make sure it has.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    // Must come before OnApply, so that nothing is saved while a password is unconfirmed; the
    // dialog stays open on the security page.
    if (security != nullptr && !security->PasswordsConfirmed()) {
        tabs->setCurrentWidget(security);
        return;
    }
    OnApply();
    accept();
}

void COptionsDlg::OnCancel() {
    reject();
}

// Escape and the window's close button end here too, as Qt routes them to reject, so they restore
// the backup just like the Cancel button.
void COptionsDlg::reject() {
    // Closing can take the focus from an edit, which then stores its text; copying the backup
    // afterwards undoes that as well. In the other order the cancelled text would remain.
    QDialog::reject();
    if (options != nullptr) {
        if (const KRD::CError copied = options->CopyFrom(*backupOptions); copied.code != kNoError) {
            Common::ShowErrorBox(
                this, u"COptionsDlg::OnBnClickedCancel: cannot initialize options backup", copied);
        }
    }
    if (settings != nullptr) {
        (void)settings->CopyFrom(*backupSettings);
    }
}

} // namespace Vantrel::TRN

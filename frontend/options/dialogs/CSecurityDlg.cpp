/*
 * Builds a form whose controls write straight into the edited options object and are filled from
 * it on load. The constructor creates each group before the controls inside it and connects the
 * password edits last. A click or a finished password entry goes through a setter into `options`;
 * where the change affects other groups, UpdateControls then works out from the controls alone
 * which groups are enabled. LoadFromOptions goes the other way, through the getters, and stores
 * nothing. `options` may be null, so the handlers test it before they store.
 */
#include "frontend/options/dialogs/CSecurityDlg.h"

#include "frontend/options/IOptions.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

// Name(11002) gives "ctl11002"; the ids must stay distinct for a control to be found by its name.
QString Name(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QGroupBox* Group(QWidget* parent, int id, const char* title) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setObjectName(Name(id));
    return group;
}

} // namespace

// Qt's parent tree owns the widgets made here, so the pointer members are never deleted by this
// class.
CSecurityDlg::CSecurityDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    secure = new QCheckBox(QStringLiteral("&Secure PDF"), this);
    secure->setObjectName(Name(11002));
    layout->addWidget(secure);

    encryptionGroup = Group(this, 11168, "Encryption level");
    auto* encryption = new QHBoxLayout(encryptionGroup);
    bits40 = new QRadioButton(QStringLiteral("&40 bit (Acrobat 3.0 or later)"), encryptionGroup);
    bits40->setObjectName(Name(11015));
    bits128 = new QRadioButton(QStringLiteral("&128 bit (Acrobat 5.0 or later)"), encryptionGroup);
    bits128->setObjectName(Name(11016));
    encryption->addWidget(bits40);
    encryption->addWidget(bits128);
    layout->addWidget(encryptionGroup);

    passwordGroup = Group(this, 11169, "Passwords");
    auto* grid = new QGridLayout(passwordGroup);
    // Each pair fills two grid rows, so the first starts at row 0 and the second at row 2.
    // `passwordGroup` must already exist, because AddPassword makes it the parent of the edits.
    openPassword =
        AddPassword(*grid, 0, 11019, 11021, "Open document:", &KRD::IOptions::SetOpenPassword);
    permissionsPassword =
        AddPassword(*grid, 2, 11020, 11022,
                    "Change permissions and passwords:", &KRD::IOptions::SetPermissionsPassword);
    layout->addWidget(passwordGroup);

    auto* groups = new QHBoxLayout;
    permissionsGroup = Group(this, 11170, "Permissions");
    // AddBox adds to the group's existing layout, so the layout has to be installed before the
    // first box; without it group.layout() would be null.
    new QVBoxLayout(permissionsGroup);
    // Each entry joins a box to the getter that fills it, while AddBox has already tied the same
    // box to its setter. Both must name the same option, or the box would load one setting and
    // store another.
    permissionBoxes = {
        {AddBox(*permissionsGroup, 11004, "Allow &printing", &KRD::IOptions::SetAllowPrinting),
         &KRD::IOptions::GetAllowPrinting},
        {AddBox(*permissionsGroup, 11007, "Allow &copying content",
                &KRD::IOptions::SetAllowCopying),
         &KRD::IOptions::GetAllowCopying},
        {AddBox(*permissionsGroup, 11006, "Allow &modifying &document",
                &KRD::IOptions::SetAllowModifying),
         &KRD::IOptions::GetAllowModifying},
        {AddBox(*permissionsGroup, 11010, "Allow adding comme&nts",
                &KRD::IOptions::SetAllowComments),
         &KRD::IOptions::GetAllowComments},
    };
    permissions128Group = Group(this, 11171, "Permissions (128 bit only)");
    new QVBoxLayout(permissions128Group);
    // The 128-bit boxes join the same list, so the one loop in LoadFromOptions fills both groups.
    permissionBoxes.push_back({AddBox(*permissions128Group, 11012, "&Low-resolution printing only",
                                      &KRD::IOptions::SetLowResPrintingOnly),
                               &KRD::IOptions::GetLowResPrintingOnly});
    permissionBoxes.push_back(
        {AddBox(*permissions128Group, 11017, "Allow copying content for &accessibility",
                &KRD::IOptions::SetAllowAccessibility),
         &KRD::IOptions::GetAllowAccessibility});
    permissionBoxes.push_back({AddBox(*permissions128Group, 11014, "Allow &filling in forms",
                                      &KRD::IOptions::SetAllowFormFilling),
                               &KRD::IOptions::GetAllowFormFilling});
    permissionBoxes.push_back({AddBox(*permissions128Group, 11018, "Allow assemblying document",
                                      &KRD::IOptions::SetAllowAssembly),
                               &KRD::IOptions::GetAllowAssembly});
    groups->addWidget(permissionsGroup);
    groups->addWidget(permissions128Group);
    layout->addLayout(groups);
    layout->addStretch(1);

    connect(secure, &QCheckBox::clicked, this, [this](bool checked) { OnSecureClicked(checked); });
    // By the time clicked arrives, the exclusive pair has settled: bits40 is on and bits128 off,
    // so 0 is stored. Lowering the level needs no compatibility check, unlike On128Clicked.
    connect(bits40, &QRadioButton::clicked, this, [this] {
        if (options != nullptr) {
            CheckResult(options->SetEncryption128(bits128->isChecked() ? 1 : 0));
        }
        UpdateControls();
    });
    connect(bits128, &QRadioButton::clicked, this, [this] { On128Clicked(); });
    // The handlers copy the pair, so it must be complete by now; connecting before AddPassword
    // returned would capture null pointers.
    ConnectPassword(openPassword);
    ConnectPassword(permissionsPassword);
}

// Listens to clicked, not toggled, so that setChecked during a load does not write the value back.
// `options` is read at the click rather than captured, so a later SetOptions takes effect for
// boxes that already exist.
QCheckBox* CSecurityDlg::AddBox(QGroupBox& group,
                                int id,
                                const char* label,
                                KRD::CError (KRD::IOptions::*setter)(std::int32_t)) {
    auto* box = new QCheckBox(QString::fromLatin1(label), &group);
    box->setObjectName(Name(id));
    group.layout()->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, setter](bool checked) {
        if (options != nullptr) {
            CheckResult((options->*setter)(checked ? 1 : 0));
        }
    });
    return box;
}

// Lays out one password: label and edit in `row`, confirmation and hidden mismatch label in `row`
// + 1. For row 2 that means rows 2 and 3. The setter is only kept in the pair here;
// ConnectPassword puts it to use.
CSecurityDlg::S_PasswordPair
CSecurityDlg::AddPassword(QGridLayout& grid,
                          int row,
                          int id,
                          int confirmId,
                          const char* label,
                          KRD::CError (KRD::IOptions::*setter)(std::u16string_view)) {
    S_PasswordPair pair{new QLineEdit(passwordGroup), new QLineEdit(passwordGroup),
                        new QLabel(QStringLiteral("The two entries differ"), passwordGroup),
                        setter};
    pair.edit->setObjectName(Name(id));
    pair.confirmation->setObjectName(Name(confirmId));
    for (QLineEdit* edit : {pair.edit, pair.confirmation}) {
        edit->setEchoMode(QLineEdit::Password);
    }
    pair.mismatch->setStyleSheet(QStringLiteral("color: #b00000"));
    pair.mismatch->setVisible(false);
    grid.addWidget(new QLabel(QString::fromLatin1(label), passwordGroup), row, 0);
    grid.addWidget(pair.edit, row, 1);
    grid.addWidget(new QLabel(QStringLiteral("Confirm:"), passwordGroup), row + 1, 0);
    grid.addWidget(pair.confirmation, row + 1, 1);
    grid.addWidget(pair.mismatch, row + 1, 2);
    return pair;
}

void CSecurityDlg::ConnectPassword(const S_PasswordPair& pair) {
    for (QLineEdit* edit : {pair.edit, pair.confirmation}) {
        // The permission groups depend on whether a password is present, so they follow each
        // keystroke and not just the end of the entry.
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, pair] {
            const bool agree = Matches(pair);
            // An empty confirmation gives no warning, since the user normally leaves the first
            // edit before filling the second. With "abc" and an empty confirmation nothing is
            // shown or stored; "abd" in the confirmation shows the label, and "abc" hides it and
            // stores the password. Until the two agree, the options keep the earlier password.
            pair.mismatch->setVisible(!agree && !pair.confirmation->text().isEmpty());
            if (agree && options != nullptr) {
                CheckResult((options->*pair.setter)(pair.edit->text().toStdU16String()));
            }
            UpdateControls();
        });
    }
}

bool CSecurityDlg::Matches(const S_PasswordPair& pair) {
    return pair.edit->text() == pair.confirmation->text();
}

// Compares the texts on screen, not the stored passwords. With encryption off the result is true
// even for differing entries, because the password group is then disabled and the user could not
// correct them.
bool CSecurityDlg::PasswordsConfirmed() {
    if (!secure->isChecked() || (Matches(openPassword) && Matches(permissionsPassword))) {
        return true;
    }
    for (const auto* pair : {&openPassword, &permissionsPassword}) {
        // Here the label also appears for an empty confirmation, which the check on leaving an
        // edit lets pass silently.
        pair->mismatch->setVisible(!Matches(*pair));
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("The password and its confirmation differ"), QMessageBox::Ok,
                    this);
    (void)Ui::RunModal(box);
    return false;
}

// Neither setChecked emits clicked nor setText emits editingFinished, so the storing handlers stay
// quiet while the page is filled. setText does emit textChanged, so UpdateControls may run on
// half-loaded controls; the call at the end settles the final state.
void CSecurityDlg::LoadFromOptions() {
    if (options == nullptr) {
        return;
    }
    secure->setChecked(options->GetSecurePDF() == 1);
    // Neither radio for a level that is neither 0 nor 1.
    bits40->setAutoExclusive(false);
    bits128->setAutoExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is off
    // for these two calls. A stored level of 2 would otherwise leave the earlier choice showing.
    bits40->setChecked(options->GetEncryption128() == 0);
    bits128->setChecked(options->GetEncryption128() == 1);
    bits40->setAutoExclusive(true);
    bits128->setAutoExclusive(true);
    for (const auto& [pair, value] :
         {std::pair{&openPassword, options->GetOpenPassword()},
          std::pair{&permissionsPassword, options->GetPermissionsPassword()}}) {
        pair->edit->setText(QString::fromStdU16String(value));
        pair->confirmation->setText(QString::fromStdU16String(value));
        // A warning left from earlier typing must go, as both edits now hold the same text.
        pair->mismatch->setVisible(false);
    }
    for (const auto& permission : permissionBoxes) {
        permission.box->setChecked((options->*permission.getter)() == 1);
    }
    UpdateControls();
}

// Changes only what is enabled: disabled controls keep their state and the options stay untouched.
// With encryption on, an open password of "a" and 40 bit chosen, `permissions` is true and
// `permissions128` false. The confirmations play no part here.
void CSecurityDlg::UpdateControls() {
    const bool encrypted = secure->isChecked();
    const bool permissions = encrypted && (!openPassword.edit->text().isEmpty() ||
                                           !permissionsPassword.edit->text().isEmpty());
    const bool permissions128 = permissions && bits128->isChecked();
    encryptionGroup->setEnabled(encrypted);
    passwordGroup->setEnabled(encrypted);
    permissionsGroup->setEnabled(permissions);
    permissions128Group->setEnabled(permissions128);
}

void CSecurityDlg::OnSecureClicked(bool checked) {
    if (options == nullptr) {
        return;
    }
    // Tests the stored level, and only when encryption is being switched on; switching it off is
    // never refused. The return comes before the store, so a refused click leaves the options as
    // they were, and setChecked(false) does not call this handler again.
    if (checked && options->GetEncryption128() == 1 && options->GetCompatibilityLevel() < 2) {
        Show128BitRefusal(*this);
        secure->setChecked(false);
        return;
    }
    CheckResult(options->SetSecurePDF(checked ? 1 : 0));
    UpdateControls();
}

void CSecurityDlg::On128Clicked() {
    if (options == nullptr) {
        return;
    }
    // The compatibility check has to precede SetEncryption128, so that a refused level never
    // reaches the options. Checking bits40 clears bits128 through their exclusivity and emits no
    // clicked, so the bits40 handler does not run.
    if (bits128->isChecked() && options->GetCompatibilityLevel() < 2) {
        Show128BitRefusal(*this);
        bits40->setChecked(true);
        return;
    }
    CheckResult(options->SetEncryption128(bits128->isChecked() ? 1 : 0));
    UpdateControls();
}

} // namespace Vantrel::TRN

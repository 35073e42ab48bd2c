/*
 * Runs the options dialog modally and turns the way it ended into a CError. Both forms of
 * ShowOptionsDialog check their inputs first, then hand RunDialog a callable that builds the
 * COptionsDlg, so exceptions from building the dialog and from running it are caught in one place.
 * The creation options command opens or creates the user's key and goes through the key form with
 * it.
 */
#include "frontend/options/dialogs/OptionsDialogs.h"

#include "common/ErrorBox.h"
#include "frontend/options/COptions.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "platform/ui/ModalResponder.h"

#include <new>

namespace Vantrel::TRN {
namespace {

// Anything other than QDialog::Rejected or 3 counts as success and gives the default CError.
CError ResultOf(int modalResult) {
    if (modalResult == QDialog::Rejected) {
        return {kSkipped, 0, 0};
    }
    if (modalResult == 3) {
        return {kAbortedByCaller, 0, 0};
    }
    return {};
}

// The dialog is made inside the try block, so a throwing constructor also becomes a result. The
// function is noexcept: an exception that left it would end the program.
template <typename Make>
CError RunDialog(QWidget* owner,
                 std::uint32_t memoryLocation,
                 std::uint32_t unknownLocation,
                 Make&& make) noexcept {
    try {
        auto dialog = make();
        return ResultOf(Ui::RunModal(*dialog));
    } catch (const CError&) {
        return {kUnknownError, 0, 0}; // its box was shown where it arose
    } catch (const std::bad_alloc&) {
        const CError error{kNotEnoughMemory, memoryLocation, 0};
        Common::ShowErrorBox(
            owner, u"Vantrel::TRN::ShowOptionsDialog: not enough memory to complete operation",
            error);
        return error;
    } catch (...) {
        const CError error{kUnknownError, unknownLocation, 0};
        Common::ShowErrorBox(owner, u"Vantrel::TRN::ShowOptionsDialog: unknown exception raised",
                             error);
        return error;
    }
}

} // namespace

CError ShowOptionsDialog(Common::CWinRegKey optionsKey,
                         Common::CWinRegKey settingsKey,
                         unsigned mask,
                         Common::NativeWindow parent) {
    auto* owner = static_cast<QWidget*>(parent);
    // One open key is enough to go on; the call is refused here only when both are closed. The box
    // then shows kWrongParameter while the caller gets kUnknownError.
    if (!optionsKey.IsOpen() && !settingsKey.IsOpen()) {
        Common::ShowErrorBox(owner, u"Vantrel::TRN::ShowOptionsDialog: wrong parameter",
                             CError{kWrongParameter, 0x162010A, 0});
        return {kUnknownError, 0, 0};
    }
    return RunDialog(owner, 0x1620101, 0x1620102, [&] {
        return std::make_unique<COptionsDlg>(optionsKey, settingsKey, mask, owner);
    });
}

CError ShowOptionsDialog(KRD::IOptions* options,
                         COptions* settings,
                         unsigned mask,
                         Common::NativeWindow parent) {
    auto* owner = static_cast<QWidget*>(parent);
    // A single null pointer passes this check and is left for the dialog's constructor to deal
    // with.
    if (options == nullptr && settings == nullptr) {
        Common::ShowErrorBox(owner, u"Vantrel::TRN::ShowOptionsDialog: wrong parameter",
                             CError{kWrongParameter, 0x162020A, 0});
        return {kUnknownError, 0, 0};
    }
    return RunDialog(owner, 0x1620201, 0x1620202,
                     [&] { return std::make_unique<COptionsDlg>(options, settings, mask, owner); });
}

CError ShowCreationOptions(Common::NativeWindow parent) {
    Common::CWinRegKey key;
    const std::u16string path(kOptionsKeyPath);
    if (!key.Open(Platform::HKEY_CURRENT_USER, path, Platform::KEY_ALL_ACCESS)) {
        // Read before Create runs, so that the error reports why opening failed and not why
        // creating failed.
        const std::int32_t opened = key.GetLastError();
        if (!key.Create(Platform::HKEY_CURRENT_USER, path, Platform::REG_OPTION_NON_VOLATILE,
                        Platform::KEY_ALL_ACCESS)) {
            const CError error{kCannotCreateJobKey, 0, static_cast<std::uint32_t>(opened)};
            Common::ShowErrorBox(
                static_cast<QWidget*>(parent),
                u"C_QST_Frame::OnBnClickedOptions: cannot open/create Tarn Options registy key",
                error);
            return error;
        }
    }
    return ShowOptionsDialog(key, key, kViewerCommandPages, parent);
}

} // namespace Vantrel::TRN

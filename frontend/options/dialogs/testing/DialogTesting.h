#pragma once

#include "common/CWinRegKey.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// What the tests of the creation options dialog share: options objects, finding a control by
// its id, and acting on controls as a user does. Test code only.
namespace Vantrel::TRN::DialogTesting {

struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};
using OptionsPtr = std::unique_ptr<KRD::IOptions, OptionsDeleter>;

inline OptionsPtr MakeOptions() {
    KRD::IOptions* raw = nullptr;
    EXPECT_EQ(ZV_KRD2_CreateOptionsInstance(&raw).code, 0);
    return OptionsPtr(raw);
}

template <typename T> T* Control(const QWidget& parent, int id) {
    return parent.findChild<T*>(QStringLiteral("ctl%1").arg(id));
}

// Types into an edit and leaves it, as a user does.
inline void Type(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.setText(text);
    emit edit.editingFinished();
}

inline void Type(const QWidget& page, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(page, id);
    ASSERT_NE(edit, nullptr) << id;
    Type(*edit, text);
}

// Picks a list entry, as a user does.
inline void Choose(const QWidget& page, int id, int index) {
    auto* list = Control<QComboBox>(page, id);
    ASSERT_NE(list, nullptr) << id;
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Runs `steps` once the modal dialog that `run` opens is up.
template <typename Run> auto WhileModal(std::function<void(QWidget&)> steps, Run&& run) {
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        steps(*modal);
    });
    return run();
}

// A private registry with the user's options key made, the modal responder installed and a
// QApplication running.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Vantrel::Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
        ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath), 0,
                               Platform::KEY_ALL_ACCESS));
    }
    void TearDown() override { Ui::SetModalResponder(nullptr); }

    Vantrel::Testing::TempDir registry;
    Vantrel::Testing::ScopedEnv registryDir{"QST_REGISTRY_DIR", registry.Path().string()};
    Ui::ModalResponder responder;
    Common::CWinRegKey key;
};

} // namespace Vantrel::TRN::DialogTesting

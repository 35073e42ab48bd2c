#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include "common/ErrorBox.h"
#include "platform/ui/ModalResponder.h"

#include <QMessageBox>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <string>

namespace Vantrel::TRN {

bool COptionsDlgCommon::CheckResult(const KRD::CError& error) {
    if (error.code == kNoError || error.code == kSkipped) {
        return true;
    }
    Common::ShowErrorBox(&window, u"Cannot change value", error);
    return false;
}

double COptionsDlgCommon::ParseLength(const QString& text) const {
    // The leading number as a C-locale value: a length is never read through the locale.
    const std::string bytes = text.trimmed().toStdString();
    double value = 0;
    (void)std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (units == 0) {
        InchesToMm(value);
    } else if (units == 2) {
        PointsToMm(value);
    }
    return value;
}

QString COptionsDlgCommon::FormatLength(double millimetres) const {
    double value = millimetres;
    if (units == 0) {
        MmToInches(value);
        return QString::number(value, 'f', 2);
    }
    if (units == 2) {
        MmToPoints(value);
        return QString::number(static_cast<long long>(std::trunc(value)));
    }
    return QString::number(value, 'f', 1);
}

void Show128BitRefusal(QWidget& owner) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("128 bit encryption requires PDF version to be 1.4 or higher"),
                    QMessageBox::Ok, &owner);
    (void)Ui::RunModal(box);
}

} // namespace Vantrel::TRN

/*
 * Makes controls with names built from their ids and reads typed numbers without throwing; the
 * parent widget owns the groups and labels.
 */
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QGroupBox>
#include <QLabel>

#include <charconv>
#include <limits>
#include <string>

namespace Vantrel::TRN {

QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QGroupBox* MakeGroup(QWidget* parent, int id, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(ControlName(id));
    return group;
}

QLabel* MakeLabel(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(ControlName(id));
    return label;
}

std::int32_t LeadingInteger(const QString& text) {
    // Trimmed first because from_chars does not skip leading white space.
    const std::string bytes = text.trimmed().toStdString();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // On overflow from_chars leaves value unchanged, so the sign picks the limit: "-99999999999"
    // gives the smallest number. At least one digit was matched, so front() exists.
    if (error == std::errc::result_out_of_range) {
        return bytes.front() == '-' ? std::numeric_limits<std::int32_t>::min()
                                    : std::numeric_limits<std::int32_t>::max();
    }
    (void)end;
    return error == std::errc{} ? value : 0;
}

} // namespace Vantrel::TRN

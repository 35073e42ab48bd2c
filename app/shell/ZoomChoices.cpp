/*
 * Builds the list anew on each call, so the three mode names come from the string table as it is
 * at that moment.
 */
#include "app/shell/ZoomChoices.h"

#include "app/shell/ShellStrings.h"
#include "platform/ui/StringTable.h"

namespace Vantrel::QST {

QStringList ZoomChoices() {
    QStringList choices;
    for (const std::u16string_view text : kZoomStepTexts) {
        choices.append(Ui::ToQString(text));
    }
    for (const std::uint32_t id : {kStrActualSize, kStrFitPage, kStrFitWidth}) {
        choices.append(LoadResourceText(id));
    }
    return choices;
}

} // namespace Vantrel::QST

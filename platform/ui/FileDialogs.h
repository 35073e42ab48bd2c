#pragma once

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

namespace Vantrel::Ui {

// The program's file and folder choosers: Qt's own dialog (the same on every desktop, and one
// the modal responder can answer), run through RunModal. A filter is Qt's "Name (*.a *.b)"
// list separated by ";;". Each returns the chosen path, or nothing when the user cancelled.
// The open dialog starts in `folder` when one is given.
[[nodiscard]] std::optional<std::filesystem::path> GetOpenFilePath(QWidget* parent,
                                                                   const QString& caption,
                                                                   const QString& filter,
                                                                   const QString& folder = {});
// A save dialog adds the default suffix (when given) to a name typed without one, before it
// asks whether to replace an existing file of the name.
[[nodiscard]] std::optional<std::filesystem::path>
GetSaveFilePath(QWidget* parent,
                const QString& caption,
                const QString& filter,
                const QString& suggestedName,
                const QString& defaultSuffix = QString());
[[nodiscard]] std::optional<std::filesystem::path> BrowseForFolder(QWidget* parent,
                                                                   const QString& caption);

} // namespace Vantrel::Ui

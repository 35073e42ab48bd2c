#pragma once

#include "platform/ui/CommandTarget.h"

#include <QString>

#include <filesystem>

namespace Vantrel::Ui {

// The base of the program's documents: a command target (the second in the routing, after its
// view) with a title and the file it was opened from. Owned by its DocTemplate; one thread.
class Document : public CommandTarget {
  public:
    Document() = default;

    // Reads the file; false when it cannot be opened (the document has then told the user
    // why, and the template discards it).
    [[nodiscard]] virtual bool OnOpenDocument(const std::filesystem::path& file);
    // Called once before the template discards the document.
    virtual void OnCloseDocument() {}
    // True while the document holds changes that are not saved to its file.
    [[nodiscard]] virtual bool IsModified() const { return false; }

    [[nodiscard]] const QString& Title() const { return title; }
    void SetTitle(const QString& text) { title = text; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    void SetPath(const std::filesystem::path& file) { path = file; }

  private:
    QString title;
    std::filesystem::path path;
};

} // namespace Vantrel::Ui

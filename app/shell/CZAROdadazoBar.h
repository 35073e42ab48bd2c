#pragma once

#include "app/shell/C_SidePanel.h"

#include <string_view>

class QComboBox;
class QLineEdit;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// Where the Create PDF panel keeps the document properties of the PDFs it makes, below
// HKEY_CURRENT_USER: "Title", "Author", "Subject", "Keywords" (strings) and "PDFVersion" (the
// index of the version list, 0 = PDF 1.2 to 4 = PDF 1.6). The creation's options read it too.
inline constexpr std::u16string_view kDocumentPropertiesKey =
    u"Software\\Vantrel\\Quillstone\\3.0\\Options\\Document";

// The Create PDF side panel: the source file (typed or chosen with "Browse", a frame command),
// the "Create PDF" button and the buttons of the creation's further tools (commands of the
// frame, enabled while someone handles them), the PDF version and the document properties,
// each saved to the properties key when its control loses the focus. Owned by its dock; one
// thread.
class CZAROdadazoBar final : public C_SidePanel {
  public:
    static constexpr int kDefaultVersion = 3; // "PDF v1.5 (Acrobat 6)"

    CZAROdadazoBar(Ui::CommandBinder& binder, QWidget* parent);

    // The properties and the version from the key (missing strings empty; the version
    // kDefaultVersion when it cannot be read or is out of the list).
    void LoadDocumentProperties();
    [[nodiscard]] QLineEdit& SourceEdit() const { return *source; }

  protected:
    void SetUpControls() override;

  private:
    Ui::CommandBinder& binder;
    QLineEdit* source = nullptr;
    QComboBox* version = nullptr;
    QLineEdit* properties[4] = {};
};

} // namespace Vantrel::QST

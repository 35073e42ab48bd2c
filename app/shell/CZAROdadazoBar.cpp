/*
 * Builds the Create PDF panel and keeps its document properties in the registry. SetUpControls
 * creates the controls, binds the buttons to frame commands through the binder and attaches a
 * focus filter to the version list and each property line, then calls LoadDocumentProperties to
 * fill them. From then on each of these controls writes its own value when it loses the focus, so
 * there is no common save step. The source path is neither loaded nor saved here.
 */
#include "app/shell/CZAROdadazoBar.h"

#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/SideBarSet.h"
#include "common/CWinRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CommandBinder.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <string>

namespace Vantrel::QST {

namespace {

// One property line: the ids become the object names of its label and edit, and value is the name
// it is stored under in the registry.
struct S_Property {
    int labelId;
    int editId;
    const char* label;
    std::u16string_view value;
};

// The position in this table is also the index into the panel's properties array, which has four
// places; a further entry needs a larger array in the header.
constexpr std::array<S_Property, 4> kProperties{{
    {1931, 1536, "Title:", u"Title"},
    {1933, 1441, "Author:", u"Author"},
    {1538, 1461, "Subject:", u"Subject"},
    {1935, 1875, "Keywords:", u"Keywords"},
}};

struct S_Tool {
    std::uint32_t command;
    const char* caption;
};

// Each entry becomes one button, in this order from left to right, and its command serves as both
// the binding and the object name.
constexpr std::array<S_Tool, 5> kTools{{
    {1013, "Secure\nPDF"},
    {Command::kSetPassword, "Set\nPassword"},
    {Command::kRemovePassword, "Remove\nPassword"},
    {Command::kCreateBooklet, "Create\nBooklet"},
    {Command::kCreateHandout, "Create\nHandout"},
}};

constexpr std::uint32_t kBrowse = 1667;
constexpr std::uint32_t kCreate = 1874;

// Opens the key for one load or one save, creating it if it does not exist. A failure is not
// reported; the loading code notices it through its reads, which then fall back to defaults.
Common::CWinRegKey PropertiesKey() {
    Common::CWinRegKey key;
    (void)key.Create(Platform::HKEY_CURRENT_USER, std::u16string(kDocumentPropertiesKey),
                     Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS);
    return key;
}

// Saves a control's value when it loses the focus.
class FocusOutSaver final : public QObject {
  public:
    // The parent passed in is the watched control itself, so the filter lives exactly as long as
    // the control it serves.
    FocusOutSaver(QObject* parent, std::function<void()> save)
        : QObject(parent), save(std::move(save)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            save();
        }
        // The event is passed on after the save, as the control must still handle its own loss of
        // focus.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> save;
};

// The id only forms the object name. Line breaks in the text are kept, and word wrap breaks longer
// lines to fit the narrow panel.
QLabel* Caption(QWidget* parent, int id, const char* text, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QStringLiteral("ctl%1").arg(id));
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Creates no controls: source, version and properties stay null until SetUpControls has run, so
// LoadDocumentProperties and SourceEdit may be used only after it.
CZAROdadazoBar::CZAROdadazoBar(Ui::CommandBinder& commandBinder, QWidget* parent)
    : C_SidePanel(kCreatePdfPanel, 511, QStringLiteral("Create PDF"), parent),
      binder(commandBinder) {}

void CZAROdadazoBar::SetUpControls() {
    auto* body = new QWidget(this);
    // A fixed area with 8 pixels free on either side; the layout arranges the controls within it.
    body->setGeometry(8, 28, kWidth - 16, 560);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Caption(body, 1665, "Select Source File:", ControlFont()));
    source = new QLineEdit(body);
    source->setObjectName(QStringLiteral("ctl1873"));
    auto* browse = new QPushButton(QStringLiteral("Browse"), body);
    browse->setObjectName(QStringLiteral("ctl%1").arg(kBrowse));
    binder.BindButton(browse, kBrowse);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(source, 1);
    sourceRow->addWidget(browse);
    layout->addLayout(sourceRow);
    auto* create = new QPushButton(QStringLiteral("Create PDF"), body);
    create->setObjectName(QStringLiteral("ctl%1").arg(kCreate));
    create->setIcon(ShellIcon(IconId::CreatePdf));
    create->setIconSize(QSize(32, 32));
    create->setMinimumHeight(48);
    binder.BindButton(create, kCreate);
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(create);
    createRow->addWidget(Caption(body, 2042,
                                 "The PDF file will be created\nbased on settings in\nCreation "
                                 "Options",
                                 ControlFont()),
                         1);
    layout->addLayout(createRow);

    layout->addSpacing(6);
    layout->addWidget(Caption(body, 1661, "Creation Options", TitleFont()));
    auto* form = new QFormLayout;
    version = new QComboBox(body);
    version->setObjectName(QStringLiteral("ctl1872"));
    // The registry stores the index, not the text, so the order is part of the stored format: an
    // item inserted in the middle would change the meaning of saved values and of kDefaultVersion.
    version->addItems(
        {QStringLiteral("PDF v1.2 (Acrobat 3)"), QStringLiteral("PDF v1.3 (Acrobat 4)"),
         QStringLiteral("PDF v1.4 (Acrobat 5)"), QStringLiteral("PDF v1.5 (Acrobat 6)"),
         QStringLiteral("PDF v1.6 (Acrobat 7)")});
    form->addRow(Caption(body, 1534, "PDF compatibility:", ControlFont()), version);
    version->installEventFilter(new FocusOutSaver(version, [this] {
        Common::CWinRegKey key = PropertiesKey();
        (void)key.WriteDWORD(u"PDFVersion", static_cast<std::uint32_t>(version->currentIndex()));
    }));
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        const S_Property& property = kProperties[i];
        auto* edit = new QLineEdit(body);
        edit->setObjectName(QStringLiteral("ctl%1").arg(property.editId));
        edit->setMaxLength(1000);
        properties[i] = edit;
        form->addRow(Caption(body, property.labelId, property.label, ControlFont()), edit);
        // The edit pointer and the name are captured by value because the loop's variables are
        // gone when the focus leaves. The name is a view of a string literal, which lives as long
        // as the program.
        edit->installEventFilter(new FocusOutSaver(edit, [edit, name = property.value] {
            Common::CWinRegKey key = PropertiesKey();
            (void)key.WriteString(std::u16string(name), edit->text().toStdU16String());
        }));
    }
    layout->addLayout(form);
    auto* advanced = new QPushButton(QStringLiteral("Advanced Options"), body);
    advanced->setObjectName(QStringLiteral("ctl%1").arg(Command::kCreationOptions));
    binder.BindButton(advanced, Command::kCreationOptions);
    layout->addWidget(advanced, 0, Qt::AlignRight);

    layout->addSpacing(6);
    layout->addWidget(Caption(body, 1668, "More Options", TitleFont()));
    auto* tools = new QGridLayout;
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kTools[i].caption), body);
        button->setObjectName(QStringLiteral("ctl%1").arg(kTools[i].command));
        button->setMinimumHeight(44);
        binder.BindButton(button, kTools[i].command);
        // All tools share row 0, with the table index as the column.
        tools->addWidget(button, 0, static_cast<int>(i));
    }
    layout->addLayout(tools);
    layout->addStretch(1);
    // Must come last: it writes to all four edits and checks the stored version against the number
    // of items in the list.
    LoadDocumentProperties();
}

// Can be called again to reread the registry. Setting the texts does not write them back, since
// only a loss of focus saves.
void CZAROdadazoBar::LoadDocumentProperties() {
    Common::CWinRegKey key = PropertiesKey();
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        std::u16string value;
        if (!key.ReadString(std::u16string(kProperties[i].value), value)) {
            // A missing value empties the line, so a repeated load leaves no old text in it.
            value.clear();
        }
        properties[i]->setText(QString::fromStdU16String(value));
    }
    std::uint32_t index = 0;
    const bool read = key.ReadDWORD(u"PDFVersion", index);
    // The comparison is unsigned and comes before the cast, so a huge stored value cannot turn
    // into a negative index. A stored 2 selects PDF v1.4; a stored 7 or a failed read selects
    // index 3, PDF v1.5.
    version->setCurrentIndex(read && index < static_cast<std::uint32_t>(version->count())
                                 ? static_cast<int>(index)
                                 : kDefaultVersion);
}

} // namespace Vantrel::QST

/*
 * Builds the side panels that start a conversion and lets some of them choose pages and edit
 * conversion options. C_ConversionPanel lays out the shared top part, a convert button and
 * optionally a page selection, and then calls SetUpOwnControls so that a derived panel can add its
 * controls underneath. User changes go out through two hooks, one for the page selection and one
 * for the options, while ShowSelectionState and the Update methods bring outside state back into
 * the controls. The Word and Excel check boxes edit the shared g_conversionOptions directly,
 * whereas the combo boxes of the derived panels keep their choice in the control until an index
 * getter reads it. SetUpControls has to run before the getters that read a combo box without a
 * null test.
 */
#include "app/convert/ConversionPanels.h"

#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/SideBarSet.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/CommandBinder.h"
#include "platform/ui/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace Vantrel::QST {

namespace {

// Pairs a panel's command with its icon; SetUpControls takes the icon from here, while the command
// it binds is the one given to the constructor.
struct S_PanelButton {
    std::uint32_t command;
    IconId icon;
};

// The two Word panels share a case, as do the two Excel panels, because they show the same icon
// and differ only in the command. An index without a case of its own gets the image conversion.
S_PanelButton ButtonOf(int index) {
    switch (index) {
    case kWordPanel:
    case kImageToWordPanel:
        return {index == kWordPanel ? Command::kConvertToWord : Command::kImageToWordConvert,
                IconId::Word};
    case kExcelPanel:
    case kImageToExcelPanel:
        return {index == kExcelPanel ? Command::kConvertToExcel : Command::kImageToExcelConvert,
                IconId::Excel};
    case kHtmlPanel:
        return {Command::kConvertToHtml, IconId::Html};
    case kPublisherPanel:
        return {Command::kConvertToPublisher, IconId::Publisher};
    case kPowerPointPanel:
        return {Command::kConvertToPowerPoint, IconId::PowerPoint};
    default:
        return {Command::kConvertToImages, IconId::Image};
    }
}

// The index is used as a subscript without a range check, so it must be a valid position in
// SidePanelInfos().
QString PanelTitle(int index) {
    return Ui::ToQString(SidePanelInfos()[static_cast<std::size_t>(index)].title);
}

// Takes the range edit's text when it loses the focus.
class FocusOutWatch final : public QObject {
  public:
    FocusOutWatch(QObject* parent, std::function<void()> onFocusOut)
        : QObject(parent), onFocusOut(std::move(onFocusOut)) {}
    // The callback runs before the edit itself handles the event. The base class result is false,
    // so the event is not swallowed and the edit still does its normal focus-out work.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            onFocusOut();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onFocusOut;
};

QCheckBox* MakeCheck(QWidget* parent, const QString& text, QRect geometry, const QFont& font) {
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(geometry);
    box->setFont(font);
    return box;
}

} // namespace

// Only stores its arguments and sets the palette. The controls wait for SetUpControls, because a
// base constructor cannot reach the SetUpOwnControls of a derived panel.
C_ConversionPanel::C_ConversionPanel(int index,
                                     std::uint32_t convertCommand,
                                     Ui::CommandBinder& binder,
                                     S_PanelHooks hooks,
                                     QWidget* parent)
    : C_SidePanel(index,
                  SidePanelInfos()[static_cast<std::size_t>(index)].templateId,
                  PanelTitle(index),
                  parent),
      convertCommand(convertCommand), binder(binder), hooks(std::move(hooks)) {
    // Labels of controls that are off are drawn grey, as the controls are.
    QPalette colours = palette();
    // Only the Disabled group is changed, so enabled controls keep their normal colours. Child
    // widgets inherit the palette from the panel, which spares setting it on each label.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 146));
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 146));
    setPalette(colours);
}

// The line is a child of the panel, which deletes it; callers may ignore the returned pointer.
QWidget* C_ConversionPanel::AddSeparator(int x, int y, int width) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, width, 4);
    return line;
}

QWidget* C_ConversionPanel::AddCaption(const QString& text, QRect geometry, bool title) {
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    // This is a copy, so the size and weight set below for titles affect this label alone.
    QFont font = title ? TitleFont() : ControlFont();
    if (title) {
        font.setPixelSize(13);
        font.setWeight(QFont::Bold);
    }
    label->setFont(font);
    return label;
}

// Builds the shared controls first and the derived panel's controls last. The shared part ends
// above y = 132, where the derived panels start their own layout.
void C_ConversionPanel::SetUpControls() {
    AddSeparator(0, 20, 320);
    convertButton = new QPushButton(this);
    // The object name is "ctl" followed by the command number, so a command numbered 12 would give
    // "ctl12".
    convertButton->setObjectName(QStringLiteral("ctl%1").arg(convertCommand));
    convertButton->setGeometry(14, 34, 100, 73);
    convertButton->setIcon(ShellIcon(ButtonOf(Index()).icon));
    convertButton->setIconSize(QSize(48, 48));
    convertButton->setToolTip(QStringLiteral("Convert"));
    binder.BindButton(convertButton, convertCommand);
    // Panels without page selection never create these controls, which is why Mode, RangeText and
    // ShowSelectionState test their pointers for null.
    if (WithPageSelection()) {
        selectedArea = new QRadioButton(QStringLiteral("Selected Area"), this);
        selectedArea->setObjectName(QStringLiteral("selectedArea"));
        selectedArea->setGeometry(123, 37, 110, 16);
        pages = new QRadioButton(QStringLiteral("Pages"), this);
        pages->setObjectName(QStringLiteral("pages"));
        pages->setGeometry(123, 70, 70, 16);
        pageRange = new QRadioButton(QStringLiteral("Page Range"), this);
        pageRange->setObjectName(QStringLiteral("pageRange"));
        pageRange->setGeometry(123, 102, 95, 16);
        pagesChoice = new QComboBox(this);
        pagesChoice->setObjectName(QStringLiteral("pagesChoice"));
        pagesChoice->addItems(
            {QStringLiteral("All"), QStringLiteral("Odd"), QStringLiteral("Even")});
        pagesChoice->setGeometry(206, 66, 83, 22);
        rangeEdit = new QLineEdit(this);
        rangeEdit->setObjectName(QStringLiteral("rangeEdit"));
        rangeEdit->setGeometry(224, 99, 65, 21);
        for (QWidget* control : std::initializer_list<QWidget*>{selectedArea, pages, pageRange,
                                                                pagesChoice, rangeEdit}) {
            control->setFont(ControlFont());
        }
        // The group is exclusive by default, so checking one radio button unchecks the other two.
        auto* group = new QButtonGroup(this);
        group->addButton(selectedArea);
        group->addButton(pages);
        group->addButton(pageRange);
        // The starting state is set before the signals are connected, so building the panel does
        // not call the selection hook.
        selectedArea->setChecked(true);
        pagesChoice->setEnabled(false);
        rangeEdit->setEnabled(false);
        for (QRadioButton* radio : {selectedArea, pages, pageRange}) {
            connect(radio, &QRadioButton::toggled, this, [this](bool on) {
                // A change of mode toggles two buttons, one off and one on. Reacting only to the
                // one that goes on reports the change once.
                if (on) {
                    TellSelection();
                }
            });
        }
        // Connected after addItems, since adding the first item already moves the index from -1 to
        // 0 and would count as a change.
        connect(pagesChoice, &QComboBox::currentIndexChanged, this, [this] { TellSelection(); });
        connect(rangeEdit, &QLineEdit::returnPressed, this, [this] { TellSelection(); });
        // The range is reported on Return or when the focus leaves, not on each keystroke, so a
        // half-typed range is not sent. The check of pageRange drops a focus loss that comes from
        // switching to another mode, including the one caused by disabling the edit. The filter is
        // a child of the edit and is deleted with it.
        rangeEdit->installEventFilter(new FocusOutWatch(rangeEdit, [this] {
            if (pageRange->isChecked()) {
                TellSelection();
            }
        }));
    }
    SetUpOwnControls();
}

// Reads all five page controls' state, so it may only run on a panel that has them; its callers
// are the signals and the filter of those controls. The enabled states are updated even while
// showing is set, and only the hook is held back.
void C_ConversionPanel::TellSelection() {
    pagesChoice->setEnabled(pages->isChecked());
    rangeEdit->setEnabled(pageRange->isChecked());
    if (showing || !hooks.selectionChanged) {
        return;
    }
    // All three values are passed whatever the mode is, so the receiver has to use the mode to
    // decide which one counts. The index is 0 for All, 1 for Odd and 2 for Even.
    hooks.selectionChanged(Mode(), pagesChoice->currentIndex(), rangeEdit->text().toStdString());
}

void C_ConversionPanel::TellOptionsChanged() const {
    if (hooks.optionsChanged) {
        hooks.optionsChanged();
    }
}

// A panel without page selection reports SelectedArea, as does one where neither of the other two
// buttons is checked.
PageSelectionMode C_ConversionPanel::Mode() const {
    if (pages != nullptr && pages->isChecked()) {
        return PageSelectionMode::Pages;
    }
    if (pageRange != nullptr && pageRange->isChecked()) {
        return PageSelectionMode::PageRange;
    }
    return PageSelectionMode::SelectedArea;
}

QString C_ConversionPanel::RangeText() const {
    return rangeEdit != nullptr ? rangeEdit->text() : QString();
}

void C_ConversionPanel::ShowSelectionState(const C_ViewSelection& selection) {
    if (selectedArea == nullptr) {
        return;
    }
    // The setters below emit the same signals as a user's action. This flag makes TellSelection
    // skip the hook, so state that came from outside is not sent back as a new choice.
    showing = true;
    // An exclusive group ignores unchecking its checked button. Going from SelectedArea to Pages,
    // this line has no effect and the next one checks Pages, which in turn unchecks SelectedArea.
    selectedArea->setChecked(selection.mode == PageSelectionMode::SelectedArea);
    pages->setChecked(selection.mode == PageSelectionMode::Pages);
    pageRange->setChecked(selection.mode == PageSelectionMode::PageRange);
    // Keeps the index on one of the three items: -1 becomes 0 and 5 becomes 2. An index outside
    // the list would leave the combo box with nothing selected.
    pagesChoice->setCurrentIndex(std::clamp(selection.pagesFilter, 0, 2));
    // In the other modes the edit is emptied, so a range typed earlier does not survive a call
    // with another mode.
    rangeEdit->setText(selection.mode == PageSelectionMode::PageRange
                           ? QString::fromStdString(selection.rangeText)
                           : QString());
    // Set directly because the toggled signals stay silent when the mode has not changed.
    pagesChoice->setEnabled(pages->isChecked());
    rangeEdit->setEnabled(pageRange->isChecked());
    showing = false;
}

// The index selects the title, template and icon, and the command is what the button triggers, so
// the two must name the same conversion.
CConv2WordDlgBar::CConv2WordDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent)
    : C_ConversionPanel(kWordPanel, Command::kConvertToWord, binder, std::move(hooks), parent) {}

void CConv2WordDlgBar::SetUpOwnControls() {
    AddSeparator(5, 132, 290);
    AddCaption(QStringLiteral("Options"), QRect(14, 144, 150, 18), true);
    AddCaption(QStringLiteral("Conversion mode :"), QRect(23, 174, 116, 16), false);
    method = new QComboBox(this);
    method->setObjectName(QStringLiteral("ctl1414"));
    method->addItems(
        {QStringLiteral("Standard"), QStringLiteral("Frames"), QStringLiteral("Text")});
    method->setGeometry(145, 171, 145, 22);
    AddCaption(QStringLiteral("Output Type :"), QRect(23, 205, 116, 16), false);
    format = new QComboBox(this);
    format->setObjectName(QStringLiteral("ctl1415"));
    format->addItems({QStringLiteral(".docx"), QStringLiteral(".doc"), QStringLiteral(".rtf")});
    format->setGeometry(145, 202, 145, 22);
    method->setFont(ControlFont());
    format->setFont(ControlFont());
    method->setCurrentIndex(0);
    // Index 2 preselects .rtf; reordering the items above would change this default and the
    // meaning of FormatIndex.
    format->setCurrentIndex(2);
    AddSeparator(5, 228, 290);
    AddCaption(QStringLiteral("Graphics handling"), QRect(14, 239, 180, 18), true);
    allGraphics = MakeCheck(this, QStringLiteral("All Graphics in Background"),
                            QRect(23, 268, 240, 18), ControlFont());
    allGraphics->setObjectName(QStringLiteral("ctl1028"));
    vectorGraphics = MakeCheck(this, QStringLiteral("Vector graphics in background"),
                               QRect(23, 297, 240, 18), ControlFont());
    vectorGraphics->setObjectName(QStringLiteral("ctl1011"));
    AddSeparator(5, 319, 290);
    auto* advanced = new QPushButton(QStringLiteral("Advanced Options..."), this);
    advanced->setObjectName(QStringLiteral("ctl1416"));
    advanced->setGeometry(14, 335, 140, 28);
    advanced->setFont(ControlFont());
    Binder().BindButton(advanced, Command::kWordAdvancedOptions);
    // Fills the boxes from the options. The handlers below listen to clicked, which setChecked
    // does not emit, so neither this call nor the setChecked calls inside them start a handler.
    UpdateGraphicsChecks();
    // The two handlers keep one rule: when all graphics are in the background, vector graphics are
    // too. Ticking this box therefore ticks the other, while clearing it leaves the other as it
    // is.
    connect(allGraphics, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            vectorGraphics->setChecked(true);
        }
        TakeGraphicsChecks();
    });
    // The reverse side of the rule: clearing vector graphics also clears all graphics. With both
    // ticked, one click here ends with bImagesToBkgrnd false and bLinesToRTF true.
    connect(vectorGraphics, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            allGraphics->setChecked(false);
        }
        TakeGraphicsChecks();
    });
}

// Does nothing until the boxes exist. It writes only to the controls, so it can be called again
// whenever the options were changed elsewhere.
void CConv2WordDlgBar::UpdateGraphicsChecks() {
    if (allGraphics == nullptr) {
        return;
    }
    allGraphics->setChecked(g_conversionOptions.bImagesToBkgrnd);
    // With bImagesToBkgrnd set the box is ticked even if bLinesToRTF is true, which keeps the rule
    // of the click handlers on screen. The option itself stays unchanged until the next click.
    vectorGraphics->setChecked(g_conversionOptions.bImagesToBkgrnd ||
                               !g_conversionOptions.bLinesToRTF);
}

// Writes all three options before calling the hook, so the receiver reads a matching set. Any
// click on either box also turns bSmartVectGr off.
void CConv2WordDlgBar::TakeGraphicsChecks() {
    g_conversionOptions.bSmartVectGr = false;
    g_conversionOptions.bImagesToBkgrnd = allGraphics->isChecked();
    // The option has the opposite sense of the box: ticked means false.
    g_conversionOptions.bLinesToRTF = !vectorGraphics->isChecked();
    TellOptionsChanged();
}

// Needs the combo box, so it may be called only after SetUpControls.
int CConv2WordDlgBar::MethodIndex() const {
    return method->currentIndex();
}

int CConv2WordDlgBar::FormatIndex() const {
    return format->currentIndex();
}

CConv2ExelDlgBar::CConv2ExelDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent)
    : C_ConversionPanel(kExcelPanel, Command::kConvertToExcel, binder, std::move(hooks), parent) {}

void CConv2ExelDlgBar::SetUpOwnControls() {
    AddSeparator(12, 132, 290);
    AddCaption(QStringLiteral("Advanced Options"), QRect(14, 143, 275, 23), true);
    datesAsText = MakeCheck(this, QStringLiteral("Interpret dates in Text Format"),
                            QRect(23, 171, 250, 18), ControlFont());
    datesAsText->setObjectName(QStringLiteral("ctl1484"));
    europeanNumbers = MakeCheck(this, QStringLiteral("European Continental Number usage"),
                                QRect(23, 203, 260, 18), ControlFont());
    europeanNumbers->setObjectName(QStringLiteral("ctl1485"));
    separateDollars = MakeCheck(this, QStringLiteral("Dollar ($) Symbols as Separate Characters"),
                                QRect(23, 236, 270, 18), ControlFont());
    separateDollars->setObjectName(QStringLiteral("ctl1486"));
    AddSeparator(12, 260, 290);
    auto* advanced = new QPushButton(QStringLiteral("More Advanced Options..."), this);
    advanced->setObjectName(QStringLiteral("ctl1428"));
    advanced->setGeometry(23, 280, 170, 28);
    advanced->setFont(ControlFont());
    Binder().BindButton(advanced, Command::kExcelAdvancedOptions);
    UpdateOptionChecks();
    // Ties each box to the member it edits, so one loop can connect them all. The pairs must match
    // those in UpdateOptionChecks, or a box would show one option and change another.
    const std::pair<QCheckBox*, bool ConversionOptions::*> boxes[] = {
        {datesAsText, &ConversionOptions::bDataAsTxt},
        {europeanNumbers, &ConversionOptions::bEuropNumbers},
        {separateDollars, &ConversionOptions::bKeepSeparateUSD}};
    for (const auto& [box, option] : boxes) {
        // The member pointer is copied into the lambda by an init-capture, because a structured
        // binding cannot be captured by its plain name before C++20. The boxes are independent,
        // and each click writes one option and then calls the hook.
        connect(box, &QCheckBox::clicked, this, [this, option = option](bool on) {
            g_conversionOptions.*option = on;
            TellOptionsChanged();
        });
    }
}

// Returns early while the boxes have not been created, and otherwise only reads the options.
void CConv2ExelDlgBar::UpdateOptionChecks() {
    if (datesAsText == nullptr) {
        return;
    }
    datesAsText->setChecked(g_conversionOptions.bDataAsTxt);
    europeanNumbers->setChecked(g_conversionOptions.bEuropNumbers);
    separateDollars->setChecked(g_conversionOptions.bKeepSeparateUSD);
}

CImage2WordDlgBar::CImage2WordDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent)
    : C_ConversionPanel(
          kImageToWordPanel, Command::kImageToWordConvert, binder, std::move(hooks), parent) {}

// Uses the same output types, order and default as the Word panel, so an index from FormatIndex
// means the same in both.
void CImage2WordDlgBar::SetUpOwnControls() {
    AddCaption(QStringLiteral("Output Type :"), QRect(15, 140, 116, 16), false);
    format = new QComboBox(this);
    format->setObjectName(QStringLiteral("ctl1415"));
    format->addItems({QStringLiteral(".docx"), QStringLiteral(".doc"), QStringLiteral(".rtf")});
    format->setGeometry(137, 137, 145, 22);
    format->setFont(ControlFont());
    format->setCurrentIndex(2);
}

int CImage2WordDlgBar::FormatIndex() const {
    return format->currentIndex();
}

CConv2PublisherDlgBar::CConv2PublisherDlgBar(Ui::CommandBinder& binder,
                                             S_PanelHooks hooks,
                                             QWidget* parent)
    : C_ConversionPanel(
          kPublisherPanel, Command::kConvertToPublisher, binder, std::move(hooks), parent) {}

void CConv2PublisherDlgBar::SetUpOwnControls() {
    AddSeparator(12, 132, 290);
    AddCaption(QStringLiteral("Options"), QRect(14, 144, 150, 18), true);
    AddCaption(QStringLiteral("Conversion mode : "), QRect(23, 174, 120, 16), false);
    mode = new QComboBox(this);
    mode->setObjectName(QStringLiteral("ctl1448"));
    mode->addItems(
        {QStringLiteral("Standard"), QStringLiteral("Paragraf"), QStringLiteral("Object")});
    mode->setGeometry(145, 171, 145, 22);
    mode->setFont(ControlFont());
    mode->setCurrentIndex(0);
}

// Gives 0, the Standard entry, before the controls are built, unlike the getters of the Word
// panels, which need their combo box.
int CConv2PublisherDlgBar::ModeIndex() const {
    return mode != nullptr ? mode->currentIndex() : 0;
}

// Turns the combo box position into the mode number, counting the other way: 0 gives 3, 1 gives 2
// and 2 gives 1. Anything else gives 0, including the -1 of a combo box with no current item.
std::int32_t PublisherModeFor(int modeIndex) {
    switch (modeIndex) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// Passes on its own index and command; through ButtonOf the button gets the same icon as the Excel
// panel.
CImageToExcel::CImageToExcel(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent)
    : C_ConversionPanel(
          kImageToExcelPanel, Command::kImageToExcelConvert, binder, std::move(hooks), parent) {}

} // namespace Vantrel::QST

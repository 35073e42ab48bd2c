/*
 * Moves the advanced conversion settings between the program's options and a dialog that has a
 * Word and an Excel form. AdvancedChoiceOf turns the options into an S_AdvancedChoice, which the
 * constructor shows in the widgets; on OK, Choice reads the widgets back and a taking function
 * writes them into g_conversionOptions. Numbers travel as text in between, so their parsing, range
 * checks and unit changes all sit in the functions outside the dialog, which need no widgets. Word
 * values can be refused, and accept then warns and keeps the dialog open.
 */
#include "app/convert/AdvancedOptionsDialogs.h"

#include "app/shell/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Vantrel::QST {

namespace {

// A typed number with blanks around it; 0 for a text that is not one (as the field reads it).
double NumberOf(std::string text) {
    // from_chars skips no leading blanks, so they are cut off first. It stops at the first
    // character that does not fit: "1.5 in" gives 1.5, while "in" or a blank text gives 0.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan". A nan would pass the range tests in TakeWordAdvanced,
    // as every comparison with it is false, so it is turned into 0 here.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

// Fills the fields of both dialog forms. Each form shows only its own, and its taking function
// reads only those.
S_AdvancedChoice AdvancedChoiceOf(const ConversionOptions& options) {
    S_AdvancedChoice choice;
    const std::int32_t factor = options.DEFAULT_CONVERSION_FACTOR_DX;
    if (factor == 30 || factor == 60 || factor == 125) {
        choice.factor = factor;
    }
    choice.words = options.bForceSpaces;
    choice.numbers = options.bForceSpacesForNumbers;
    choice.eliminateRepeated = options.bEliminateRepeatedChars;
    choice.keepFonts = options.bKeepPDFfonts;
    choice.keepHyphens = options.bKeepHyphens;
    choice.marginText = Fixed2(options.WordPrintMarginsValue);
    // The width is stored in twips, 1440 to the inch: 2160 is shown as "1.50".
    choice.columnText = Fixed2(options.ColumnParagraphMinWidth / 1440.0);
    choice.trailingMinus = options.bTrailMinusesExcel;
    choice.rowsToColumns = options.bExcelTableUnfold;
    return choice;
}

namespace {

// The part that the Word and Excel forms share; none of these values can be refused.
void TakeCommon(const S_AdvancedChoice& choice, ConversionOptions& options) {
    options.bForceSpaces = choice.words;
    // Taken even while the box is off: its state stays what the user left.
    options.bForceSpacesForNumbers = choice.numbers;
    options.DEFAULT_CONVERSION_FACTOR_DX = choice.factor.value_or(30);
    options.bEliminateRepeatedChars = choice.eliminateRepeated;
    options.bKeepPDFfonts = choice.keepFonts;
}

} // namespace

// The boxes and the factor are stored before the ranges are checked, so a refusal does not undo
// them. The column text is looked at only once the margin has passed, so one call reports at most
// one refusal, and a refused margin leaves the stored column width alone too.
AdvancedRefusal TakeWordAdvanced(const S_AdvancedChoice& choice, ConversionOptions& options) {
    TakeCommon(choice, options);
    options.bKeepHyphens = choice.keepHyphens;
    bool marginRefused = false;
    bool columnRefused = false;
    // A text that is no number arrives here as 0. That is a valid margin, but as a column width it
    // is refused, since that range starts at 1.
    const double margin = NumberOf(choice.marginText);
    if (margin < 0.0 || margin > 1.0) {
        marginRefused = true;
    } else {
        options.WordPrintMarginsValue = margin;
        // The same distance goes to all four sides, in points: 0.25 inch gives 18 each. It is
        // stored beside the inch value, so both must change together.
        options.WordPageMargins = {margin * 72, margin * 72, margin * 72, margin * 72};
        const double column = NumberOf(choice.columnText);
        if (column < 1.0 || column > 10.0) {
            columnRefused = true;
        } else {
            // Adding a half rounds to the nearest twip where the cast alone would cut: 1.39 inches
            // is 2001.6 twips and is stored as 2002.
            options.ColumnParagraphMinWidth = static_cast<std::int32_t>(column * 1440 + 0.5);
        }
    }
    return marginRefused   ? AdvancedRefusal::Margin
           : columnRefused ? AdvancedRefusal::ColumnWidth
                           : AdvancedRefusal::None;
}

void TakeExcelAdvanced(const S_AdvancedChoice& choice, ConversionOptions& options) {
    TakeCommon(choice, options);
    options.bTrailMinusesExcel = choice.trailingMinus;
    options.bExcelTableUnfold = choice.rowsToColumns;
}

// Builds the shared group, then the group of one form, and loads the stored options last, when the
// widgets exist. Only the chosen form's pointers are set; the other form's stay null, so code that
// uses them has to test word first.
C_AdvancedOptionsDialog::C_AdvancedOptionsDialog(QWidget* parent, bool word)
    : QDialog(parent), word(word) {
    setWindowTitle(QStringLiteral("Advanced Options"));
    setObjectName(word ? QStringLiteral("CConv2WordAdvancedOpt")
                       : QStringLiteral("CConv2ExcelAdvancedOpt"));
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGroupBox(QStringLiteral("General Settings"), this);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(new QLabel(
        QStringLiteral("Default Spacing Between Character Patterns (Horizontal)"), general));
    hyper = new QRadioButton(QStringLiteral("Hyper-Sensitive"), general);
    sensitive = new QRadioButton(QStringLiteral("Sensitive"), general);
    standard = new QRadioButton(QStringLiteral("Standard"), general);
    auto* factorGroup = new QButtonGroup(this);
    // Belonging to a group switches off the exclusiveness that radio buttons have within their
    // parent. As the group is not exclusive either, the handler below has to uncheck the others.
    factorGroup->setExclusive(false);
    for (QRadioButton* radio : {hyper, sensitive, standard}) {
        factorGroup->addButton(radio);
        generalLayout->addWidget(radio);
    }
    // One at a time, yet none checked while the stored factor is none of the three.
    QObject::connect(factorGroup, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* hit) {
        // In such a group a click on the checked button unchecks it. The loop checks it again, so
        // a click never leaves all three empty.
        for (QRadioButton* radio : {hyper, sensitive, standard}) {
            radio->setChecked(radio == hit);
        }
    });
    generalLayout->addWidget(
        new QLabel(QStringLiteral("Apply Word Normalizer Spacing to:"), general));
    words = new QCheckBox(QStringLiteral("Words"), general);
    numbers = new QCheckBox(QStringLiteral("Numbers"), general);
    eliminate =
        new QCheckBox(QStringLiteral("Eliminate Repetitive (more than 5) Characters"), general);
    keepFonts = new QCheckBox(QStringLiteral("Preserve Unknown Fonts from PDF"), general);
    for (QCheckBox* box : {words, numbers, eliminate, keepFonts}) {
        generalLayout->addWidget(box);
    }
    // Unticking Words greys Numbers out but keeps its tick, which TakeCommon still stores.
    QObject::connect(words, &QCheckBox::toggled, numbers, &QWidget::setEnabled);
    layout->addWidget(general);
    auto* own = new QGroupBox(
        word ? QStringLiteral("MS Word Settings") : QStringLiteral("MS Excel Settings"), this);
    auto* ownLayout = new QFormLayout(own);
    if (word) {
        hyphens = new QCheckBox(QStringLiteral("Retain Hyphens from Source Document"), own);
        ownLayout->addRow(hyphens);
        margin = new QLineEdit(own);
        margin->setObjectName(QStringLiteral("ctl1478"));
        column = new QLineEdit(own);
        column->setObjectName(QStringLiteral("ctl1483"));
        ownLayout->addRow(QStringLiteral("Additional Page Margin Distance (inches):"), margin);
        ownLayout->addRow(QStringLiteral("Paragraph Column Minimum Size (inches):"), column);
    } else {
        trailingMinus = new QCheckBox(QStringLiteral("Adopt Trailing Minus Sign Convention"), own);
        rowsToColumns =
            new QCheckBox(QStringLiteral("Activate \u201CRows to Columns\u201D & Vice Versa"), own);
        ownLayout->addRow(trailingMinus);
        ownLayout->addRow(rowsToColumns);
    }
    layout->addWidget(own);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection reaches the override below, which may refuse to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const S_AdvancedChoice choice = AdvancedChoiceOf(g_conversionOptions);
    // An empty factor compares unequal to any number, so an unlisted stored value leaves all three
    // unchecked.
    hyper->setChecked(choice.factor == 30);
    sensitive->setChecked(choice.factor == 60);
    standard->setChecked(choice.factor == 125);
    words->setChecked(choice.words);
    numbers->setChecked(choice.numbers);
    // toggled fires only when a box changes. If Words starts unticked and stays so, the connection
    // above does nothing, so the first state is set by hand.
    numbers->setEnabled(choice.words);
    eliminate->setChecked(choice.eliminateRepeated);
    keepFonts->setChecked(choice.keepFonts);
    if (word) {
        hyphens->setChecked(choice.keepHyphens);
        margin->setText(QString::fromStdString(choice.marginText));
        column->setText(QString::fromStdString(choice.columnText));
    } else {
        trailingMinus->setChecked(choice.trailingMinus);
        rowsToColumns->setChecked(choice.rowsToColumns);
    }
}

// Reads the widgets without judging them: texts are passed on as typed, the factor stays empty
// when no button is checked, and the other form's fields keep their defaults.
S_AdvancedChoice C_AdvancedOptionsDialog::Choice() const {
    S_AdvancedChoice choice;
    if (standard->isChecked()) {
        choice.factor = 125;
    } else if (sensitive->isChecked()) {
        choice.factor = 60;
    } else if (hyper->isChecked()) {
        choice.factor = 30;
    }
    choice.words = words->isChecked();
    choice.numbers = numbers->isChecked();
    choice.eliminateRepeated = eliminate->isChecked();
    choice.keepFonts = keepFonts->isChecked();
    if (word) {
        choice.keepHyphens = hyphens->isChecked();
        choice.marginText = margin->text().toStdString();
        choice.columnText = column->text().toStdString();
    } else {
        choice.trailingMinus = trailingMinus->isChecked();
        choice.rowsToColumns = rowsToColumns->isChecked();
    }
    return choice;
}

void C_AdvancedOptionsDialog::accept() {
    const S_AdvancedChoice choice = Choice();
    // The Excel form has only boxes and the factor, so nothing can be refused and it closes
    // straight away.
    if (!word) {
        TakeExcelAdvanced(choice, g_conversionOptions);
        QDialog::accept();
        return;
    }
    const AdvancedRefusal refused = TakeWordAdvanced(choice, g_conversionOptions);
    if (refused == AdvancedRefusal::Margin) {
        ShowWarningMessage(u"Valid Range for Word Page Margins is from 0 to 1 inch, inclusive.");
    } else if (refused == AdvancedRefusal::ColumnWidth) {
        ShowWarningMessage(u"Min Word column paragraph width should be between 1 and 10 inches");
    }
    // The dialog stays open on a refused value, so the user can correct it.
    if (refused == AdvancedRefusal::None) {
        // The base class call is what closes the dialog with the accepted result; without it the
        // window remains and keeps what was typed.
        QDialog::accept();
    }
}

} // namespace Vantrel::QST

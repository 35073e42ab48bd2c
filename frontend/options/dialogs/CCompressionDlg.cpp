/*
 * Builds one group of controls per image kind from a table, so the three kinds share a single
 * loop. A table entry carries the control ids and the IOptions member pointers that tie a control
 * to its value. The constructor keeps pointers to the compression list, the quality list and its
 * label, and UpdateControls switches the latter two on or off from the compression chosen in the
 * same group. Loading fills the bound controls first and then runs that step.
 */
#include "frontend/options/dialogs/CCompressionDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

using KRD::IOptions;
using KRD::OptionId;

// The controls of one image kind: group, lists, resolution edit and spin, labels.
struct S_RowSpec {
    int group;
    const char* title;
    int downsample;
    int compression;
    int resolutionEdit;
    int resolutionSpin;
    int dpiLabel;
    // This 0 also marks the row as monochrome in the constructor: it selects kMonoCompression,
    // drops the update callback and leaves out the quality controls, whose getter and setter are
    // then null.
    int quality; // 0: none
    // In order: downsampling, compression, resolution, quality; the last is 0, and not used, where
    // there is no quality list.
    int labels[4];
    IntGetter getDownsample;
    IntSetter setDownsample;
    IntGetter getCompression;
    IntSetter setCompression;
    OptionId resolution;
    IntGetter getResolution;
    IntSetter setResolution;
    IntGetter getQuality;
    IntSetter setQuality;
};

// Position of "JPEG" in kPictureCompression, counted from 0. An entry inserted before it must move
// this number too, or UpdateControls would enable the quality for the wrong choice.
constexpr int kJpegIndex = 2;

// The constructor pairs entry i with rows[i], which has room for three; a fourth entry would write
// past its end unless that array grows as well.
const S_RowSpec kRows[] = {
    {11141,
     "Color images",
     11058,
     11045,
     11072,
     11073,
     11193,
     11078,
     {11190, 11191, 11192, 11150},
     &IOptions::GetColorDownsample,
     &IOptions::SetColorDownsample,
     &IOptions::GetColorCompression,
     &IOptions::SetColorCompression,
     OptionId::ColorResolution,
     &IOptions::GetColorResolution,
     &IOptions::SetColorResolution,
     &IOptions::GetColorQuality,
     &IOptions::SetColorQuality},
    {11142,
     "Greyscale images",
     11059,
     11046,
     11057,
     11060,
     11197,
     11079,
     {11194, 11195, 11196, 11151},
     &IOptions::GetGrayDownsample,
     &IOptions::SetGrayDownsample,
     &IOptions::GetGrayCompression,
     &IOptions::SetGrayCompression,
     OptionId::GrayResolution,
     &IOptions::GetGrayResolution,
     &IOptions::SetGrayResolution,
     &IOptions::GetGrayQuality,
     &IOptions::SetGrayQuality},
    {11143,
     "Monochrome images",
     11061,
     11049,
     11062,
     11063,
     11201,
     0,
     {11198, 11199, 11200, 0},
     &IOptions::GetMonoDownsample,
     &IOptions::SetMonoDownsample,
     &IOptions::GetMonoCompression,
     &IOptions::SetMonoCompression,
     OptionId::MonoResolution,
     &IOptions::GetMonoResolution,
     &IOptions::SetMonoResolution,
     nullptr,
     nullptr},
};

const QStringList kDownsampling = {QStringLiteral("Off"), QStringLiteral("Average"),
                                   QStringLiteral("Subsample"), QStringLiteral("Bicubic")};
const QStringList kPictureCompression = {QStringLiteral("Off"), QStringLiteral("Automatic (JPEG)"),
                                         QStringLiteral("JPEG"), QStringLiteral("ZIP"),
                                         QStringLiteral("LZW")};
// Position 2 here is "Run length", so kJpegIndex has no meaning for this list.
const QStringList kMonoCompression = {QStringLiteral("Off"), QStringLiteral("CCITT"),
                                      QStringLiteral("Run length"), QStringLiteral("ZIP"),
                                      QStringLiteral("LZW")};
const QStringList kQuality = {QStringLiteral("Minimum"), QStringLiteral("Low"),
                              QStringLiteral("Medium"), QStringLiteral("High"),
                              QStringLiteral("Maximum")};

} // namespace

CCompressionDlg::CCompressionDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const S_RowSpec& spec = kRows[i];
        S_ImageRow& row = rows[i];
        auto* group = MakeGroup(this, spec.group, QString::fromLatin1(spec.title));
        auto* grid = new QGridLayout(group);
        grid->addWidget(MakeLabel(group, spec.labels[0], QStringLiteral("Downsample:")), 0, 0);
        grid->addWidget(
            BindList(group, spec.downsample, kDownsampling, spec.getDownsample, spec.setDownsample),
            0, 1);
        grid->addWidget(MakeLabel(group, spec.labels[1], QStringLiteral("Compression:")), 0, 3);
        const bool mono = spec.quality == 0;
        // The callback names no row, since UpdateControls goes through them all; the monochrome
        // list gets an empty function because no other control depends on its choice.
        row.compression = BindList(
            group, spec.compression, mono ? kMonoCompression : kPictureCompression,
            spec.getCompression, spec.setCompression,
            mono ? std::function<void()>{} : [this] { UpdateControls(); });
        grid->addWidget(row.compression, 0, 4);
        grid->addWidget(MakeLabel(group, spec.labels[2], QStringLiteral("Resolution:")), 1, 0);
        auto* resolution = new QHBoxLayout;
        resolution->addWidget(BindSpin(group, spec.resolutionEdit, spec.resolutionSpin,
                                       spec.resolution, spec.getResolution, spec.setResolution));
        resolution->addWidget(MakeLabel(group, spec.dpiLabel, QStringLiteral("dpi")));
        grid->addLayout(resolution, 1, 1);
        if (!mono) {
            row.qualityLabel = MakeLabel(group, spec.labels[3], QStringLiteral("Quality:"));
            row.quality = BindList(group, spec.quality, kQuality, spec.getQuality, spec.setQuality);
            grid->addWidget(row.qualityLabel, 1, 3);
            grid->addWidget(row.quality, 1, 4);
        }
        // Columns 1 and 4 share the spare width equally; column 2 holds no control and is only the
        // gap between the two pairs of label and field.
        grid->setColumnStretch(1, 1);
        grid->setColumnMinimumWidth(2, 16);
        grid->setColumnStretch(4, 1);
        layout->addWidget(group);
    }
    layout->addWidget(BindBox(this, 11064, QStringLiteral("&Compress text"),
                              &IOptions::GetCompressText, &IOptions::SetCompressText));
    layout->addStretch(1);
}

void CCompressionDlg::LoadFromOptions() {
    LoadBound();
    // The quality controls follow the compression just loaded, so this must come after LoadBound.
    UpdateControls();
}

void CCompressionDlg::UpdateControls() {
    for (const S_ImageRow& row : rows) {
        // Null for the monochrome row, whose label pointer is null too.
        if (row.quality != nullptr) {
            // With "Automatic (JPEG)", index 1, the quality is disabled as well; only index 2
            // enables it. Disabling leaves the chosen quality in place.
            const bool jpeg = row.compression->currentIndex() == kJpegIndex;
            row.qualityLabel->setEnabled(jpeg);
            row.quality->setEnabled(jpeg);
        }
    }
}

} // namespace Vantrel::TRN

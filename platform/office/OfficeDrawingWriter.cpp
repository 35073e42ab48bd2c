/*
 * Saves presentation and publication models as OpenDocument packages, and passes an existing .odp
 * on for conversion to .pptx. Both writers collect pointers to the model's pages in order and let
 * C_OfficeDrawingXml build all the XML in its constructor, so the text is complete before the
 * package writer is created. WritePackage then stores the parts, and a result without a message
 * means success.
 */
#include "platform/office/OfficeDrawingWriter.h"

#include "platform/office/C_PresentationModel.h"
#include "platform/office/C_PublicationModel.h"
#include "platform/office/OfficeDrawingXml.h"
#include "platform/zip/OdfPackageWriter.h"

#include <vector>

namespace Vantrel::Platform::Office {

namespace {

// One status runs through all the steps: the first failure skips the remaining parts and Finish,
// and its message is the one reported.
S_OfficeResult WritePackage(const C_OfficeDrawingXml& xml, const std::filesystem::path& target) {
    Zip::OdfPackageWriter package(target, xml.MimeType());
    Zip::ZipResult status = package.AddXml("content.xml", xml.Content());
    if (status) {
        status = package.AddXml("styles.xml", xml.Styles());
    }
    // Each picture must go in under the name it already has, because content.xml links to it by
    // that name.
    for (const S_OfficePicturePart& picture : xml.Pictures()) {
        if (!status) {
            break;
        }
        status = package.AddFile(picture.name, picture.bytes, picture.mediaType);
    }
    if (status) {
        status = package.Finish();
    }
    if (!status) {
        return {"cannot write " + target.string() + ": " + status.message, {}};
    }
    return {};
}

} // namespace

S_OfficeResult WritePresentationOdp(const C_PresentationModel& presentation,
                                    const std::filesystem::path& target) {
    std::vector<const C_OfficePage*> pages;
    for (std::int32_t i = 0; i < presentation.Count(); ++i) {
        pages.push_back(&presentation.SlideAt(static_cast<std::size_t>(i)));
    }
    // The slides' common size and orientation go in here; a drawing takes each size from the page
    // itself.
    const C_OfficeDrawingXml xml(OfficeDrawingKind::Presentation, pages,
                                 presentation.SlideWidthPt(), presentation.SlideHeightPt(),
                                 presentation.Portrait());
    return WritePackage(xml, target);
}

S_OfficeResult WritePublicationOdg(const C_PublicationModel& publication,
                                   const std::filesystem::path& target) {
    std::vector<const C_OfficePage*> pages;
    for (std::int32_t i = 0; i < publication.Count(); ++i) {
        pages.push_back(&publication.PageAt(static_cast<std::size_t>(i)));
    }
    const C_OfficeDrawingXml xml(OfficeDrawingKind::Drawing, pages);
    return WritePackage(xml, target);
}

S_OfficeResult SavePresentationAsPptx(const S_OfficeSettings& settings,
                                      const std::filesystem::path& odp,
                                      const std::filesystem::path& target) {
    // PK\x03\x04 is the signature that a ZIP file, and so a .pptx, begins with.
    return SaveConvertedDocument(settings, odp, target,
                                 {"presentation.odp", "pptx:Impress MS PowerPoint 2007 XML",
                                  "presentation.pptx", "PK\x03\x04", "PPTX"});
}

} // namespace Vantrel::Platform::Office

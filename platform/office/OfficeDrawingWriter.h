#pragma once

#include "platform/office/S_OfficeSettings.h"
#include "platform/office/SaveConvertedDocument.h"

#include <filesystem>

namespace Vantrel::Platform::Office {

class C_PresentationModel;
class C_PublicationModel;

// The presentation and the publication saved as files. The package goes to a temporary file
// beside the target and replaces it only when complete ("mimetype" first and stored, the
// manifest listing exactly the parts), so a failure leaves the user's file as it was; the
// result says why. One thread; nothing throws but std::bad_alloc.

// The presentation as an OpenDocument presentation (.odp), every slide of the slide size.
[[nodiscard]] S_OfficeResult WritePresentationOdp(const C_PresentationModel& presentation,
                                                  const std::filesystem::path& target);

// The publication as an OpenDocument drawing (.odg), every page of its own size.
[[nodiscard]] S_OfficeResult WritePublicationOdg(const C_PublicationModel& publication,
                                                 const std::filesystem::path& target);

// Saves an OpenDocument presentation as PowerPoint OpenXML (.pptx) through LibreOffice
// (SaveConvertedDocument: private profile, time-out, the target replaced only by a complete
// package).
[[nodiscard]] S_OfficeResult SavePresentationAsPptx(const S_OfficeSettings& settings,
                                                    const std::filesystem::path& odp,
                                                    const std::filesystem::path& target);

} // namespace Vantrel::Platform::Office

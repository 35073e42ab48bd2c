#pragma once

#include "convert/model/C_Minimal_4_Conversion_Document.h"

#include <filesystem>
#include <string>

namespace Vantrel::QST {

class IConversionViewState;
class IFrameJumpTarget;

// The fixed-position level of the document family: opening, completing a lazily built page tree
// and finishing a jump requested by the main frame. The view and frame are borrowed for the call.
// One thread.
class C_FixedPosSize_Document : public C_Minimal_4_Conversion_Document {
  public:
    // Opens the file; false when it cannot be read (the source reports why).
    [[nodiscard]] virtual bool
    Open(const std::filesystem::path& path, const std::u16string& password, std::int32_t flag) = 0;
    // Rebuilds a lazily built page tree in full, keeping the view on its page.
    virtual void ReloadPageTree(IConversionViewState* view);
    // Completes a jump into this document that the frame asked for.
    virtual void UpdateFrame(IFrameJumpTarget* window);

    // Set by the document window's commands after a change; its view clears it after use.
    std::uint8_t contentChanged = 0;
    std::u16string windowText1;
    std::u16string windowText2;
};

} // namespace Vantrel::QST

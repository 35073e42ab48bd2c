#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::Common {

// A window of the host program that boxes are owned by; opaque to the engine (the GUI passes
// its own widget pointer through it). Never owned.
using NativeWindow = void*;

// Implemented, next to QSR::IMessageListener, by a listener that can show a complete message
// box with its own caption and style bits (MessageBoxModel.h). Boxes that need a caption of
// their own (the error box) use it when the installed listener offers it and fall back to
// ShowMessage otherwise. One thread, like the listener.
class IMessageBoxHost {
  public:
    virtual ~IMessageBoxHost() = default;
    // Shows the box modally and returns the dialog result (kIdOk ...).
    virtual int ShowMessageBox(NativeWindow owner,
                               std::u16string_view caption,
                               std::u16string_view text,
                               std::uint32_t style) = 0;
};

} // namespace Vantrel::Common

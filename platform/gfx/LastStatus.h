#pragma once

#include "platform/gfx/GfxTypes.h"

namespace Vantrel::Platform::Gfx {

// The last-status rule of the graphics wrappers: a failing call stores its status and drawing
// goes on; a successful call leaves an earlier failure in place; reading the status resets it
// to Ok. One thread, like the object that holds it.
class LastStatus {
  public:
    // Stores a failure and hands the status back so calls can `return status.Keep(...)`.
    Status Keep(Status status) const {
        if (status != Status::Ok) {
            last = status;
        }
        return status;
    }
    [[nodiscard]] Status Take() const {
        Status s = last;
        last = Status::Ok;
        return s;
    }

  private:
    mutable Status last = Status::Ok;
};

} // namespace Vantrel::Platform::Gfx

/*
 * Ties FreeType's library and faces to C++ lifetimes. A handle made by OpenMemoryFace closes its
 * face first and then gives up its share of the library.
 */
#include "pdf/render/fonts/S_FreeTypeLibrary.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace Vantrel::QST {

S_FreeTypeLibrary::S_FreeTypeLibrary() {
    lastError = FT_Init_FreeType(&library);
    // Throwing here skips the destructor, so FT_Done_FreeType is not called on a library that was
    // never made.
    if (lastError != 0) {
        throw std::runtime_error("FreeType cannot be initialised");
    }
}

S_FreeTypeLibrary::~S_FreeTypeLibrary() {
    FT_Done_FreeType(library);
}

FaceHandle::FaceHandle(std::shared_ptr<S_FreeTypeLibrary> library, FT_Face face)
    : library(std::move(library)), face(face) {}

FaceHandle::~FaceHandle() {
    Reset();
}

// The source is left with a null face, so the face is closed only once.
FaceHandle::FaceHandle(FaceHandle&& other) noexcept
    : library(std::move(other.library)), face(std::exchange(other.face, nullptr)) {}

FaceHandle& FaceHandle::operator=(FaceHandle&& other) noexcept {
    if (this != &other) {
        // The old face must be closed before its library share is overwritten.
        Reset();
        library = std::move(other.library);
        face = std::exchange(other.face, nullptr);
    }
    return *this;
}

void FaceHandle::Reset() noexcept {
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    library.reset();
}

FaceHandle OpenMemoryFace(const std::shared_ptr<S_FreeTypeLibrary>& library,
                          std::span<const std::uint8_t> bytes,
                          std::int32_t faceIndex) {
    if (bytes.empty() ||
        bytes.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max())) {
        // FreeType is not called for these sizes, so the error is set by hand.
        library->lastError = FT_Err_Invalid_Argument;
        return {};
    }
    FT_Face face = nullptr;
    library->lastError = FT_New_Memory_Face(library->library, bytes.data(),
                                            static_cast<FT_Long>(bytes.size()), faceIndex, &face);
    if (library->lastError != 0) {
        return {};
    }
    return FaceHandle(library, face);
}

} // namespace Vantrel::QST

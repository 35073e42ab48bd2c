#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <span>

namespace Vantrel::QST {

// The FreeType library of one document, with the error of its latest call that can fail. Every
// face opened in it keeps it alive (FaceHandle holds a share), so a font record may outlive the
// font manager that made it. The constructor throws std::runtime_error when FreeType cannot be
// initialised. One thread.
struct S_FreeTypeLibrary {
    S_FreeTypeLibrary();
    ~S_FreeTypeLibrary();
    S_FreeTypeLibrary(const S_FreeTypeLibrary&) = delete;
    S_FreeTypeLibrary& operator=(const S_FreeTypeLibrary&) = delete;

    FT_Library library = nullptr;
    FT_Error lastError = 0;
};

// An open face and the library it lives in; the face's bytes belong to whoever opened it and
// must outlive the handle.
class FaceHandle {
  public:
    FaceHandle() = default;
    FaceHandle(std::shared_ptr<S_FreeTypeLibrary> library, FT_Face face);
    ~FaceHandle();
    FaceHandle(FaceHandle&& other) noexcept;
    FaceHandle& operator=(FaceHandle&& other) noexcept;
    FaceHandle(const FaceHandle&) = delete;
    FaceHandle& operator=(const FaceHandle&) = delete;

    [[nodiscard]] FT_Face Get() const noexcept { return face; }
    [[nodiscard]] explicit operator bool() const noexcept { return face != nullptr; }
    void Reset() noexcept;

  private:
    std::shared_ptr<S_FreeTypeLibrary> library;
    FT_Face face = nullptr;
};

// Opens face `faceIndex` of font program bytes in the library; an empty handle on failure (the
// FreeType error is left in library.lastError). The bytes must outlive the handle.
[[nodiscard]] FaceHandle OpenMemoryFace(const std::shared_ptr<S_FreeTypeLibrary>& library,
                                        std::span<const std::uint8_t> bytes,
                                        std::int32_t faceIndex = 0);

} // namespace Vantrel::QST

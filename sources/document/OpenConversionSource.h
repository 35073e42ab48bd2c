#pragma once

#include "convert/model/IConversionSource.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Vantrel::QST {

class IPasswordPrompt;

// The kinds of file a conversion source reads, told apart by content.
enum class ConversionSourceKind { Pdf, Xps, Image };

// The kind a file's content calls for: an XPS or OpenXPS package (a ZIP archive with a
// FixedDocumentSequence), a raster image (TIFF, JPEG, PNG, BMP, GIF by their signatures), and
// anything else PDF (whose reader repairs what it can).
[[nodiscard]] ConversionSourceKind ConversionSourceKindOf(const std::filesystem::path& file);

// How a PDF file among them is opened (XPS and images need none of it): the password tried
// first (its bytes, as the reader takes them), the prompt asked when it does not fit (borrowed
// for the open; null: none is asked), and whether the page tree is read lazily.
struct S_ConversionSourceSettings {
    std::string password = {};
    IPasswordPrompt* passwordPrompt = nullptr;
    bool lazyPageTree = false;
};

// Opens a document for conversion with the source its content calls for. Throws
// std::runtime_error with the reason when the file cannot be opened.
[[nodiscard]] std::unique_ptr<IConversionSource>
OpenConversionSource(const std::filesystem::path& file,
                     const S_ConversionSourceSettings& settings = {});

} // namespace Vantrel::QST

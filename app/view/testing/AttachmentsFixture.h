#pragma once

#include <filesystem>

namespace Vantrel::Testing {

// A one-page PDF with two embedded files, listed as "zeta notes" (file name "notes.txt",
// "the notes\n") and "alpha" (a hostile file name "../../bin/evil\001.sh" holding "echo 1"),
// so that a sorted list shows "alpha" first.
void WriteAttachmentsPdf(const std::filesystem::path& file);

} // namespace Vantrel::Testing

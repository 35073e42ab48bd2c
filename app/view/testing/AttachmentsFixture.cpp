/*
 * Builds a small fixed PDF whose name tree leads through two file specifications to their embedded
 * streams.
 */
#include "app/view/testing/AttachmentsFixture.h"

#include "tests/fixtures/PdfBuilder.h"

namespace Vantrel::Testing {

void WriteAttachmentsPdf(const std::filesystem::path& file) {
    PdfBuilder pdf;
    // References are written by hand against the numbers at the right, so an object inserted in
    // between would shift them.
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 4 0 R >> >>");  // 1
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");                            // 2
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");              // 3
    pdf.AddObject("<< /Names [(alpha) 5 0 R (zeta notes) 7 0 R] >>");                      // 4
    pdf.AddObject("<< /Type /Filespec /F (../../bin/evil\\001.sh) /EF << /F 6 0 R >> >>"); // 5
    // Size matches the six bytes of "echo 1"; the other stream gives none.
    pdf.AddStream("/Type /EmbeddedFile /Params << /Size 6 >>", "echo 1");                  // 6
    pdf.AddObject("<< /Type /Filespec /UF (notes.txt) /EF << /F 8 0 R >> >>");             // 7
    pdf.AddStream("/Type /EmbeddedFile", "the notes\n");                                   // 8
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

} // namespace Vantrel::Testing

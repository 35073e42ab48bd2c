/*
 * Saves a PDF by letting qpdf write into a temporary file and then committing that file to the
 * target path. The order matters: the writer must be finished and its stream closed before the
 * commit.
 */
#include "platform/pdfedit/WriteDocument.h"

#include "platform/files/TemporaryFile.h"
#include "platform/pdfedit/EncryptionCarrier.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Platform::PdfEdit {

void WriteDocument(QPDF& pdf,
                   const std::filesystem::path& file,
                   const EncryptionCarrier* encryption) {
    std::error_code error;
    auto temporary = Files::TemporaryFile::CreateBeside(file, error);
    if (!temporary) {
        throw std::system_error(error, "cannot create a file beside " + file.string());
    }
    // qpdf writes through a stream of its own; the temporary file keeps its descriptor for
    // the flush and rename.
    const int fd = dup(temporary->Fd());
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "dup");
    }
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        // Saved first because close may overwrite errno.
        const int saved = errno;
        close(fd);
        throw std::system_error(saved, std::generic_category(), "fdopen");
    }
    {
        QPDFWriter writer(pdf);
        // The path only names the output in qpdf's messages; the data goes to the stream, which
        // the writer closes because of the true argument.
        writer.setOutputFile(file.c_str(), stream, true);
        // Turns off qpdf's default of carrying over the source's encryption.
        writer.setPreserveEncryption(false);
        if (encryption != nullptr) {
            encryption->ApplyTo(writer);
        }
        writer.write();
    }
    error = temporary->CommitTo(file);
    if (error) {
        throw std::system_error(error, "cannot replace " + file.string());
    }
}

} // namespace Vantrel::Platform::PdfEdit

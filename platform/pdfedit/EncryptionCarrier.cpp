/*
 * Keeps a PDF encryption as a small encrypted document in memory and hands it on to other writers.
 * Make and CopyOf both write an empty PDF through WriteEmptyPdf, one with new parameters and one
 * with those of an open document, then pass the bytes and a password to the constructor, which
 * opens them with qpdf. ApplyTo copies the encryption out of that open document, while Match opens
 * the same bytes afresh with the password under test. The permission functions translate between
 * named flags and a bit value.
 */
#include "platform/pdfedit/EncryptionCarrier.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace Vantrel::Platform::PdfEdit {

namespace {

constexpr int kPermissionBits = 8;

// High-resolution printing counts only when printing is allowed at all; without print the flag is
// ignored.
qpdf_r3_print_e PrintLevel(const PermissionFlags& flags) {
    if (!flags.print) {
        return qpdf_r3p_none;
    }
    return flags.highResolutionPrint ? qpdf_r3p_full : qpdf_r3p_low;
}

std::shared_ptr<Buffer> WriteEmptyPdf(void (*configure)(QPDFWriter&, void*), void* context) {
    QPDF empty;
    empty.setSuppressWarnings(true);
    empty.emptyPDF();
    QPDFWriter writer(empty);
    writer.setOutputMemory();
    // The encryption has to be set before write(), and the memory buffer can be fetched only after
    // it.
    configure(writer, context);
    writer.write();
    return writer.getBufferSharedPointer();
}

// Holds references, so it must not outlive the arguments of Make; WriteEmptyPdf is done with it
// before it returns.
struct NewEncryption {
    const std::string& owner;
    const std::string& user;
    KeyStrength strength;
    const PermissionFlags& flags;
};

void ConfigureNew(QPDFWriter& writer, void* context) {
    const auto& e = *static_cast<const NewEncryption*>(context);
    // The 40-bit form takes four flags; form filling, accessibility, assembly and high-resolution
    // printing have no effect on it.
    if (e.strength == KeyStrength::Rc4Bits40) {
        writer.setR2EncryptionParametersInsecure(e.user.c_str(), e.owner.c_str(), e.flags.print,
                                                 e.flags.modify, e.flags.copy, e.flags.comments);
        return;
    }
    // Allowing comments allows form filling too: with comments set and formFilling clear, the
    // form-filling argument is still true.
    writer.setR3EncryptionParametersInsecure(e.user.c_str(), e.owner.c_str(), e.flags.accessibility,
                                             e.flags.copy, e.flags.assembly, e.flags.comments,
                                             e.flags.formFilling || e.flags.comments,
                                             e.flags.modify, PrintLevel(e.flags));
}

void ConfigureCopy(QPDFWriter& writer, void* context) {
    writer.copyEncryptionParameters(*static_cast<QPDF*>(context));
}

} // namespace

int EncodePermissions(const PermissionFlags& flags) {
    // The place in this list is the bit number and must agree with the member order of
    // PermissionFlags, which DecodePermissions fills by position. Print and comments alone give 1
    // | 8 = 9.
    const bool bits[kPermissionBits] = {
        flags.print,       flags.copy,          flags.modify,   flags.comments,
        flags.formFilling, flags.accessibility, flags.assembly, flags.highResolutionPrint};
    int value = 0;
    for (int i = 0; i < kPermissionBits; ++i) {
        if (bits[i]) {
            value |= 1 << i;
        }
    }
    return value;
}

PermissionFlags DecodePermissions(int value) {
    const auto bit = [value](int i) { return (value & (1 << i)) != 0; };
    return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6), bit(7)};
}

std::shared_ptr<const EncryptionCarrier> EncryptionCarrier::Make(const std::string& ownerPassword,
                                                                 const std::string& userPassword,
                                                                 KeyStrength strength,
                                                                 const PermissionFlags& flags) {
    NewEncryption request{ownerPassword, userPassword, strength, flags};
    // The owner password opens the carrier. A file made without one takes the user password as
    // its owner password (the standard handler's rule), so that one opens it then.
    return std::make_shared<const EncryptionCarrier>(WriteEmptyPdf(ConfigureNew, &request),
                                                     ownerPassword.empty() ? userPassword
                                                                           : ownerPassword);
}

// The written copy carries the source's password data, so the password has to be one that opens
// the source.
std::shared_ptr<const EncryptionCarrier> EncryptionCarrier::CopyOf(QPDF& encrypted,
                                                                   const std::string& password) {
    return std::make_shared<const EncryptionCarrier>(WriteEmptyPdf(ConfigureCopy, &encrypted),
                                                     password);
}

EncryptionCarrier::EncryptionCarrier(std::shared_ptr<Buffer> data, const std::string& password)
    : bytes(std::move(data)), pdf(std::make_unique<QPDF>()) {
    pdf->setSuppressWarnings(true);
    // The buffer outlives the document: both are members and the document goes first.
    pdf->processMemoryFile("encryption", reinterpret_cast<const char*>(bytes->getBuffer()),
                           bytes->getSize(), password.c_str());
    // Both start at 0, which is what Revision() and PValue() report if the document turns out not
    // to be encrypted.
    int r = 0;
    int p = 0;
    pdf->isEncrypted(r, p);
    revision = r;
    pValue = p;
}

// The document reads from the buffer, so it is closed before the bytes are zeroed. The members'
// own destruction would come too late for that, as it follows this body.
EncryptionCarrier::~EncryptionCarrier() {
    pdf.reset();
    if (bytes) {
        std::fill_n(bytes->getBuffer(), bytes->getSize(), static_cast<unsigned char>(0));
    }
}

void EncryptionCarrier::ApplyTo(QPDFWriter& writer) const {
    writer.copyEncryptionParameters(*pdf);
}

int EncryptionCarrier::Match(const std::string& password) const {
    QPDF trial;
    trial.setSuppressWarnings(true);
    try {
        trial.processMemoryFile("encryption", reinterpret_cast<const char*>(bytes->getBuffer()),
                                bytes->getSize(), password.c_str());
    } catch (const QPDFExc& e) {
        // Only a wrong password becomes a result; other qpdf errors go on to the caller.
        if (e.getErrorCode() == qpdf_e_password) {
            return 0;
        }
        throw;
    }
    const bool owner = trial.ownerPasswordMatched();
    const bool user = trial.userPasswordMatched();
    // Both matches are tested first, since either one alone would hide the other. A carrier made
    // with an empty owner password gives 5 for its user password.
    if (owner && user) {
        return 5;
    }
    return owner ? 2 : (user ? 1 : 0);
}

void ErasePassword(std::string& password) noexcept {
    std::fill(password.begin(), password.end(), '\0');
    password.clear();
    password.shrink_to_fit();
}

} // namespace Vantrel::Platform::PdfEdit

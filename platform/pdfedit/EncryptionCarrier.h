#pragma once

#include <memory>
#include <string>

class Buffer;
class QPDF;
class QPDFWriter;

namespace Vantrel::Platform::PdfEdit {

// The eight allow flags of the standard security handler, in the order the callers give them.
struct PermissionFlags {
    bool print = true;
    bool copy = true;
    bool modify = true;
    bool comments = true;
    bool formFilling = true;
    bool accessibility = true;
    bool assembly = true;
    bool highResolutionPrint = true;
};

// The library's permission value: one bit per flag, print in bit 0 up to high-resolution
// printing in bit 7. Bits above 7 are ignored when the value is read back.
[[nodiscard]] int EncodePermissions(const PermissionFlags& flags);
[[nodiscard]] PermissionFlags DecodePermissions(int value);

// RC4 key strength.
enum class KeyStrength { Rc4Bits40 = 0, Rc4Bits128 = 1 };

// An encryption, held as a tiny encrypted PDF in memory that qpdf has opened: writing a
// document with it (ApplyTo) gives the file the same encryption dictionary, file key and
// first ID. This is what the opaque encryption handle stands for: no key or password ever
// leaves it, and the passwords that made it are not kept by the library (qpdf keeps what it
// needs inside the carrier's document). Immutable after construction; throws what qpdf
// throws.
class EncryptionCarrier {
  public:
    // A new encryption with the passwords (bytes as the file stores them), strength and flags.
    [[nodiscard]] static std::shared_ptr<const EncryptionCarrier>
    Make(const std::string& ownerPassword,
         const std::string& userPassword,
         KeyStrength strength,
         const PermissionFlags& flags);
    // The encryption of a document that qpdf opened with `password`.
    [[nodiscard]] static std::shared_ptr<const EncryptionCarrier>
    CopyOf(QPDF& encrypted, const std::string& password);

    EncryptionCarrier(std::shared_ptr<Buffer> bytes, const std::string& password);
    ~EncryptionCarrier();
    EncryptionCarrier(const EncryptionCarrier&) = delete;
    EncryptionCarrier& operator=(const EncryptionCarrier&) = delete;

    void ApplyTo(QPDFWriter& writer) const;
    // What the password opens of this encryption: 1 the user password, 2 the owner password,
    // 5 both (they are equal), 0 neither.
    [[nodiscard]] int Match(const std::string& password) const;
    // The standard handler's revision (2 for 40-bit RC4, 3 for 128-bit) and /P value.
    [[nodiscard]] int Revision() const { return revision; }
    [[nodiscard]] int PValue() const { return pValue; }

  private:
    std::shared_ptr<Buffer> bytes;
    std::unique_ptr<QPDF> pdf;
    int revision = 0;
    int pValue = 0;
};

// Overwrites a password's bytes before the string lets them go.
void ErasePassword(std::string& password) noexcept;

} // namespace Vantrel::Platform::PdfEdit

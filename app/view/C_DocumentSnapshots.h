#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// The snapshots of one open PDF in the editing library: a ring of 21 files in a folder of its
// own inside the user's private temporary folder (mode 0700, named for this process so that a
// later start sweeps what a dead process left). Slot 0 is the file as opened; every edit is
// saved into the next slot, from which the viewer reads the document again; Undo and Redo move
// through the ring (at most 20 steps back; an edit after Undo drops the Redo steps). Every
// library call is checked: a failure leaves the ring as it was and LastError() holds the
// library's reason. The folder and its files go with the object. One thread.
class C_DocumentSnapshots {
  public:
    static constexpr std::int32_t kSlotCount = 21;

    explicit C_DocumentSnapshots(Platform::PdfEdit::PdfEditLibrary& library);
    ~C_DocumentSnapshots();
    C_DocumentSnapshots(const C_DocumentSnapshots&) = delete;
    C_DocumentSnapshots& operator=(const C_DocumentSnapshots&) = delete;

    // Loads the file into the library (with the password the reader was given, when the file
    // needs one) and saves slot 0. False with LastError() when any step fails; the library
    // document is then removed again. The password is used and not kept: every slot is
    // written without the file's encryption, which stays behind the library's opaque text
    // (OpenedEncryption), and the folder is private to the user.
    [[nodiscard]] bool Load(const std::filesystem::path& file, const std::string& password);
    // The encryption of the file as loaded: the library's text for it (empty for a plain file),
    // whether the file needs a password to open, and whether it has a master password that
    // differs from the one that opens it (the password it was opened with did not open both).
    struct S_Encryption {
        std::u16string text;
        bool userPasswordSet = false;
        bool masterPasswordSet = false;
    };
    [[nodiscard]] const S_Encryption& OpenedEncryption() const { return opened; }
    // Undo and Redo can no longer cross the current slot (after the encryption changed).
    void PinHistory() { oldestSlot = newestSlot = currentSlot; }
    // Saves the library's document (after an edit) into the next slot; its file, or nullopt
    // with nothing changed.
    [[nodiscard]] std::optional<std::filesystem::path> SaveEdit();
    // The file of the step before or after; nullopt (ring unchanged) at the end of the ring or
    // when the library cannot load it.
    [[nodiscard]] std::optional<std::filesystem::path> Undo();
    [[nodiscard]] std::optional<std::filesystem::path> Redo();
    // Reads the current slot back into the library in place of its document (after an edit
    // that failed half way); false with LastError() when the slot cannot be read.
    [[nodiscard]] bool Revert() { return loaded && MoveTo(currentSlot).has_value(); }
    [[nodiscard]] bool CanUndo() const { return loaded && currentSlot != oldestSlot; }
    [[nodiscard]] bool CanRedo() const { return loaded && currentSlot != newestSlot; }
    // Whether the file as opened lets its pages be changed: not encrypted, opened with its
    // owner password, or encrypted with the right to modify granted.
    [[nodiscard]] bool EditsAllowed() const { return loaded && editsAllowed; }
    // Writes the current document to the target through a file beside it that is renamed over
    // it once complete, encrypted as the library's encryption text says (empty: not
    // encrypted); false with LastError() (the target untouched). The slots stay unencrypted.
    [[nodiscard]] bool SaveAs(const std::filesystem::path& target,
                              std::u16string_view encryptionText = {});
    // Writes pages first..last of the current document (their own content, fonts and all) as
    // a new PDF file; false with LastError(). The ring's document stays as it is.
    [[nodiscard]] bool
    WritePages(std::int32_t first, std::int32_t last, const std::filesystem::path& target);

    [[nodiscard]] std::filesystem::path SlotFile(std::int32_t slot) const;
    [[nodiscard]] std::filesystem::path CurrentFile() const { return SlotFile(currentSlot); }
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }
    [[nodiscard]] std::int32_t CurrentSlot() const { return currentSlot; }
    [[nodiscard]] std::int32_t OldestSlot() const { return oldestSlot; }
    [[nodiscard]] std::int32_t NewestSlot() const { return newestSlot; }
    [[nodiscard]] std::int32_t LibraryHandle() const { return libraryHandle; }
    [[nodiscard]] const std::string& LastError() const { return lastError; }

  private:
    bool Fail(std::string what);
    [[nodiscard]] std::optional<std::filesystem::path> MoveTo(std::int32_t slot);
    bool SelectOwn();
    bool SaveFirstSlot(const std::filesystem::path& file);

    Platform::PdfEdit::PdfEditLibrary& library;
    std::filesystem::path folder;
    S_Encryption opened;
    std::string lastError;
    std::int32_t libraryHandle = 0;
    std::int32_t currentSlot = 0;
    std::int32_t oldestSlot = 0;
    std::int32_t newestSlot = 0;
    bool loaded = false;
    bool editsAllowed = false;
};

} // namespace Vantrel::QST

#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "sources/xps/C_XPS_FontCache.h"
#include "sources/xps/C_XPS_Package.h"
#include "sources/xps/C_XPS_PageTreeNode_or_Page.h"
#include "sources/xps/C_XPS_WorkFolder.h"
#include "sources/xps/S_XPS_Limits.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

// The XPS member of the document family: an XPS or OpenXPS package unpacked into a private
// work folder (see C_XPS_WorkFolder), its first FixedDocument's pages, and the fonts its pages
// use. Owns the work folder (removed with the document), the package reader, the fonts and the
// page objects. One thread. Open reports every failure as the document's LastError (nothing
// throws out of it but std::bad_alloc); GetPage throws C_XPS_Exception for a page part that
// cannot be read.
class C_XPS_Document final : public C_FixedPosSize_Document {
  public:
    explicit C_XPS_Document(S_XPS_Limits limits = {},
                            std::filesystem::path workRoot = C_XPS_WorkFolder::DefaultRoot());
    ~C_XPS_Document() override;

    // Unpacks the package (entry count and unpacked size capped, names confined to the work
    // folder, links refused) and reads its structure. False with LastError set on failure.
    [[nodiscard]] bool Open(const std::filesystem::path& path,
                            const std::u16string& password,
                            std::int32_t flag) override;
    // Reads a package unpacked already into `folder` (tests and tools); as Open otherwise.
    [[nodiscard]] bool OpenUnpacked(const std::filesystem::path& folder);

    void ReleaseCaches(bool force) override;
    [[nodiscard]] C_XPS_PageTreeNode_or_Page* GetPage(std::int32_t pageNumber,
                                                      std::int32_t flag) override;
    [[nodiscard]] C_XPS_PageTreeNode_or_Page* GetPageWithResources(std::int32_t pageNumber,
                                                                   std::int32_t flag) override {
        return GetPage(pageNumber, flag);
    }

    [[nodiscard]] const std::string& LastError() const { return lastError; }
    [[nodiscard]] const C_XPS_Package& Package() const { return *package; }
    [[nodiscard]] C_XPS_FontCache& Fonts() { return fonts; }
    [[nodiscard]] const S_XPS_Limits& Limits() const { return limits; }
    // The folder the package was unpacked into (empty before Open).
    [[nodiscard]] std::filesystem::path PackageFolder() const;
    // The part names of the sequence, of its first FixedDocument and of each page (from 1).
    [[nodiscard]] const std::string& SequencePart() const { return sequencePart; }
    [[nodiscard]] const std::string& DocumentPart() const { return documentPart; }
    [[nodiscard]] const std::vector<std::string>& PageParts() const { return pageParts; }
    // The page whose PageContent lists the link target `name`; 0 when none does.
    [[nodiscard]] std::int32_t LinkTargetPage(std::string_view name) const;

  private:
    void Unpack(const std::filesystem::path& path);
    void ReadStructure();
    void ReadLinkTargets(Platform::Xml::XmlNode content, std::int32_t pageNumber);

    S_XPS_Limits limits;
    std::filesystem::path workRoot;
    std::unique_ptr<C_XPS_WorkFolder> workFolder;
    std::unique_ptr<C_XPS_Package> package;
    C_XPS_FontCache fonts;
    std::string sequencePart;
    std::string documentPart;
    std::vector<std::string> pageParts;
    std::unordered_map<std::string, std::int32_t> linkTargets; // name -> page
    std::vector<std::unique_ptr<C_XPS_PageTreeNode_or_Page>> pages;
    std::string lastError;
};

} // namespace Vantrel::QST

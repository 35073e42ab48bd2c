/*
 * Reads page template files into regions and lays them on a selection. ReadPageTemplateFile loads
 * the XML, and ReadRegions, ReadRegion and ReadField walk down from the root to single values. A
 * refusal found at a lower level is passed back up to ReadPageTemplateFile, the one place that
 * logs and reports it, so the helpers stay silent. AppendPageTemplate then settles the page of
 * each region and hands it to the manager, stopping when the manager declines one.
 */
#include "convert/model/PageTemplateFile.h"

#include "common/Log.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/ReportOrLogMessage.h"
#include "convert/model/TemplateNumbers.h"
#include "platform/xml/XmlDocument.h"

#include <string>

namespace Vantrel::QST {

namespace {

using Vantrel::Platform::Xml::XmlNode;

constexpr std::uint32_t kLoadErrorMessage = 55;
constexpr Vantrel::QSR::TMessageSeverity kErrorSeverity = 1;

// Why a file was refused, for the log.
struct Refusal {
    std::string reason;
};

void LogLine(Vantrel::Common::LogLevel level,
             const std::filesystem::path& file,
             std::string_view text) {
    Vantrel::Common::LogMessage(level, "Failed to load DOM from saved page template " +
                                           file.string() + ": " + std::string(text));
}

bool ReadInteger(const XmlNode& element, std::int32_t& field) {
    const std::optional<std::int32_t> value = ReadTemplateInteger(element.Text());
    // A failed read leaves the field as it was, and the caller learns of the failure from the
    // return value.
    field = value.value_or(field);
    return value.has_value();
}

bool ReadNumber(const XmlNode& element, double& field) {
    const std::optional<double> value = ReadTemplateNumber(element.Text());
    field = value.value_or(field);
    return value.has_value();
}

// Sets the region field an element names. False for a bad value; `known` false for an element
// the format does not have.
bool ReadField(const XmlNode& element, S_FixedPosSize_SelectionRegion& region, bool& known) {
    const std::string_view name = element.Name();
    known = true;
    if (name == "pageNumber") {
        return ReadInteger(element, region.pageNumber);
    }
    if (name == "selectionMode") {
        // The mode is stored before it is checked against the three accepted values; a bad one
        // does no harm because the refusal discards the region.
        return ReadInteger(element, region.mode) &&
               (region.mode == S_FixedPosSize_SelectionRegion::kWholePageMode ||
                region.mode == S_FixedPosSize_SelectionRegion::kBandMode ||
                region.mode == S_FixedPosSize_SelectionRegion::kRectangleMode);
    }
    double* const limit = name == "leftLimit"                    ? &region.left
                          : name == "rightLimit"                 ? &region.right
                          : name == "lowerLimit"                 ? &region.lower
                          : name == "upperLimit"                 ? &region.upper
                          : name == "coordinateConversionFactor" ? &region.factor
                                                                 : nullptr;
    // A name that matches no limit leaves the pointer null, which marks the element unknown yet
    // still returns true, so that extra elements are counted and not refused.
    known = limit != nullptr;
    return limit == nullptr || ReadNumber(element, *limit);
}

std::optional<Refusal>
ReadRegion(const XmlNode& entry, PageTemplate& regions, std::size_t& ignored) {
    // Each entry starts from a fresh region, so nothing carries over from the one before. If an
    // element is repeated, the later value wins.
    S_FixedPosSize_SelectionRegion region;
    for (XmlNode element = entry.FirstChildElement(); !element.IsNull();
         element = element.NextSiblingElement()) {
        bool known = true;
        if (!ReadField(element, region, known)) {
            return Refusal{"bad value in " + std::string(element.Name())};
        }
        ignored += known ? 0 : 1;
    }
    regions.push_back(region);
    return std::nullopt;
}

std::optional<Refusal>
ReadRegions(const XmlNode& root, PageTemplate& regions, std::size_t& ignored) {
    if (root.Name() != "pageTemplates") {
        return Refusal{"the root element is not pageTemplates"};
    }
    for (XmlNode entry = root.FirstChildElement(); !entry.IsNull();
         entry = entry.NextSiblingElement()) {
        if (entry.Name() != "pageTemplate") {
            ++ignored;
            continue;
        }
        // Tested before the entry is read, so exactly kMaxPageTemplateRegions regions pass and the
        // next pageTemplate element refuses the file. Unknown elements do not count towards the
        // limit.
        if (regions.size() >= kMaxPageTemplateRegions) {
            return Refusal{"more than " + std::to_string(kMaxPageTemplateRegions) + " regions"};
        }
        if (std::optional<Refusal> refused = ReadRegion(entry, regions, ignored)) {
            return refused;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PageTemplate> ReadPageTemplateFile(const std::filesystem::path& file) {
    Vantrel::Platform::Xml::XmlDocument document;
    const Vantrel::Platform::Xml::XmlResult loaded = document.LoadFile(file);
    PageTemplate regions;
    std::size_t ignored = 0;
    // Load failures and content failures both end up here, so a refused file gets one log line and
    // one message whatever the cause. Regions read before the refusal are dropped with it.
    std::optional<Refusal> refused;
    if (!loaded) {
        refused = Refusal{loaded.reason};
    } else {
        refused = ReadRegions(document.DocumentElement(), regions, ignored);
    }
    if (refused) {
        LogLine(Vantrel::Common::LogLevel::Error, file, refused->reason);
        ReportOrLogMessage(kLoadErrorMessage, kErrorSeverity);
        return std::nullopt;
    }
    if (ignored > 0) {
        LogLine(Vantrel::Common::LogLevel::Info, file,
                std::to_string(ignored) + " unknown elements ignored");
    }
    return regions;
}

bool AppendPageTemplate(C_FixedPosSize_SelectionManager& manager,
                        const PageTemplate& pageTemplate,
                        std::int32_t pageNumber) {
    // Without a document the count is 0, so with pageNumber 0 every region is skipped, since no
    // page number can lie within 1 to 0.
    const std::int32_t pageCount = manager.document != nullptr ? manager.document->pageCount : 0;
    // The region is a copy: giving it another page leaves the template unchanged, so the same
    // template can be laid on further pages.
    for (S_FixedPosSize_SelectionRegion region : pageTemplate) {
        if (pageNumber != 0) {
            region.pageNumber = pageNumber;
        } else if (region.pageNumber < 1 || region.pageNumber > pageCount) {
            continue;
        }
        if (!manager.AppendRegion(region)) {
            // Regions appended before the limit was reached stay in the manager; nothing is rolled
            // back.
            return false;
        }
    }
    return true;
}

void LoadPageTemplates(C_FixedPosSize_SelectionManager& manager,
                       const std::filesystem::path& file,
                       std::int32_t pageNumber) {
    // A refused file has already been reported by the read, so the manager is simply left as it
    // was.
    if (const std::optional<PageTemplate> pageTemplate = ReadPageTemplateFile(file)) {
        (void)AppendPageTemplate(manager, *pageTemplate, pageNumber);
    }
}

} // namespace Vantrel::QST

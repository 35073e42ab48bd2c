/*
 * Sorts files by extension in two steps: the extension gives a type number, and the number gives
 * the road by which the file is printed. Unknown extensions end on the Shell road, files without
 * one are refused. The functions share nothing but a constant table.
 */
#include "creator/library/FileTypes.h"

#include <array>
#include <string>

namespace Vantrel::KRD {

namespace {

struct S_FileType {
    std::string_view extension;
    std::int32_t type;
};

// Keys must be lower case and without a full stop, because the lookup lowers its input and
// compares exactly.
constexpr std::array<S_FileType, 51> kFileTypes{{
    {"rtf", 10},   {"zip", 103},   {"xml", 104},   {"htm", 105},  {"html", 105},  {"rar", 106},
    {"bmp", 1000}, {"jpg", 1001},  {"jpeg", 1001}, {"jpe", 1001}, {"jif", 1001},  {"jfif", 1001},
    {"jfi", 1001}, {"gif", 1002},  {"png", 1003},  {"mng", 1004}, {"jng", 1005},  {"ico", 1006},
    {"tif", 1007}, {"tiff", 1007}, {"tga", 1008},  {"pcx", 1009}, {"wbmp", 1010}, {"wmf", 1011},
    {"emf", 1012}, {"doc", 2000},  {"docx", 2001}, {"xls", 2100}, {"xlsx", 2101}, {"ppt", 2200},
    {"pps", 2201}, {"pptx", 2202}, {"ppsx", 2203}, {"pub", 2300}, {"prj", 2400},  {"odg", 3000},
    {"odf", 3001}, {"odp", 3002},  {"ods", 3003},  {"odt", 3004}, {"sxd", 4000},  {"sxm", 4001},
    {"sxi", 4002}, {"sxc", 4003},  {"sxw", 4004},  {"sds", 5000}, {"sda", 5001},  {"smf", 5002},
    {"sdd", 5003}, {"sdc", 5004},  {"sdw", 5005},
}};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

// "DOCX" is lowered to "docx" and gives 2001, which PrintRoadOfType sends to Word.
std::int32_t FileTypeOfExtension(std::string_view extension) {
    const std::string lower = Lower(extension);
    if (lower.empty()) {
        return 2;
    }
    for (const S_FileType& row : kFileTypes) {
        if (row.extension == lower) {
            return row.type;
        }
    }
    return 0;
}

TPrintRoad PrintRoadOfType(std::int32_t type) {
    switch (type) {
    case 10:
    case 105:
    case 2000:
    case 2001:
        return TPrintRoad::Word;
    case 2100:
    case 2101:
        return TPrintRoad::Excel;
    case 2300:
        return TPrintRoad::Publisher;
    case 2400:
        return TPrintRoad::Project;
    case 1007:
        return TPrintRoad::Tiff;
    case 2:
    case 103:
    case 106:
        return TPrintRoad::Refused;
    default:
        break;
    }
    // A type added outside these ranges and the cases above falls through to Shell.
    if ((type >= 3000 && type <= 3004) || (type >= 4000 && type <= 4004) ||
        (type >= 5000 && type <= 5005)) {
        return TPrintRoad::OpenDocument;
    }
    return TPrintRoad::Shell;
}

// "report.tar.gz" gives "gz", and ".profile" gives "profile".
std::string ExtensionOfFileName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    return name.substr(dot + 1);
}

} // namespace Vantrel::KRD

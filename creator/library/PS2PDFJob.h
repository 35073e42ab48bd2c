#pragma once

#include <filesystem>
#include <vector>

// The files of one PS2PDF call, shared by its steps: the PostScript worked on, the
// intermediate PDF that Ghostscript writes, the target, and the result list of the PDF files
// to finish (the intermediate alone, or the per-page files once a step splits it). One
// thread.
namespace Vantrel::KRD {

class CZAROdadazo;
class IOptions;

struct S_PS2PDFJob {
    std::filesystem::path psFile; // the copy (or Create's own file) with the HBC data
    std::filesystem::path intermediate;
    std::filesystem::path target; // the caller's PDF path
    std::vector<std::filesystem::path> results;
    bool split = false; // results are per-page files next to the target
};

} // namespace Vantrel::KRD

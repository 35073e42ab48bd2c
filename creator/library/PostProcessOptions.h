#pragma once

#include "creator/postprocess/PostProcessStep.h"
#include "creator/postprocess/QPDocumentFinish.h"
#include "creator/postprocess/QPPageGeometry.h"
#include "creator/postprocess/WatermarkOptions.h"

#include <filesystem>

// The creation options as the post-processing steps take them, and the last steps that every
// finished PDF goes through, shared by PS2PDF and CreateDirect.
namespace Vantrel::KRD {

class CZAROdadazo;
class IOptions;

// The steps' view of the creator object: its abort check, log, product name and temporary
// folder.
[[nodiscard]] PostProcessContext ContextFor(CZAROdadazo& creator);

[[nodiscard]] PageGeometryOptions GeometryOptions(const IOptions& options);
[[nodiscard]] DocumentInfoOptions InfoOptions(const IOptions& options);
[[nodiscard]] DisplayOptions ViewerOptions(const IOptions& options);
[[nodiscard]] EncryptOptions SecurityOptions(const IOptions& options);

// Every watermark of the options, in order (each selected in turn); a watermark that cannot
// be selected is logged and thrown as its record.
[[nodiscard]] S_WatermarkList WatermarkListFrom(CZAROdadazo& creator, IOptions& options);
// The same without a creator object: the record of the select that failed, else 0.
[[nodiscard]] CError WatermarkListFrom(IOptions& options, S_WatermarkList& list);

// Throws a record other than 0.
void RequireSuccess(const CError& error);

// Stages 12 to 14: document information, viewer settings and encryption of one result file.
void FinishFile(CZAROdadazo& creator,
                CQuickPDF& q,
                const std::filesystem::path& file,
                const IOptions& options,
                const PostProcessContext& context);

} // namespace Vantrel::KRD

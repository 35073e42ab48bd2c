#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// The DXF and DWG outputs of the layout writer (request.dxfKind 1 DXF standard colours, 2 DXF
// RGB, 3 DWG standard colours, 4 DWG RGB): every page with content becomes a DXF file of its
// own (DxfPageFileName), its text items MTEXT entities in drawing order, its vector paths
// polylines and hatches, the RGB kinds with a white background and true colours. The DWG kinds
// write DXF under a ".dxf" name and say so in a warning, as no DWG writer exists here. All the
// files are written through temporary files and renamed into place only once every page is
// done, so a failure leaves no partial output and the user's files as they were. A run that
// writes no file fails with "No DXF elements found.". One thread; nothing throws.
[[nodiscard]] S_LayoutWriterResult WriteDxfDocument(IConversionSource& source,
                                                    const S_LayoutWriterRequest& request) noexcept;

} // namespace Vantrel::QST

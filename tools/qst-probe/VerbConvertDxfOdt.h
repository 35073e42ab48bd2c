#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

// `convert FILE OUT.dxf|OUT.dwg|OUT.odt|OUT.pptx|OUT.odg [--pages RANGE]` with, for the drawings,
// `[--colours standard|rgb] [--units mm|inch] [--scale S] [--insert X,Y]
// [--zero-width-lines] [--merge-segments]` and for the text `[--method standard|frames]`: the
// layout writer's DXF (a file per page, "OUT_<page>.dxf" for a document of several pages; the
// DWG name writes DXF and warns) and OpenDocument text outputs (the Frames method places
// every paragraph and line in a text frame at its place on the page), the presentation saved as
// PPTX through LibreOffice (one slide per page) and the publication as an OpenDocument drawing
// with `[--publisher-mode object|paragraph|standard]` (a text box per item, per paragraph, or
// one per page; standard when not given). `extension` is OUT's, in lower case and one of these
// (ConvertTargetExtension). The verb's exit code (0 done, 3 failed with one "error:" line, 4
// cancelled). Throws UsageError for bad arguments.
[[nodiscard]] int RunConvertDxfOdt(std::span<const std::string> args, std::string_view extension);

} // namespace Vantrel::Probe

/*
 * Wraps finished DXF entities in the sections of a complete drawing: header, tables, blocks,
 * entities and objects, then the end mark. BuildDxfDocument appends them in that order to one
 * string, through helpers that write pairs of group code and value. Fixed handles tie the parts
 * together: a record names its table as owner, a block names its block record, and block records
 * and layouts point at each other. A handle or name changed in one part must therefore change in
 * every part that refers to it. Units and extents come from the frame.
 */
#include "writers/document/DxfDocumentFrame.h"

#include "writers/document/DxfGroups.h"

#include <array>
#include <string_view>

namespace Vantrel::QST {

namespace {

// The frame's handles. Table heads, their records, the blocks and the objects each take one;
// every value lies below kDxfFirstEntityHandle, where the entities start.
enum FrameHandle : std::uint32_t {
    kBlockRecordTable = 0x01,
    kLayerTable = 0x02,
    kStyleTable = 0x03,
    kLinetypeTable = 0x05,
    kViewTable = 0x06,
    kUcsTable = 0x07,
    kVportTable = 0x08,
    kAppidTable = 0x09,
    kDimstyleTable = 0x0A,
    kRootDictionary = 0x0C,
    kGroupDictionary = 0x0D,
    kLayerZero = 0x10,
    kStyleStandard = 0x11,
    kAppidAcad = 0x12,
    kLinetypeByBlock = 0x14,
    kLinetypeByLayer = 0x15,
    kLinetypeContinuous = 0x16,
    kLayoutDictionary = 0x1A,
    kPaperSpaceRecord = 0x1B,
    kPaperSpaceBlock = 0x1C,
    kPaperSpaceEnd = 0x1D,
    kPaperSpaceLayout = 0x1E,
    // Its value is set outside this enum, so a change there must still avoid the handles listed
    // here.
    kModelSpaceRecord = kDxfModelSpaceRecord,
    kModelSpaceBlock = 0x20,
    kModelSpaceEnd = 0x21,
    kModelSpaceLayout = 0x22,
    kDimstyleStandard = 0x27,
    kVportActive = 0x30,
    // kLayers takes 0x41 to 0x43 by adding to this value, so no new enumerator may use them.
    kLayerText = 0x40, // then the paths, hatches and background layers
};

struct Layer {
    std::string_view name;
    std::uint32_t handle;
};
// Entities name their layer by these strings in group 8, and Block relies on "0". The layer table
// takes its count from this array, so a new row needs only a free handle.
constexpr std::array<Layer, 5> kLayers = {{{"0", kLayerZero},
                                           {"T", kLayerText},
                                           {"P", kLayerText + 1},
                                           {"H", kLayerText + 2},
                                           {"B", kLayerText + 3}}};

// DXF keeps the y of a point ten codes above its x and the z twenty above: code 12 gives 12 and
// 22, plus 32 when a z is wanted. The drawing is flat, so z is 0.
void Point(std::string& out, std::int32_t code, S_DxfPoint p, bool withZ) {
    AppendDxfReal(out, code, p.x);
    AppendDxfReal(out, code + 10, p.y);
    if (withZ) {
        AppendDxfReal(out, code + 20, 0.0, 1);
    }
}

void Header(std::string& out, const S_DxfFrame& frame) {
    AppendDxfGroup(out, 0, "SECTION");
    AppendDxfGroup(out, 2, "HEADER");
    // Group 9 names a header variable and the groups after it hold its value, so each name must be
    // followed directly by its own value.
    const auto variable = [&](std::string_view name) { AppendDxfGroup(out, 9, name); };
    variable("$ACADVER");
    // Files of this format hold their text as UTF-8, so the entity text must be UTF-8 as well,
    // whatever code page is named below.
    AppendDxfGroup(out, 1, "AC1021");
    variable("$DWGCODEPAGE");
    AppendDxfGroup(out, 3, "ANSI_1252");
    variable("$INSUNITS");
    // 4 stands for millimetres and 1 for inches; $MEASUREMENT follows the same flag, so the two
    // cannot disagree on metric or imperial.
    AppendDxfInt(out, 70, frame.unitsMM ? 4 : 1);
    variable("$MEASUREMENT");
    AppendDxfInt(out, 70, frame.unitsMM ? 1 : 0);
    variable("$EXTMIN");
    Point(out, 10, frame.extentMin, true);
    variable("$EXTMAX");
    Point(out, 10, frame.extentMax, true);
    variable("$LIMMIN");
    Point(out, 10, frame.extentMin, false);
    variable("$LIMMAX");
    Point(out, 10, frame.extentMax, false);
    variable("$HANDSEED");
    // The seed is the next handle a program may hand out when it edits the drawing. It must lie
    // above every handle in the frame and the entities, or new objects would repeat existing ones.
    AppendDxfHandle(out, 5, frame.handSeed);
    AppendDxfGroup(out, 0, "ENDSEC");
}

// Opens a table; the caller writes its records and must then add ENDTAB. Callers other than Layers
// pass the count as a literal, so adding a record there means raising it too. Owner "0" says that
// the table belongs to no other object.
void TableHead(std::string& out, std::string_view name, std::uint32_t handle, std::size_t count) {
    AppendDxfGroup(out, 0, "TABLE");
    AppendDxfGroup(out, 2, name);
    AppendDxfHandle(out, 5, handle);
    AppendDxfGroup(out, 330, "0");
    AppendDxfGroup(out, 100, "AcDbSymbolTable");
    AppendDxfInt(out, 70, static_cast<std::int64_t>(count));
}

void RecordHead(std::string& out,
                std::string_view type,
                std::uint32_t handle,
                std::uint32_t owner,
                std::string_view subclass,
                std::string_view name) {
    AppendDxfGroup(out, 0, type);
    // Group 5 has another meaning inside a DIMSTYLE record, so its handle goes under 105. The
    // DIMSTYLE table head itself still uses 5.
    AppendDxfHandle(out, type == "DIMSTYLE" ? 105 : 5, handle);
    AppendDxfHandle(out, 330, owner);
    AppendDxfGroup(out, 100, "AcDbSymbolTableRecord");
    AppendDxfGroup(out, 100, subclass);
    AppendDxfGroup(out, 2, name);
    AppendDxfInt(out, 70, 0);
}

// Sets the view a reader opens with: the middle of the extents, with a tenth more height than the
// drawing. Extents from (0, 0) to (200, 100) give centre (100, 50), height 110 and aspect ratio 2.
void Viewport(std::string& out, const S_DxfFrame& frame) {
    TableHead(out, "VPORT", kVportTable, 1);
    RecordHead(out, "VPORT", kVportActive, kVportTable, "AcDbViewportTableRecord", "*Active");
    Point(out, 10, {0.0, 0.0}, false);
    Point(out, 11, {1.0, 1.0}, false);
    const double width = frame.extentMax.x - frame.extentMin.x;
    const double height = frame.extentMax.y - frame.extentMin.y;
    Point(
        out, 12,
        {(frame.extentMin.x + frame.extentMax.x) / 2, (frame.extentMin.y + frame.extentMax.y) / 2},
        false);
    // Empty or inverted extents fall back to 1, which avoids a view without height here and a
    // division by zero in the ratio below.
    AppendDxfReal(out, 40, height > 0 ? height * 1.1 : 1.0);
    AppendDxfReal(out, 41, height > 0 && width > 0 ? width / height : 1.0);
    AppendDxfGroup(out, 0, "ENDTAB");
}

void Linetypes(std::string& out) {
    TableHead(out, "LTYPE", kLinetypeTable, 3);
    struct Type {
        std::string_view name;
        std::uint32_t handle;
        std::string_view description;
    };
    for (const Type& t :
         {Type{"ByBlock", kLinetypeByBlock, ""}, Type{"ByLayer", kLinetypeByLayer, ""},
          Type{"Continuous", kLinetypeContinuous, "Solid line"}}) {
        RecordHead(out, "LTYPE", t.handle, kLinetypeTable, "AcDbLinetypeTableRecord", t.name);
        AppendDxfGroup(out, 3, t.description);
        AppendDxfInt(out, 72, 65);
        // No dash elements and a pattern length of 0 make a line unbroken. ByBlock and ByLayer
        // need records too, though their look is taken from the block or layer.
        AppendDxfInt(out, 73, 0);
        AppendDxfReal(out, 40, 0.0, 1);
    }
    AppendDxfGroup(out, 0, "ENDTAB");
}

void Layers(std::string& out) {
    TableHead(out, "LAYER", kLayerTable, kLayers.size());
    for (const Layer& layer : kLayers) {
        RecordHead(out, "LAYER", layer.handle, kLayerTable, "AcDbLayerTableRecord", layer.name);
        AppendDxfInt(out, 62, 7);
        // The linetype is referred to by name, not by handle, so this must match a record written
        // by Linetypes.
        AppendDxfGroup(out, 6, "Continuous");
    }
    AppendDxfGroup(out, 0, "ENDTAB");
}

void SmallTables(std::string& out) {
    TableHead(out, "STYLE", kStyleTable, 1);
    RecordHead(out, "STYLE", kStyleStandard, kStyleTable, "AcDbTextStyleTableRecord", "Standard");
    // A text height of 0 leaves the height open, so each text entity gives its own.
    AppendDxfReal(out, 40, 0.0, 1);
    AppendDxfReal(out, 41, 1.0, 1);
    AppendDxfReal(out, 50, 0.0, 1);
    AppendDxfInt(out, 71, 0);
    AppendDxfReal(out, 42, 2.5, 1);
    AppendDxfGroup(out, 3, "txt");
    AppendDxfGroup(out, 4, "");
    AppendDxfGroup(out, 0, "ENDTAB");
    // VIEW and UCS have no records, yet each still needs its head and its ENDTAB.
    TableHead(out, "VIEW", kViewTable, 0);
    AppendDxfGroup(out, 0, "ENDTAB");
    TableHead(out, "UCS", kUcsTable, 0);
    AppendDxfGroup(out, 0, "ENDTAB");
    TableHead(out, "APPID", kAppidTable, 1);
    RecordHead(out, "APPID", kAppidAcad, kAppidTable, "AcDbRegAppTableRecord", "ACAD");
    AppendDxfGroup(out, 0, "ENDTAB");
    TableHead(out, "DIMSTYLE", kDimstyleTable, 1);
    // This table has a subclass part of its own, which must stand between the head and the first
    // record.
    AppendDxfGroup(out, 100, "AcDbDimStyleTable");
    AppendDxfInt(out, 71, 0);
    RecordHead(out, "DIMSTYLE", kDimstyleStandard, kDimstyleTable, "AcDbDimStyleTableRecord",
               "Standard");
    AppendDxfGroup(out, 0, "ENDTAB");
}

// These records skip RecordHead: they carry no group 70 and end with the handle of their layout in
// 340. Layout points back to the record in its last 330, and the two links must agree.
void BlockRecords(std::string& out) {
    TableHead(out, "BLOCK_RECORD", kBlockRecordTable, 2);
    struct Record {
        std::uint32_t handle;
        std::string_view name;
        std::uint32_t layout;
    };
    for (const Record& r : {Record{kModelSpaceRecord, "*Model_Space", kModelSpaceLayout},
                            Record{kPaperSpaceRecord, "*Paper_Space", kPaperSpaceLayout}}) {
        AppendDxfGroup(out, 0, "BLOCK_RECORD");
        AppendDxfHandle(out, 5, r.handle);
        AppendDxfHandle(out, 330, kBlockRecordTable);
        AppendDxfGroup(out, 100, "AcDbSymbolTableRecord");
        AppendDxfGroup(out, 100, "AcDbBlockTableRecord");
        AppendDxfGroup(out, 2, r.name);
        AppendDxfHandle(out, 340, r.layout);
    }
    AppendDxfGroup(out, 0, "ENDTAB");
}

// Writes an empty block, as the drawing's content goes into the ENTITIES section. Begin and end
// are separate objects with their own handles but share one owner, and the name must equal that of
// the owning block record.
void Block(std::string& out,
           std::uint32_t begin,
           std::uint32_t end,
           std::uint32_t owner,
           std::string_view name,
           bool paperSpace) {
    AppendDxfGroup(out, 0, "BLOCK");
    AppendDxfHandle(out, 5, begin);
    AppendDxfHandle(out, 330, owner);
    AppendDxfGroup(out, 100, "AcDbEntity");
    // Group 67 marks paper space; it is left out for model space, where 0 is the default. The end
    // mark below repeats it so that both halves lie in the same space.
    if (paperSpace) {
        AppendDxfInt(out, 67, 1);
    }
    AppendDxfGroup(out, 8, "0");
    AppendDxfGroup(out, 100, "AcDbBlockBegin");
    AppendDxfGroup(out, 2, name);
    AppendDxfInt(out, 70, 0);
    Point(out, 10, {0.0, 0.0}, true);
    AppendDxfGroup(out, 3, name);
    AppendDxfGroup(out, 1, "");
    AppendDxfGroup(out, 0, "ENDBLK");
    AppendDxfHandle(out, 5, end);
    AppendDxfHandle(out, 330, owner);
    AppendDxfGroup(out, 100, "AcDbEntity");
    if (paperSpace) {
        AppendDxfInt(out, 67, 1);
    }
    AppendDxfGroup(out, 8, "0");
    AppendDxfGroup(out, 100, "AcDbBlockEnd");
}

void Dictionary(std::string& out,
                std::uint32_t handle,
                std::uint32_t owner,
                std::initializer_list<std::pair<std::string_view, std::uint32_t>> entries) {
    AppendDxfGroup(out, 0, "DICTIONARY");
    AppendDxfHandle(out, 5, handle);
    // Only the root dictionary passes owner 0, meaning that nothing owns it.
    AppendDxfGroup(out, 330, owner == 0 ? std::string("0") : DxfHex(owner));
    AppendDxfGroup(out, 100, "AcDbDictionary");
    AppendDxfInt(out, 281, 1);
    // Each name must come directly before its handle, since readers pair them by order. Every
    // target has to be written as an object in this section, or the entry would point at nothing.
    for (const auto& [name, target] : entries) {
        AppendDxfGroup(out, 3, name);
        AppendDxfHandle(out, 350, target);
    }
}

// Writes one object in two parts, plot settings and then the layout proper. Codes such as 1 and 70
// occur in both and take their meaning from the subclass marker before them, so a group must not
// move across the "AcDbLayout" line.
void Layout(std::string& out,
            std::uint32_t handle,
            std::string_view name,
            std::int32_t order,
            std::uint32_t blockRecord,
            const S_DxfFrame& frame) {
    AppendDxfGroup(out, 0, "LAYOUT");
    AppendDxfHandle(out, 5, handle);
    AppendDxfHandle(out, 330, kLayoutDictionary);
    AppendDxfGroup(out, 100, "AcDbPlotSettings");
    AppendDxfGroup(out, 1, "");
    AppendDxfGroup(out, 4, "");
    AppendDxfGroup(out, 6, "");
    for (std::int32_t code = 40; code <= 49; ++code) {
        AppendDxfReal(out, code, 0.0, 1);
    }
    AppendDxfReal(out, 140, 0.0, 1);
    AppendDxfReal(out, 141, 0.0, 1);
    // The print scale is the first number over the second, here 1 to 1.
    AppendDxfReal(out, 142, 1.0, 1);
    AppendDxfReal(out, 143, 1.0, 1);
    AppendDxfInt(out, 70, 688);
    // The paper unit, 1 for millimetres and 0 for inches, follows the same flag as the header's
    // units.
    AppendDxfInt(out, 72, frame.unitsMM ? 1 : 0);
    AppendDxfInt(out, 73, 0);
    AppendDxfInt(out, 74, 5);
    AppendDxfGroup(out, 7, "");
    AppendDxfInt(out, 75, 16);
    AppendDxfReal(out, 147, 1.0, 1);
    AppendDxfReal(out, 148, 0.0, 1);
    AppendDxfReal(out, 149, 0.0, 1);
    AppendDxfGroup(out, 100, "AcDbLayout");
    AppendDxfGroup(out, 1, name);
    AppendDxfInt(out, 70, 1);
    // Tab order: Model passes 0 and Layout1 passes 1.
    AppendDxfInt(out, 71, order);
    Point(out, 10, frame.extentMin, false);
    Point(out, 11, frame.extentMax, false);
    Point(out, 12, {0.0, 0.0}, true);
    Point(out, 14, frame.extentMin, true);
    Point(out, 15, frame.extentMax, true);
    AppendDxfReal(out, 146, 0.0, 1);
    Point(out, 13, {0.0, 0.0}, true);
    // The x axis (1, 0, 0) in 16, 26 and 36, then the y axis (0, 1, 0) in 17, 27 and 37, leave the
    // layout's coordinates unrotated.
    AppendDxfReal(out, 16, 1.0, 1);
    AppendDxfReal(out, 26, 0.0, 1);
    AppendDxfReal(out, 36, 0.0, 1);
    AppendDxfReal(out, 17, 0.0, 1);
    AppendDxfReal(out, 27, 1.0, 1);
    AppendDxfReal(out, 37, 0.0, 1);
    AppendDxfInt(out, 76, 0);
    // After the layout marker, 330 names the block record whose content the layout shows; the 330
    // near the top names the owning dictionary.
    AppendDxfHandle(out, 330, blockRecord);
}

void Objects(std::string& out, const S_DxfFrame& frame) {
    AppendDxfGroup(out, 0, "SECTION");
    AppendDxfGroup(out, 2, "OBJECTS");
    // Readers take the first dictionary of this section as the root, so it must be written before
    // the others.
    Dictionary(out, kRootDictionary, 0,
               {{"ACAD_GROUP", kGroupDictionary}, {"ACAD_LAYOUT", kLayoutDictionary}});
    Dictionary(out, kGroupDictionary, kRootDictionary, {});
    // These keys must equal the names given to the two Layout calls below.
    Dictionary(out, kLayoutDictionary, kRootDictionary,
               {{"Layout1", kPaperSpaceLayout}, {"Model", kModelSpaceLayout}});
    Layout(out, kModelSpaceLayout, "Model", 0, kModelSpaceRecord, frame);
    Layout(out, kPaperSpaceLayout, "Layout1", 1, kPaperSpaceRecord, frame);
    AppendDxfGroup(out, 0, "ENDSEC");
}

} // namespace

std::string BuildDxfDocument(std::string_view entities, const S_DxfFrame& frame) {
    std::string out;
    // Room for the entities plus the frame; a larger frame would still fit, at the cost of a
    // reallocation.
    out.reserve(entities.size() + 16384);
    Header(out, frame);
    AppendDxfGroup(out, 0, "SECTION");
    AppendDxfGroup(out, 2, "TABLES");
    Viewport(out, frame);
    Linetypes(out);
    Layers(out);
    SmallTables(out);
    BlockRecords(out);
    AppendDxfGroup(out, 0, "ENDSEC");
    AppendDxfGroup(out, 0, "SECTION");
    AppendDxfGroup(out, 2, "BLOCKS");
    Block(out, kModelSpaceBlock, kModelSpaceEnd, kModelSpaceRecord, "*Model_Space", false);
    Block(out, kPaperSpaceBlock, kPaperSpaceEnd, kPaperSpaceRecord, "*Paper_Space", true);
    AppendDxfGroup(out, 0, "ENDSEC");
    AppendDxfGroup(out, 0, "SECTION");
    AppendDxfGroup(out, 2, "ENTITIES");
    // Copied unchanged, so the text must hold whole group pairs and end with a line break;
    // otherwise the ENDSEC after it would be read as part of the last entity. It must not bring
    // its own SECTION or ENDSEC.
    out += entities;
    AppendDxfGroup(out, 0, "ENDSEC");
    Objects(out, frame);
    AppendDxfGroup(out, 0, "EOF");
    return out;
}

} // namespace Vantrel::QST

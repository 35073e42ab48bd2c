#pragma once

#include "pdf/reader/S_PDF_Annotation.h"
#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// Field type codes of S_PDF_FormField::fieldType; the numbers are the ones the writers and the
// view have always used.
enum class FormFieldType : std::int32_t {
    Unknown = 0,
    Button = 1, // before refinement
    Text = 2,
    Choice = 3,
    Signature = 4,
    Hidden = 5, // annotation flags Invisible, Hidden or NoView
    PushButton = 11,
    RadioButton = 12,
    CheckBox = 13,
    MultiLineText = 21,
    SingleLineText = 22,
    ReadOnlyText = 23,
    EditableCombo = 31,
    Combo = 32,
    ListBox = 33,
};

// What a field passes down to its kids.
struct S_PDF_FieldInheritance {
    FormFieldType type = FormFieldType::Unknown;
    std::int64_t fieldFlags = 0;
    std::int64_t annotationFlags = 0;
    const S_PDF_Object* value = nullptr; // resolved
    const S_PDF_Object* quadding = nullptr;
    const S_PDF_Object* borderStyle = nullptr;
    std::u16string name;  // fully qualified name of the parent
    bool inGroup = false; // the parent opened a radio-button or check-box group
};

// State shared by all fields of one annotation list while they are built.
struct S_PDF_FieldBuildState {
    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    std::int32_t groupCounter = 0;
    bool hasTextFormField = false;
    std::unordered_set<std::uint64_t> visited;          // field objects built, against cycles
    std::map<std::uint64_t, std::int32_t> parentGroups; // a page widget's Parent -> its group

    // False (with a warning) when `element` is a reference to a field built already.
    [[nodiscard]] bool Enter(const S_PDF_Object& element);
};

// A form field or widget with its kids. Values (Kids, FT, Ff, V, Q, Opt, H, MK, T, BS) are
// borrowed from the annotation's dictionary or, for Q and BS when the field has none, from
// the parent's; the value is the field's own resolved V or the parent's. Radio buttons and
// check boxes get a group index: the widgets below one parent share their parent's group, and
// a widget on its own gets a group of its own. Kids nest at most S_PDF_Limits::maxNesting
// deep, and a field reached a second time is not built again (warned on the resolver's list).
// Owns its kids; one thread; throws only bad_alloc.
struct S_PDF_FormField {
    S_PDF_Annotation annotation;
    const S_PDF_Object* kids = nullptr;
    const S_PDF_Object* fieldTypeName = nullptr; // FT
    const S_PDF_Object* quadding = nullptr;      // Q
    const S_PDF_Object* borderStyle = nullptr;   // BS
    const S_PDF_Object* caption = nullptr;       // CA of MK, or of the normal appearance's MK
    const S_PDF_Object* value = nullptr;
    std::unique_ptr<S_PDF_Object> ownValue;
    S_PDF_ResolvedValue appearanceCharacteristics; // MK (own, or the normal appearance's)
    std::vector<std::unique_ptr<S_PDF_FormField>> kidFields;
    FormFieldType fieldType = FormFieldType::Unknown;
    std::int64_t fieldFlags = 0;
    std::int64_t annotationFlags = 0;
    std::int32_t groupIndex = -1;
    bool border = false;
    std::u16string fullName;

    // Builds the field for `annotation` (already resolved) and its kids at nesting `depth`.
    [[nodiscard]] static std::unique_ptr<S_PDF_FormField>
    Build(S_PDF_Annotation annotation,
          const S_PDF_FieldInheritance& inherited,
          S_PDF_FieldBuildState& state,
          int depth);

    [[nodiscard]] const S_PDF_Object* Value(std::string_view key) const {
        return annotation.Value(key);
    }
};

} // namespace Vantrel::QST

/*
 * Builds the tree of form fields below an annotation, passing inherited values down as it goes.
 * Build lets FieldBuilder combine the field's own entries with those of its parent, then either
 * hands the Kids array to BuildKids, which calls Build again for the kids, or finishes the field
 * as a terminal one. One S_PDF_FieldBuildState goes through the whole recursion and carries the
 * visited references, the group numbers and the text field mark. Inherited values are partly
 * borrowed pointers, so a parent field has to outlive its kids.
 */
#include "pdf/reader/S_PDF_FormField.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfTextString.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <string>

namespace Vantrel::QST {
namespace {

// Annotation flags (bit 1, 2 and 6) and field flags (bits counted from 1, as the format does).
constexpr std::int64_t kInvisible = 1 << 0;
constexpr std::int64_t kHidden = 1 << 1;
constexpr std::int64_t kNoView = 1 << 5;
// Same value as kInvisible, but this one is tested against Ff and that one against F; the two sets
// must not be mixed.
constexpr std::int64_t kReadOnly = 1 << 0;
constexpr std::int64_t kMultiLine = 1 << 12;
constexpr std::int64_t kRadio = 1 << 15;
constexpr std::int64_t kPushButton = 1 << 16;
constexpr std::int64_t kCombo = 1 << 17;
constexpr std::int64_t kEdit = 1 << 18;

// Expects a refined type: a plain Button does not count until Refine has made it a radio button or
// check box.
bool IsGroupType(FormFieldType type) {
    return type == FormFieldType::RadioButton || type == FormFieldType::CheckBox;
}

// A missing or unknown FT gives the inherited type, which the parent has already refined, for
// example RadioButton instead of Button.
FormFieldType BaseType(const S_PDF_Object* name, FormFieldType inherited) {
    if (name == nullptr || !name->Is(PdfType::Name)) {
        return inherited;
    }
    constexpr std::pair<std::string_view, FormFieldType> kNames[] = {
        {"Btn", FormFieldType::Button},
        {"Tx", FormFieldType::Text},
        {"Ch", FormFieldType::Choice},
        {"Sig", FormFieldType::Signature}};
    for (const auto& [text, type] : kNames) {
        if (name->Text() == text) {
            return type;
        }
    }
    return inherited;
}

// Changes just the three base types. A type inherited in refined form falls to the default and
// stays, whatever the kid's own flags say. The order of the tests sets the priority: push button
// before radio, read-only before multi-line (flags 4097 give ReadOnlyText), and kEdit counts only
// together with kCombo.
FormFieldType Refine(FormFieldType type, std::int64_t flags) {
    switch (type) {
    case FormFieldType::Button:
        return (flags & kPushButton)
                   ? FormFieldType::PushButton
                   : ((flags & kRadio) ? FormFieldType::RadioButton : FormFieldType::CheckBox);
    case FormFieldType::Text:
        return (flags & kReadOnly) ? FormFieldType::ReadOnlyText
                                   : ((flags & kMultiLine) ? FormFieldType::MultiLineText
                                                           : FormFieldType::SingleLineText);
    case FormFieldType::Choice:
        if (!(flags & kCombo)) {
            return FormFieldType::ListBox;
        }
        return (flags & kEdit) ? FormFieldType::EditableCombo : FormFieldType::Combo;
    default:
        return type;
    }
}

class FieldBuilder {
  public:
    FieldBuilder(S_PDF_FormField& field,
                 const S_PDF_FieldInheritance& inherited,
                 S_PDF_FieldBuildState& state)
        : field(field), inherited(inherited), state(state), resolver(state.resolver) {}

    void ReadOwnValues() {
        // The entries stored here are used by the Read calls below: ReadBorder needs borderStyle
        // and ReadTypeAndFlags needs fieldTypeName.
        field.kids = field.Value("Kids");
        field.fieldTypeName = field.Value("FT");
        field.quadding = field.Value("Q") ? field.Value("Q") : inherited.quadding;
        field.borderStyle = field.Value("BS") ? field.Value("BS") : inherited.borderStyle;
        // Without a V of its own the field points at the value it inherits; with one it owns the
        // resolved object and points at that. Kids get this pointer in turn.
        field.value = inherited.value;
        if (const S_PDF_Object* value = field.Value("V")) {
            field.ownValue = resolver.Resolve(value);
            field.value = field.ownValue.get();
        }
        ReadBorder();
        ReadCaption();
        ReadTypeAndFlags();
        ReadName();
    }

  private:
    void ReadBorder() {
        const S_PDF_Object* mk = field.Value("MK");
        if (!field.Value("Border") && !field.borderStyle && !mk) {
            return;
        }
        if (field.borderStyle != nullptr) {
            const auto style = S_PDF_ResolvedValue::Of(field.borderStyle, resolver);
            // A style without W counts as 1 wide and so has a border; a width of 0 or the style U
            // removes it.
            const auto width = ReadNumber(style.Lookup("W"), resolver, 1.0);
            field.border = width != 0.0;
            const S_PDF_Object* kind = style.Lookup("S");
            if (kind != nullptr && kind->IsName("U")) {
                field.border = false;
            }
        }
        const auto characteristics = S_PDF_ResolvedValue::Of(mk, resolver);
        const auto colour = S_PDF_ResolvedValue::Of(characteristics.Lookup("BC"), resolver);
        // Tested last, so a border colour with at least one component wins: W 0 together with BC
        // [0 0 0] still gives a border.
        if (colour.Is(PdfType::Array) && colour.value->firstChild != nullptr) {
            field.border = true;
        }
    }

    void ReadCaption() {
        if (const S_PDF_Object* own = field.Value("MK")) {
            field.appearanceCharacteristics = S_PDF_ResolvedValue::Of(own, resolver);
        } else {
            const auto appearance = S_PDF_ResolvedValue::Of(field.Value("AP"), resolver);
            const auto normal = S_PDF_ResolvedValue::Of(appearance.Lookup("N"), resolver);
            const S_PDF_Object* mk = normal.Lookup("MK");
            // A direct MK lies inside the normal appearance, which is a local here and may be gone
            // on return, so it is cloned and the copy owned. A reference is resolved afresh and
            // needs no clone.
            field.appearanceCharacteristics = mk == nullptr || mk->Is(PdfType::Reference)
                                                  ? S_PDF_ResolvedValue::Of(mk, resolver)
                                                  : S_PDF_ResolvedValue::Adopt(mk->CloneValue());
        }
        field.caption = field.appearanceCharacteristics.Lookup("CA");
    }

    void ReadTypeAndFlags() {
        field.fieldType = BaseType(field.fieldTypeName, inherited.type);
        field.annotationFlags =
            ReadInteger(field.Value("F"), resolver).value_or(inherited.annotationFlags);
        // One of these bits is enough, so F 2 or F 32 hides the field. Its own FT and Ff then have
        // no effect, and the kids inherit Hidden as their type, which a kid without an FT keeps.
        if (field.annotationFlags & (kInvisible | kHidden | kNoView)) {
            field.fieldType = FormFieldType::Hidden;
            field.fieldFlags = inherited.fieldFlags;
            return;
        }
        field.fieldFlags = ReadInteger(field.Value("Ff"), resolver).value_or(inherited.fieldFlags);
        field.fieldType = Refine(field.fieldType, field.fieldFlags);
    }

    void ReadName() {
        const auto partial = S_PDF_ResolvedValue::Of(field.Value("T"), resolver);
        const std::u16string name =
            partial.Is(PdfType::String) ? DecodePdfTextString(partial.value->Payload()) : u"";
        // The dot is put between two non-empty parts: "address" and "city" give "address.city",
        // while a kid without T has exactly its parent's name.
        if (inherited.name.empty() || name.empty()) {
            field.fullName = inherited.name + name;
        } else {
            field.fullName = inherited.name + u"." + name;
        }
    }

    S_PDF_FormField& field;
    const S_PDF_FieldInheritance& inherited;
    S_PDF_FieldBuildState& state;
    C_PDF_ObjectResolver& resolver;
};

// A terminal radio button or check box: inside a group it takes the group's number; a widget
// whose Parent is not being built here (a page's widget list) shares a number with the other
// widgets of that parent; any other stands alone and opens a group of its own.
std::int32_t GroupFor(const S_PDF_FormField& field,
                      const S_PDF_FieldInheritance& inherited,
                      S_PDF_FieldBuildState& state) {
    if (inherited.inGroup) {
        // BuildKids raised the counter before it went through the kids, so it is read here and not
        // raised again.
        return state.groupCounter;
    }
    const S_PDF_Object* parent = field.Value("Parent");
    if (parent != nullptr && parent->Is(PdfType::Reference)) {
        // A parent not met before is stored with the next number, and the counter follows. With
        // the counter at 3, the first widget of a parent gets 4; a later one finds the entry and
        // gets 4 again, even if other groups were opened in between.
        const auto [entry, added] =
            state.parentGroups.try_emplace(ReferenceKey(*parent), state.groupCounter + 1);
        if (added) {
            ++state.groupCounter;
        }
        return entry->second;
    }
    return ++state.groupCounter;
}

// Call this after the field has been read in full, because it passes on the refined type, the full
// name and the effective flags, not the raw entries.
S_PDF_FieldInheritance ForKids(const S_PDF_FormField& field) {
    S_PDF_FieldInheritance forKids;
    forKids.type = field.fieldType;
    forKids.fieldFlags = field.fieldFlags;
    forKids.annotationFlags = field.annotationFlags;
    forKids.value = field.value;
    forKids.quadding = field.quadding;
    forKids.borderStyle = field.borderStyle;
    forKids.name = field.fullName;
    forKids.inGroup = IsGroupType(field.fieldType);
    return forKids;
}

void BuildKids(S_PDF_FormField& field,
               const S_PDF_ResolvedValue& kids,
               S_PDF_FieldBuildState& state,
               int depth) {
    if (IsGroupType(field.fieldType)) {
        // Opens the group before the first kid is built, so that the kids find its number in the
        // counter.
        ++state.groupCounter;
    }
    const S_PDF_FieldInheritance forKids = ForKids(field);
    for (const S_PDF_Object* kid = kids.value->firstChild.get(); kid != nullptr;
         kid = kid->next.get()) {
        // Tested inside the loop so that an empty Kids array at the limit gives no warning. A kid
        // at depth maxNesting is still built, one level deeper is not, and the return gives one
        // warning for the whole array.
        if (depth + 1 > state.limits.maxNesting) {
            state.resolver.Warnings().Add("form field tree deeper than " +
                                          std::to_string(state.limits.maxNesting) +
                                          " levels; the deeper fields are left out");
            return;
        }
        // Done before the kid is resolved and built, so a Kids entry that leads back to a field
        // already entered ends here and does not recurse.
        if (!state.Enter(*kid)) {
            continue;
        }
        auto annotation = S_PDF_Annotation::From(*kid, state.resolver.Resolve(kid));
        if (annotation.IsEmpty()) {
            continue;
        }
        field.kidFields.push_back(
            S_PDF_FormField::Build(std::move(annotation), forKids, state, depth + 1));
    }
}

} // namespace

bool S_PDF_FieldBuildState::Enter(const S_PDF_Object& element) {
    // A direct element has no object number to recognise it by and passes; only references are
    // remembered. The set covers the whole build, so the same field under two different parents is
    // kept once, at the place reached first.
    if (!element.Is(PdfType::Reference) || visited.insert(ReferenceKey(element)).second) {
        return true;
    }
    resolver.Warnings().Add("form field " + std::to_string(element.objectNumber) +
                            " is reached twice; the repeat is ignored");
    return false;
}

std::unique_ptr<S_PDF_FormField> S_PDF_FormField::Build(S_PDF_Annotation annotation,
                                                        const S_PDF_FieldInheritance& inherited,
                                                        S_PDF_FieldBuildState& state,
                                                        int depth) {
    auto field = std::make_unique<S_PDF_FormField>();
    // Must come before ReadOwnValues, which looks up the field's entries in this annotation.
    field->annotation = std::move(annotation);
    FieldBuilder(*field, inherited, state).ReadOwnValues();
    const auto kids = S_PDF_ResolvedValue::Of(field->kids, state.resolver);
    // An array makes the field a parent even when it is empty: it gets no group index and does not
    // count as a text field.
    if (kids.Is(PdfType::Array)) {
        BuildKids(*field, kids, state, depth);
        return field;
    }
    // ReadOnlyText does not set the mark, nor does a hidden text field, whose type is Hidden by
    // now.
    if (field->fieldType == FormFieldType::MultiLineText ||
        field->fieldType == FormFieldType::SingleLineText) {
        state.hasTextFormField = true;
    }
    if (IsGroupType(field->fieldType)) {
        field->groupIndex = GroupFor(*field, inherited, state);
    }
    return field;
}

} // namespace Vantrel::QST

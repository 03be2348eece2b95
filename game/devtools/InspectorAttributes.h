/*
 * Declares annotation types that keep their constructor arguments in public members, ready to read
 * as soon as the object exists. Those built on BrennPropertyAttribute also carry a label colour;
 * the rest derive from eng::FieldAnnotation through other routes and have none. Button annotations
 * pass their various argument forms through ButtonNames, which reduces them to a method list and a
 * button list, and ButtonInspectorList reuses that step. Several types add no data to their base,
 * so the class itself is what tells them apart.
 */
#pragma once
// The editor's annotations on the service layer's and the game's fields: show an int as a member name of an
// enumeration, colour a label, lay fields side by side, show buttons that call named methods, or show a field
// only under a condition. Play time only stores the arguments; annotations that name an enumeration build its
// EnumList when they are made.
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldAnnotation.h"
#include "game/devtools/EnumList.h"

namespace game {

using TextArray = std::vector<std::string>;
// Values a condition compares against (an int, a bool or an enum member, as the editor stores them).
using CompareValueArray = std::vector<std::int32_t>;

// Constructors that ignore their colour argument, or take none, leave LabelColor at its default.
class BrennPropertyAttribute : public eng::FieldAnnotation {
 public:
  std::int32_t LabelColor = -1;  // -1: the default colour
};

// A marker with no arguments: its presence on a field is the whole message.
class DisplayAsDisableAttribute : public BrennPropertyAttribute {};
class DisplayStringAsLabelAttribute : public BrennPropertyAttribute {};

// The forms taking one type store a single entry in enumList, while the list forms store as many
// entries as they are given, so an empty list leaves enumList empty.
class IndexAsEnumAttribute : public BrennPropertyAttribute {
 public:
  IndexAsEnumAttribute(const std::string& typeName, std::int32_t color);
  IndexAsEnumAttribute(BuiltInEnumType type, std::int32_t color);
  IndexAsEnumAttribute(const std::string& typeName, bool disable, std::int32_t color);
  IndexAsEnumAttribute(BuiltInEnumType type, bool disable, std::int32_t color);
  // One entry per element; an entry for NONE stays empty.
  IndexAsEnumAttribute(const std::vector<BuiltInEnumType>& types, std::int32_t color);
  // One entry per element; an entry for an empty name stays empty.
  IndexAsEnumAttribute(const TextArray& typeNames, std::int32_t color);

  std::vector<EnumList> enumList;
  // Becomes true only through the three-argument constructors; the other forms leave it false.
  bool disable = false;
};

class IndexAsEnumConditionAttribute : public BrennPropertyAttribute {
 public:
  // `color` is not kept.
  IndexAsEnumConditionAttribute(std::string propertyToCheck, CompareValueArray compareValues,
                                const TextArray& typeNames, std::int32_t color);
  std::string PropertyToCheck;
  CompareValueArray CompareValues;
  // Built from typeNames in order. Its length is not compared with that of CompareValues.
  std::vector<EnumList> EnumLists;
};

class IndexAsEnumFlagAttribute : public BrennPropertyAttribute {
 public:
  IndexAsEnumFlagAttribute(const std::string& typeName, std::int32_t color);
  IndexAsEnumFlagAttribute(BuiltInEnumType type, std::int32_t color);
  // The type is qualified because the member takes the same name; a plain EnumList would change
  // its meaning within the class.
  game::EnumList EnumList;
};

// The shape shared by the flag-condition and multiple annotations: (compare values, type names, property,
// color), the colour not kept.
class IndexAsEnumListConditionAttribute : public BrennPropertyAttribute {
 public:
  // The compare values come first and the property third, whereas IndexAsEnumConditionAttribute
  // takes the property first.
  IndexAsEnumListConditionAttribute(CompareValueArray compareValues, const TextArray& typeNames,
                                    std::string propertyToCheck, std::int32_t color);
  std::string PropertyToCheck;
  CompareValueArray CompareValues;
  std::vector<game::EnumList> EnumList;
};
// Inherits the constructors and adds no state, so it differs from IndexAsEnumMultipleAttribute by
// type alone.
class IndexAsEnumFlagConditionAttribute : public IndexAsEnumListConditionAttribute {
 public:
  using IndexAsEnumListConditionAttribute::IndexAsEnumListConditionAttribute;
};
class IndexAsEnumMultipleAttribute : public IndexAsEnumListConditionAttribute {
 public:
  using IndexAsEnumListConditionAttribute::IndexAsEnumListConditionAttribute;
};

// Holds a property name and builds no EnumList, so the enumeration is not known from this object
// by itself.
class IndexAsEnumFromPropertyAttribute : public BrennPropertyAttribute {
 public:
  explicit IndexAsEnumFromPropertyAttribute(std::string propertyToCheck) : PropertyToCheck(std::move(propertyToCheck)) {}
  std::string PropertyToCheck;
};

class IndexByBuiltInEnumAttribute : public BrennPropertyAttribute {
 public:
  // Unlike the condition annotations, this one does keep its colour.
  IndexByBuiltInEnumAttribute(std::string propertyToCheck, game::EnumFindBy findBy, std::int32_t color)
      : PropertyToCheck(std::move(propertyToCheck)), EnumFindBy(findBy) {
    LabelColor = color;
  }
  std::string PropertyToCheck;
  game::EnumFindBy EnumFindBy;
};

class IndexParam : public BrennPropertyAttribute {
 public:
  explicit IndexParam(std::string indexPropertyName) : IndexPropertyName(std::move(indexPropertyName)) {}
  std::string IndexPropertyName;
};

// An int reactive value shown as an enumeration member (or as flags).
class IntRxAsEnumAttribute : public BrennPropertyAttribute {
 public:
  IntRxAsEnumAttribute(const std::string& typeName, std::int32_t color);
  IntRxAsEnumAttribute(BuiltInEnumType type, std::int32_t color);
  game::EnumList EnumList;
};
// Being derived, this is also an IntRxAsEnumAttribute: code that tells the two apart must test for
// this type first. IndexAsEnumFlagAttribute, by contrast, is not derived from
// IndexAsEnumAttribute.
class IntRxAsEnumFlagAttribute : public IntRxAsEnumAttribute {
 public:
  using IntRxAsEnumAttribute::IntRxAsEnumAttribute;
};

class ArrayElementIndexTitleAttribute : public eng::FieldAnnotation {
 public:
  // Plain names are stored unchanged, so "a.b" passed here gives the same KeyVarName as the path
  // {"a", "b"}.
  ArrayElementIndexTitleAttribute(std::string keyVarName, BuiltInEnumType type, std::string indexVarName);
  ArrayElementIndexTitleAttribute(std::string keyVarName, const std::string& typeName, std::string indexVarName);
  // Path arrays are joined with "."; an empty index path leaves IndexVarName empty.
  ArrayElementIndexTitleAttribute(const TextArray& keyPath, BuiltInEnumType type, const TextArray& indexPath);
  ArrayElementIndexTitleAttribute(const TextArray& keyPath, const std::string& typeName, const TextArray& indexPath);
  ArrayElementIndexTitleAttribute(const TextArray& keyPath, const std::string& typeName, std::string indexVarName);
  std::string KeyVarName, IndexVarName;
  game::EnumList EnumList;
};

class ArrayElementIndexTitleAttribute2 : public eng::FieldAnnotation {
 public:
  explicit ArrayElementIndexTitleAttribute2(const std::string& typeName) : enumList(typeName) {}
  explicit ArrayElementIndexTitleAttribute2(BuiltInEnumType type) : enumList(type) {}
  // The lower-case member name leaves the type name visible, so no game:: is needed.
  EnumList enumList;
};

class ArrayElementTitleAttribute : public eng::FieldAnnotation {
 public:
  explicit ArrayElementTitleAttribute(std::string elementTitleVar) : varName(std::move(elementTitleVar)) {}
  std::string varName;
};

class ArrayElementTitleByNameAttribute : public eng::FieldAnnotation {
 public:
  explicit ArrayElementTitleByNameAttribute(std::string keyVarName) : KeyVarName(std::move(keyVarName)) {}
  std::string KeyVarName;
};

class ConditionLabelAttribute : public eng::FieldAnnotation {
 public:
  // Conditions and Labels are stored separately and their lengths are not compared here.
  ConditionLabelAttribute(std::string propertyToCheck, CompareValueArray conditions, TextArray labels)
      : PropertyToCheck(std::move(propertyToCheck)), Conditions(std::move(conditions)), Labels(std::move(labels)) {}
  std::string PropertyToCheck;
  CompareValueArray Conditions;
  TextArray Labels;
};

class ConditionalFieldAttribute : public eng::FieldAnnotation {
 public:
  // The flags arrive as reverse, then enable, the opposite of the member order. Both are bool, so
  // swapped arguments still compile: (..., true, false) means Reverse is true and Enable is false.
  ConditionalFieldAttribute(std::string propertyToCheck, CompareValueArray compareValues, bool reverse, bool enable)
      : PropertyToCheck(std::move(propertyToCheck)), CompareValues(std::move(compareValues)), Enable(enable),
        Reverse(reverse) {}
  std::string PropertyToCheck;
  CompareValueArray CompareValues;
  bool Enable;
  bool Reverse;
};

class ExposedScriptableObjectAttribute : public eng::FieldAnnotation {};
class SplitHeaderAttribute : public eng::FieldAnnotation {};

class InLineAttribute : public eng::FieldAnnotation {
 public:
  // The width comes last in each form, after one to three names: ("a", "b", 0.5f) stores two names
  // and a FirstElementWidth of 0.5.
  InLineAttribute(std::string name, float width) : FirstElementWidth(width), RelativePropertyNames{std::move(name)} {}
  InLineAttribute(std::string name1, std::string name2, float width)
      : FirstElementWidth(width), RelativePropertyNames{std::move(name1), std::move(name2)} {}
  InLineAttribute(std::string name1, std::string name2, std::string name3, float width)
      : FirstElementWidth(width), RelativePropertyNames{std::move(name1), std::move(name2), std::move(name3)} {}
  float FirstElementWidth;
  TextArray RelativePropertyNames;
};

class LabelColorAttribute : public eng::FieldAnnotation {
 public:
  // Components are stored as passed, without clamping, and there is no alpha.
  LabelColorAttribute(float r, float g, float b) : R(r), G(g), B(b) {}
  float R, G, B;
};

class LabelHeaderAttribute : public eng::FieldAnnotation {
 public:
  // In text(std::move(text)) the outer name is the member and the inner one the parameter.
  LabelHeaderAttribute(std::string text, float r, float g, float b) : R(r), G(g), B(b), text(std::move(text)) {}
  float R, G, B;
  std::string text;
};

// Method and button names: (methods, buttons), (methods) for both, or one to three names for both.
struct ButtonNames {
  // The two lists are taken as given; their lengths are not compared.
  ButtonNames(TextArray methods, TextArray buttons) : MethodNames(std::move(methods)), ButtonNames_(std::move(buttons)) {}
  // Members are initialised in declaration order, so MethodNames copies the list before
  // ButtonNames_ moves it away. Declaring ButtonNames_ first would leave MethodNames copying from
  // a moved-from vector.
  explicit ButtonNames(TextArray methods) : MethodNames(methods), ButtonNames_(std::move(methods)) {}
  // m1 must not be null, because a std::string is built from it.
  explicit ButtonNames(const char* m1) : ButtonNames(TextArray{m1}) {}
  explicit ButtonNames(std::string m1) : ButtonNames(TextArray{std::move(m1)}) {}
  // Two strings are two methods, not a method and its caption: ("A", "B") puts {"A", "B"} in both
  // lists. A separate caption needs the two-list form.
  ButtonNames(std::string m1, std::string m2) : ButtonNames(TextArray{std::move(m1), std::move(m2)}) {}
  ButtonNames(std::string m1, std::string m2, std::string m3)
      : ButtonNames(TextArray{std::move(m1), std::move(m2), std::move(m3)}) {}
  // The trailing underscore is required, since a class with its own constructors cannot have a
  // data member bearing the class's name.
  TextArray MethodNames, ButtonNames_;
};

class BaseButtonAttribute : public eng::FieldAnnotation {
 public:
  // Accepts exactly the argument lists ButtonNames accepts. The constraint also stops this
  // template from capturing a copy from a non-const annotation, and it rules out an empty call. A
  // bare braced list has no type to deduce, so callers must write TextArray{...}.
  template <class... Args>
    requires std::constructible_from<game::ButtonNames, Args...>
  explicit BaseButtonAttribute(Args&&... args) {
    // The game:: prefix is needed because ButtonNames alone means the member list below.
    game::ButtonNames names(std::forward<Args>(args)...);
    MethodNames = std::move(names.MethodNames);
    ButtonNames = std::move(names.ButtonNames_);
  }
  TextArray MethodNames, ButtonNames;
};

// The button family: the kind in the name is the value the editor asks for before calling the method.
#define GAME_BUTTON_ATTRIBUTE(NAME)                    \
  class NAME : public BaseButtonAttribute {            \
   public:                                             \
    using BaseButtonAttribute::BaseButtonAttribute;    \
  };
// The macro supplies the closing semicolon, so these uses have none. It suits kinds without extra
// data; those with their own members are written out below.
GAME_BUTTON_ATTRIBUTE(MyButtonAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonFloatAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonFloatSliderAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonObjectAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonStringAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonToggleAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonVector2IntAttribute)
GAME_BUTTON_ATTRIBUTE(MyButtonVector3Attribute)
#undef GAME_BUTTON_ATTRIBUTE

class MyButtonIntAttribute : public BaseButtonAttribute {
 public:
  using BaseButtonAttribute::BaseButtonAttribute;
  // The family's constructors with a trailing enumeration that fills enumList.
  MyButtonIntAttribute(TextArray methods, TextArray buttons, BuiltInEnumType type)
      : BaseButtonAttribute(std::move(methods), std::move(buttons)), enumList(type) {}
  // With one list, the method names serve as button names too.
  MyButtonIntAttribute(TextArray methods, BuiltInEnumType type)
      : BaseButtonAttribute(std::move(methods)), enumList(type) {}
  MyButtonIntAttribute(std::string m1, BuiltInEnumType type) : BaseButtonAttribute(std::move(m1)), enumList(type) {}
  // The trailing enumeration is not a name: ("A", "B", type) still means two methods, each
  // captioned with its own name.
  MyButtonIntAttribute(std::string m1, std::string m2, BuiltInEnumType type)
      : BaseButtonAttribute(std::move(m1), std::move(m2)), enumList(type) {}
  MyButtonIntAttribute(std::string m1, std::string m2, std::string m3, BuiltInEnumType type)
      : BaseButtonAttribute(std::move(m1), std::move(m2), std::move(m3)), enumList(type) {}
  // Stays default-constructed when an inherited constructor without an enumeration is used.
  EnumList enumList;
};

class MyButtonIntPageSelectAttribute : public BaseButtonAttribute {
 public:
  // The base constructors are not inherited, so a property name must be given. The last string is
  // always that property: ("A", "list") is one method plus "list", where MyButtonIntAttribute
  // would read two methods.
  MyButtonIntPageSelectAttribute(std::string m1, std::string name)
      : BaseButtonAttribute(std::move(m1)), NameOfListOrCountProperty(std::move(name)) {}
  MyButtonIntPageSelectAttribute(TextArray methods, std::string name)
      : BaseButtonAttribute(std::move(methods)), NameOfListOrCountProperty(std::move(name)) {}
  MyButtonIntPageSelectAttribute(TextArray methods, TextArray buttons, std::string name)
      : BaseButtonAttribute(std::move(methods), std::move(buttons)), NameOfListOrCountProperty(std::move(name)) {}
  MyButtonIntPageSelectAttribute(std::string m1, std::string m2, std::string name)
      : BaseButtonAttribute(std::move(m1), std::move(m2)), NameOfListOrCountProperty(std::move(name)) {}
  std::string NameOfListOrCountProperty;
};

class MyButtonIntParameterPresetAttribute : public BaseButtonAttribute {
 public:
  // Takes a single method; the whole preset list is kept in Parameter in its given order.
  MyButtonIntParameterPresetAttribute(std::string m1, std::string prefix, std::vector<std::int32_t> parameters)
      : BaseButtonAttribute(std::move(m1)), Prefix(std::move(prefix)), Parameter(std::move(parameters)) {}
  std::string Prefix;
  std::vector<std::int32_t> Parameter;
};

class MyButtonRangeAttribute : public BaseButtonAttribute {
 public:
  // From and To are stored without ordering them, so (5, 1) stays 5 and 1. The names go into
  // Names, while the inherited ButtonNames holds just m1.
  MyButtonRangeAttribute(std::int32_t from, std::int32_t to, std::string m1, TextArray names, std::string prefix)
      : BaseButtonAttribute(std::move(m1)), From(from), To(to), Prefix(std::move(prefix)), Names(std::move(names)) {}
  std::int32_t From, To;
  std::string Prefix;
  TextArray Names;
};

// A plain record (not an annotation) with the button family's two arrays and constructors.
struct ButtonInspectorList {
  // Same constraint as in BaseButtonAttribute, so a new argument form added to ButtonNames becomes
  // available in both places.
  template <class... Args>
    requires std::constructible_from<game::ButtonNames, Args...>
  explicit ButtonInspectorList(Args&&... args) {
    game::ButtonNames names(std::forward<Args>(args)...);
    MethodNames = std::move(names.MethodNames);
    ButtonNames = std::move(names.ButtonNames_);
  }
  TextArray MethodNames, ButtonNames;
};

}  // namespace game

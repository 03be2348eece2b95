/*
 * Fills annotation objects from their constructor arguments, turning type names or built-in enum
 * types into EnumList values on the spot. The single-type forms of IndexAsEnumAttribute without a
 * disable flag delegate to those that have one, and property paths pass through Joined before
 * being stored. Property names and compare values are kept as given, with no lookup or comparison
 * at this stage. LabelColor belongs to a base class, so derived constructors must set it in the
 * body, not in the initialiser list.
 */
#include "game/devtools/InspectorAttributes.h"

namespace game {
namespace {

std::string Joined(const TextArray& path) {
  std::string out;
  // Index 0 gets no separator, so {"a", "b"} becomes "a.b" and an empty path becomes "". Empty
  // elements are not skipped: {"a", ""} gives "a.".
  for (std::size_t i = 0; i < path.size(); ++i) out += (i ? "." : "") + path[i];
  return out;
}

}  // namespace

IndexAsEnumAttribute::IndexAsEnumAttribute(const std::string& typeName, std::int32_t color)
    : IndexAsEnumAttribute(typeName, false, color) {}
IndexAsEnumAttribute::IndexAsEnumAttribute(BuiltInEnumType type, std::int32_t color)
    : IndexAsEnumAttribute(type, false, color) {}
IndexAsEnumAttribute::IndexAsEnumAttribute(const std::string& typeName, bool disable, std::int32_t color)
    : enumList{EnumList(typeName)}, disable(disable) {
  LabelColor = color;
}
IndexAsEnumAttribute::IndexAsEnumAttribute(BuiltInEnumType type, bool disable, std::int32_t color)
    : enumList{EnumList(type)}, disable(disable) {
  LabelColor = color;
}
IndexAsEnumAttribute::IndexAsEnumAttribute(const std::vector<BuiltInEnumType>& types, std::int32_t color) {
  LabelColor = color;
  // NONE becomes a default EnumList instead of being skipped, which keeps positions aligned with
  // the input: {X, NONE, Y} gives three entries with Y still at index 2. The single-type
  // constructors make no such check and pass NONE on.
  for (BuiltInEnumType t : types) enumList.push_back(t == BuiltInEnumType::NONE ? EnumList() : EnumList(t));
}
IndexAsEnumAttribute::IndexAsEnumAttribute(const TextArray& typeNames, std::int32_t color) {
  LabelColor = color;
  for (const std::string& name : typeNames) enumList.push_back(name.empty() ? EnumList() : EnumList(name));
}

IndexAsEnumConditionAttribute::IndexAsEnumConditionAttribute(std::string propertyToCheck,
                                                             CompareValueArray compareValues,
                                                             const TextArray& typeNames, std::int32_t /*color*/)
    : PropertyToCheck(std::move(propertyToCheck)), CompareValues(std::move(compareValues)) {
  // An empty name goes to EnumList's constructor like the others, unlike in the list form of
  // IndexAsEnumAttribute. LabelColor keeps its -1.
  for (const std::string& name : typeNames) EnumLists.emplace_back(name);
}

// In the initialiser, EnumList means the member, which hides the type of the same name inside this
// class.
IndexAsEnumFlagAttribute::IndexAsEnumFlagAttribute(const std::string& typeName, std::int32_t color)
    : EnumList(typeName) {
  LabelColor = color;
}
IndexAsEnumFlagAttribute::IndexAsEnumFlagAttribute(BuiltInEnumType type, std::int32_t color) : EnumList(type) {
  LabelColor = color;
}

IndexAsEnumListConditionAttribute::IndexAsEnumListConditionAttribute(CompareValueArray compareValues,
                                                                     const TextArray& typeNames,
                                                                     std::string propertyToCheck,
                                                                     std::int32_t /*color*/)
    : PropertyToCheck(std::move(propertyToCheck)), CompareValues(std::move(compareValues)) {
  // EnumList is a vector member here and gains one entry per name, in the order given.
  for (const std::string& name : typeNames) EnumList.emplace_back(name);
}

IntRxAsEnumAttribute::IntRxAsEnumAttribute(const std::string& typeName, std::int32_t color) : EnumList(typeName) {
  LabelColor = color;
}
IntRxAsEnumAttribute::IntRxAsEnumAttribute(BuiltInEnumType type, std::int32_t color) : EnumList(type) {
  LabelColor = color;
}

ArrayElementIndexTitleAttribute::ArrayElementIndexTitleAttribute(std::string keyVarName, BuiltInEnumType type,
                                                                 std::string indexVarName)
    : KeyVarName(std::move(keyVarName)), IndexVarName(std::move(indexVarName)), EnumList(type) {}
ArrayElementIndexTitleAttribute::ArrayElementIndexTitleAttribute(std::string keyVarName, const std::string& typeName,
                                                                 std::string indexVarName)
    : KeyVarName(std::move(keyVarName)), IndexVarName(std::move(indexVarName)), EnumList(typeName) {}
ArrayElementIndexTitleAttribute::ArrayElementIndexTitleAttribute(const TextArray& keyPath, BuiltInEnumType type,
                                                                 const TextArray& indexPath)
    : KeyVarName(Joined(keyPath)), IndexVarName(Joined(indexPath)), EnumList(type) {}
ArrayElementIndexTitleAttribute::ArrayElementIndexTitleAttribute(const TextArray& keyPath, const std::string& typeName,
                                                                 const TextArray& indexPath)
    : KeyVarName(Joined(keyPath)), IndexVarName(Joined(indexPath)), EnumList(typeName) {}
// The key is a path but the index is a finished name, so Joined runs on the key alone.
ArrayElementIndexTitleAttribute::ArrayElementIndexTitleAttribute(const TextArray& keyPath, const std::string& typeName,
                                                                 std::string indexVarName)
    : KeyVarName(Joined(keyPath)), IndexVarName(std::move(indexVarName)), EnumList(typeName) {}

}  // namespace game

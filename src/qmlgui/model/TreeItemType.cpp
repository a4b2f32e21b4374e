/*
 * Looks up the two names of a tree row kind and turns SDF object types into row kinds. The names
 * come from one table, expanded from the shared list and indexed by the enumerator's value; a
 * lookup without an answer ends in std::logic_error, which TreeModel::getTypeName catches for QML.
 */
#include "qmlgui/model/TreeItemType.h"

#include "sdformat/ObjectType.h"

#include <QCoreApplication>

#include <array>
#include <stdexcept>

namespace vtl::gui {

namespace {

struct ItemTypeNames
{
    const char* key;
    const char* display;
};

#define VTL_TREE_ITEM_NAMES(name, key, display) ItemTypeNames{key, display},
// Entries stand in enumerator order, so the value is the index: Body is 7 and kNames[7] holds
// "body" and "Body".
constexpr std::array kNames{VTL_TREE_ITEM_TYPES(VTL_TREE_ITEM_NAMES)};
#undef VTL_TREE_ITEM_NAMES

const ItemTypeNames* itemTypeNames(TreeItemType t)
{
    // A negative value turns into a huge size_t, so the one comparison below rejects both ends of
    // the range.
    const auto value = static_cast<std::size_t>(t);
    return value < kNames.size() ? &kNames[value] : nullptr;
}

} // namespace

QString typeKeyName(TreeItemType t)
{
    const ItemTypeNames* entry = itemTypeNames(t);
    if (!entry || !entry->key)
        throw std::logic_error("ItemType string not found");
    return QString::fromLatin1(entry->key);
}

QString typeDisplayName(TreeItemType t)
{
    const ItemTypeNames* entry = itemTypeNames(t);
    if (!entry || !entry->display)
        throw std::logic_error("ItemType display name not found");
    // The table holds the untranslated text; it is translated on each call, so a language change
    // needs no new table.
    return QCoreApplication::translate("TreeItemType", entry->display);
}

TreeItemType instructionTypeToItemType(sdf::ObjectType t)
{
    switch (t) {
    case sdf::ObjectType::MoveL:
        return TreeItemType::MoveL;
    case sdf::ObjectType::MoveC:
        return TreeItemType::MoveC;
    case sdf::ObjectType::MoveJ:
        return TreeItemType::MoveJ;
    case sdf::ObjectType::MoveAbsJ:
        return TreeItemType::MoveAbsJ;
    case sdf::ObjectType::ActionInst:
        return TreeItemType::ActionInst;
    default:
        throw std::logic_error("Instruction ObjectType not found");
    }
}

TreeItemType operationTypeToItemType(sdf::ObjectType t)
{
    switch (t) {
    case sdf::ObjectType::GenericOperation:
        return TreeItemType::GenericOperation;
    case sdf::ObjectType::ProcessSubOperation:
    case sdf::ObjectType::FeatureOperation:
        return TreeItemType::ProcessSubOperation;
    case sdf::ObjectType::ProcessOperation:
        return TreeItemType::ProcessOperation;
    default:
        throw std::logic_error("Operation ObjectType not found");
    }
}

} // namespace vtl::gui

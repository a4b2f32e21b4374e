/*
 * Holds the checks and the bookkeeping that keep declarations in a generated program valid. The
 * two Check functions reject names and texts by throwing, CheckedItems() turns ticked tree rows
 * into data items, and forEachTarget() walks moves and hands out each target once. The names
 * already handed out stay in the object, so later calls on the same object skip or refuse them
 * too.
 */
#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/UlvarText.h"

#include <stdexcept>

namespace plugin::exporter {

namespace {

bool isControl(char c)
{
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass as less than
    // 0x20; the cast keeps such bytes from counting as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

void CheckLanguageName(std::string_view name, std::string_view what, std::string_view language,
                       std::size_t maxLength)
{
    // The empty test has to come first, since front() on an empty view is undefined. "Tool_1"
    // passes, "1Tool" and "_Tool" fail here on their first character.
    bool valid = !name.empty() && name.size() <= maxLength && isAsciiLetter(name.front());
    for (std::size_t i = 1; valid && i < name.size(); ++i)
        valid = isAsciiLetter(name[i]) || (name[i] >= '0' && name[i] <= '9') || name[i] == '_';
    if (!valid)
        throw std::runtime_error("the " + std::string(what) + " name " + vtl::task::ulvartext::Shown(name) + " is not a " + std::string(language)
                                 + " name (a letter, then letters, digits or _, at most "
                                 + std::to_string(maxLength) + " characters)");
}

void CheckLineText(std::string_view text, std::string_view what)
{
    for (const char c : text)
        if (isControl(c))
            throw std::runtime_error("the " + std::string(what) + " " + vtl::task::ulvartext::Shown(text)
                                     + " holds a line break or a control character");
}

std::vector<vtl::task::DataItem*> DataDeclarations::CheckedItems(const vtl::gui::TreeItem* group)
{
    std::vector<vtl::task::DataItem*> items;
    if (!group)
        return items;
    for (int row = 0; row < group->childCount(); ++row) {
        const vtl::gui::TreeItem* child = group->child(row);
        // A partly checked row counts as checked.
        if (child->getCheckState() == Qt::Unchecked)
            continue;
        const unsigned id = child->getId();
        // A row whose id no longer names a data item gives null and is skipped without an error.
        auto* item = sdf::SdfManager::ExistsAs<vtl::task::DataItem>(id)
                         ? sdf::SdfManager::Get<vtl::task::DataItem>(id)
                         : nullptr;
        if (item && !item->isBuiltin())
            items.push_back(item);
    }
    return items;
}

void DataDeclarations::forEachTarget(
    const std::vector<vtl::task::MoveInst*>& moves,
    const std::function<void(vtl::task::MoveInst&, vtl::task::DataItem&, bool circle)>& declare)
{
    auto once = [&](vtl::task::MoveInst& move, vtl::task::DataItem* item, bool circle) {
        // The key is the name and the value the id. If p10 has id 5, a second move using id 5 adds
        // nothing and is skipped, while another item named p10 with id 9 throws.
        const auto [at, added] = declared.try_emplace(item->getName(), item->getId());
        if (!added && at->second != item->getId())
            throw std::runtime_error("two targets are named " + item->getName() + ": rename one before exporting");
        if (added)
            declare(move, *item, circle);
    };
    for (vtl::task::MoveInst* move : moves) {
        if (move->getType() == sdf::ObjectType::MoveC)
            once(*move, move->getCircleItem(), true);
        once(*move, move->getTargetItem(), false);
    }
}

} // namespace plugin::exporter

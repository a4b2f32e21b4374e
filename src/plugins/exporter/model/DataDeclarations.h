#pragma once

#include "plugins/exporter/model/ExporterModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vtl::task {
class DataItem;
class MoveInst;
} // namespace vtl::task

namespace plugin::exporter {

// std::runtime_error naming `name` unless it is a name of `language`: an
// ASCII letter, then letters, digits and '_', at most `maxLength` in all.
void CheckLanguageName(std::string_view name, std::string_view what, std::string_view language,
                       std::size_t maxLength);
// std::runtime_error when `text` holds a line break or another control
// character: it would end the line it stands in.
void CheckLineText(std::string_view text, std::string_view what);

// What the module-writing languages share: the checked data rows that are not
// built in, and the named targets, each declared once.
class DataDeclarations {
public:
    // The data items of the checked rows of a group, built-in ones left out.
    static std::vector<vtl::task::DataItem*> CheckedItems(const vtl::gui::TreeItem* group);

    // Calls `declare(item, kind)` for each target of the marked moves, each
    // data item once: a circle point before its end point. kind is
    // "robtarget" or "jointtarget". Two different targets of one name cannot
    // both be declared: std::runtime_error.
    void forEachTarget(const std::vector<vtl::task::MoveInst*>& moves,
                       const std::function<void(vtl::task::MoveInst&, vtl::task::DataItem&, bool circle)>& declare);

private:
    std::unordered_map<std::string, unsigned> declared;
};

} // namespace plugin::exporter

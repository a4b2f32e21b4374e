#pragma once

#include <memory>
#include <unordered_map>

namespace vtl::gui {

class TreeItem;

// Owns a tree (through its invisible root) and finds its nodes by object id.
// Every indexed pointer is a live node of the tree: whoever removes a node
// unregisters its subtree first.
class TreeStorage
{
public:
    TreeStorage();
    TreeStorage(TreeStorage&&) noexcept;
    TreeStorage& operator=(TreeStorage&&) noexcept;
    TreeStorage(const TreeStorage&) = delete;
    TreeStorage& operator=(const TreeStorage&) = delete;
    ~TreeStorage();

    TreeItem* root() const { return rootItem.get(); }
    TreeItem* findById(unsigned id) const;
    bool contains(unsigned id) const { return items.count(id) != 0; }
    // For ids known to be registered: std::logic_error
    // "Item not found in TreeStorage" otherwise.
    TreeItem* getItem(unsigned id) const;
    // Id 0 is ignored; a taken id throws std::logic_error
    // "item with this id already exists" and changes nothing.
    void registerItem(unsigned id, TreeItem* item);
    void unregisterItem(unsigned id) { items.erase(id); }
    // Forgets every id and replaces the root, destroying the tree.
    void clear();
    const std::unordered_map<unsigned, TreeItem*>& getAllItems() const { return items; }

private:
    std::unique_ptr<TreeItem> rootItem;
    std::unordered_map<unsigned, TreeItem*> items;
};

} // namespace vtl::gui

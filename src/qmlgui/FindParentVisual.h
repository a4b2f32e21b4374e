#pragma once

#include "visual/Visual.h"

#include <initializer_list>
#include <optional>

namespace vtl::gui {

namespace detail {

// Walks up from the node's parent to the first ancestor of a wanted kind. An
// anchored or attached ancestor of another kind ends the walk: what hangs
// below it belongs to it, not to anything further up.
template <typename Node>
std::optional<Node*> FindParentOfKind(const Node* node, std::initializer_list<VisualType> kinds)
{
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (p->isType(kinds))
            return p;
        if (p->isAnchored() || p->isAttached())
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace detail

inline std::optional<visual::Visual*> FindParentVisual(const visual::Visual* visual, VisualType kind)
{
    return detail::FindParentOfKind(visual, {kind});
}

inline std::optional<visual::Visual*> FindParentVisual(const visual::Visual* visual, VisualType kind1,
                                                       VisualType kind2, VisualType kind3)
{
    return detail::FindParentOfKind(visual, {kind1, kind2, kind3});
}

} // namespace vtl::gui

/*
 * Runs vtl::gui::detail::FindParentOfKind over small hand-built chains of nodes. Each test links
 * its nodes from the root down and asks, through one small wrapper, for the nearest ancestor of
 * the wanted kinds; nullopt is the answer when there is none. The second test keeps one chain and
 * flips the flags of a middle node to show where the walk stops early.
 */
#include "qmlgui/FindParentVisual.h"

#include <gtest/gtest.h>

namespace {

using vtl::VisualType;

// Stands in for a visual: the walk only needs the parent link and the flags.
struct Node {
    VisualType type = VisualType::None;
    Node* parent = nullptr;
    bool anchored = false;
    bool attached = false;

    Node* getParent() const { return parent; }
    bool isType(std::initializer_list<VisualType> kinds) const
    {
        for (VisualType k : kinds)
            if (k == type)
                return true;
        return false;
    }
    bool isAnchored() const { return anchored; }
    bool isAttached() const { return attached; }
};

std::optional<Node*> find(const Node& n, std::initializer_list<VisualType> kinds)
{
    return vtl::gui::detail::FindParentOfKind(&n, kinds);
}

TEST(FindParentVisual, WalksUpToTheFirstWantedAncestor)
{
    // Built root first, since each node stores the address of its parent; the links own nothing.
    Node world{VisualType::World};
    Node robot{VisualType::Manipulator, &world};
    Node link{VisualType::Link, &robot};
    Node solid{VisualType::Solid, &link};

    EXPECT_EQ(find(solid, {VisualType::Manipulator}), &robot);
    EXPECT_EQ(find(solid, {VisualType::Tool, VisualType::Link, VisualType::Manipulator}), &link) << "nearest wins";
    EXPECT_EQ(find(link, {VisualType::Link}), std::nullopt) << "the visual itself is not its own parent";
    EXPECT_EQ(find(solid, {VisualType::Part}), std::nullopt) << "the root ends the walk";
    EXPECT_EQ(vtl::gui::detail::FindParentOfKind<Node>(nullptr, {VisualType::World}), std::nullopt);
}

TEST(FindParentVisual, AnAnchoredOrAttachedAncestorEndsTheWalk)
{
    Node world{VisualType::World};
    Node robot{VisualType::Manipulator, &world};
    Node tool{VisualType::Tool, &robot};
    Node body{VisualType::Solid, &tool};

    // The kind of a node is matched before its flags end the walk: from body, a search for Tool
    // still returns tool, while one for Manipulator stops there and never reaches robot.
    tool.attached = true;
    EXPECT_EQ(find(body, {VisualType::Manipulator}), std::nullopt);
    EXPECT_EQ(find(body, {VisualType::Tool}), &tool) << "a wanted ancestor is found even when attached";
    tool.attached = false;
    tool.anchored = true;
    EXPECT_EQ(find(body, {VisualType::Manipulator}), std::nullopt);
    tool.anchored = false;
    EXPECT_EQ(find(body, {VisualType::Manipulator}), &robot);
}

} // namespace

/*
 * Feeds windows one at a time to a single edge and checks how the list of stored windows is
 * trimmed, split or replaced so that the nearer window holds each stretch. List and queue must
 * agree after each insertion, since the queue holds pointers to the list's own nodes. Window
 * numbers are checked too: they are handed out in a fixed order, and a piece that is dropped still
 * uses one up. Most expected cuts follow from comparing sigma plus distance for two sources placed
 * above the edge.
 */
#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace geodesicfixtures;

namespace {

class GeodesicInsertTest : public GeodesicEdgeTest
{
protected:
    Geodesic::WindowList& List() { return mesh.property(g.ep_windows_, edge); }

    // The stored windows as (id, b0, b1); every one of them must sit in the
    // queue under its current key, and the queue must hold nothing else.
    struct Stored
    {
        int id;
        double b0, b1;
    };
    // The expected windows are listed in order along the edge, not in order of their numbers. A
    // failed ASSERT leaves only this helper, so the calling test goes on.
    void ExpectStored(const std::vector<Stored>& expected)
    {
        auto& list = List();
        ASSERT_EQ(expected.size(), list.size());
        auto it = list.begin();
        for (const auto& e : expected) {
            SCOPED_TRACE(e.id);
            EXPECT_EQ(e.id, it->id);
            EXPECT_NEAR(e.b0, it->b0, 1e-12);
            EXPECT_NEAR(e.b1, it->b1, 1e-12);
            EXPECT_EQ(it->sigma + std::min(it->d0, it->d1), it->minDistance);
            // The lookup follows the queue's ordering, so a window whose key changed while it was
            // queued may not be found. Comparing the pointers shows that the entry is this very
            // list node.
            const auto found = g.queue_->find(&*it);
            EXPECT_TRUE(found != g.queue_->end() && *found == &*it);
            ++it;
        }
        // Each node was found above and no two share an address, so equal sizes rule out stale
        // entries.
        EXPECT_EQ(expected.size(), g.queue_->size());
    }

    // The stored windows still give the distances of their pseudo-sources.
    void ExpectConsistent()
    {
        for (const auto& w : List()) {
            SCOPED_TRACE(w.id);
            // Cutting a window moves its ends, so d0 and d1 must have been recomputed for the new
            // ends.
            EXPECT_NEAR(w.d0, g.WindowDistance(w, w.b0), 1e-9);
            EXPECT_NEAR(w.d1, g.WindowDistance(w, w.b1), 1e-9);
        }
    }
};

} // namespace

TEST_F(GeodesicInsertTest, EmptyListStoresAndQueues)
{
    Window w = FromSource(0, 2, 1, 1);
    g.AddWindow(w);
    ExpectStored({{0, 0, 2}});
    EXPECT_EQ(w.minDistance, (*g.queue_->begin())->minDistance);
}

TEST_F(GeodesicInsertTest, GateDropsUnfitWindows)
{
    struct Case
    {
        const char* name;
        // The lambdas capture nothing, which lets them convert to a plain function pointer;
        // whatever they change is passed in by reference.
        void (*setUp)(Geodesic&, OpenMesh::EdgeHandle, Mesh&);
        double b1;
        bool stored;
    } cases[] = {
        {"shorter than 1e-8", [](Geodesic&, OpenMesh::EdgeHandle, Mesh&) {}, 1 + 5e-9, false},
        {"blocked edge", [](Geodesic& g, OpenMesh::EdgeHandle e, Mesh& m) { m.property(g.ep_blocked_, e) = true; }, 2,
         false},
        {"blocked edge in repair mode",
         [](Geodesic& g, OpenMesh::EdgeHandle e, Mesh& m) {
             m.property(g.ep_blocked_, e) = true;
             g.repairMode_ = true;
             // A blocked edge accepts windows again once it is listed for repair. The next case
             // shows that repair mode alone shuts out the edges that are not listed.
             g.repairEdges_.insert(e);
         },
         2, true},
        {"repair mode, edge not under repair", [](Geodesic& g, OpenMesh::EdgeHandle, Mesh&) { g.repairMode_ = true; },
         2, false},
        // The window is 1 away at its nearest; the longest face edge is 3.
        {"beyond limit, margin and face edge",
         [](Geodesic& g, OpenMesh::EdgeHandle, Mesh&) {
             // -2.01 + 3 = 0.99 lies below the window's nearest distance of 1, so the window is
             // dropped.
             g.limitActive_ = true;
             g.limitWithMargin_ = -2.01;
         },
         2, false},
        {"within limit, margin and face edge",
         [](Geodesic& g, OpenMesh::EdgeHandle, Mesh&) {
             // -1.99 + 3 = 1.01 lies just above the distance of 1, so the window is kept.
             g.limitActive_ = true;
             g.limitWithMargin_ = -1.99;
         },
         2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double zero = 0;
        // Each case gets its own mesh and propagator, because the flags set by one would carry
        // over to the next.
        Mesh m = Diamond();
        Geodesic geo(&m, 1.0, false, zero, zero);
        const auto e = EdgeBetween(m, 0, 1);
        c.setUp(geo, e, m);
        // The window starts at x = 1, straight below a source at (1, 1), so its nearest distance
        // is 1. In the first case it is only 5e-9 long.
        Window w(geo.windowCounter_++, 0, 1, c.b1, 1, std::hypot(c.b1 - 1, 1.0), 0, m.halfedge_handle(e, 1));
        geo.AddWindow(w);
        EXPECT_EQ(c.stored ? 1u : 0u, m.property(geo.ep_windows_, e).size());
        EXPECT_EQ(c.stored ? 1u : 0u, geo.queue_->size());
    }
}

TEST_F(GeodesicInsertTest, IdenticalWindowReplacesTheStoredOne)
{
    Window first = FromSource(0, 2, 1, 1);
    g.AddWindow(first);
    Window again = FromSource(0, 2, 1, 1);
    g.AddWindow(again);
    // The later window wins the tie: number 1 stays, and number 0 is gone from both the list and
    // the queue.
    ExpectStored({{1, 0, 2}});
}

TEST_F(GeodesicInsertTest, NearerNestedWindowSplitsTheStoredOneInThree)
{
    Window outer = FromSource(0, 3, 1.5, 2, 1);
    outer.mergeError = 0.25;
    outer.fromSource = true;
    g.AddWindow(outer);
    Window inner = FromSource(1, 2, 1.5, 0.5);
    g.AddWindow(inner);
    // At x = 1 the outer window gives 1 + hypot(0.5, 2), about 3.06, and the inner one about 0.71,
    // so the inner keeps all of [1, 2]. The left part retains number 0 and the right part becomes
    // number 2.
    ExpectStored({{0, 0, 1}, {1, 1, 2}, {2, 2, 3}});
    ExpectConsistent();
    const Window& right = List().back();
    // The split-off piece gets a distance for its new start at x = 2, while sigma, merge error,
    // source flag and halfedge are carried over unchanged.
    EXPECT_NEAR(std::hypot(0.5, 2.0), right.d0, 1e-12);
    EXPECT_EQ(1, right.sigma);
    EXPECT_EQ(0.25, right.mergeError);
    EXPECT_TRUE(right.fromSource);
    EXPECT_EQ(h1, right.halfedge);
}

TEST_F(GeodesicInsertTest, OverlapIsCutWhereDistancesMeet)
{
    Window left = FromSource(0, 2, 0.5, 1);
    g.AddWindow(left);
    Window right = FromSource(1, 3, 2.5, 1);
    g.AddWindow(right);
    // Both sources are hypot(1, 1) away from x = 1.5, the middle of the overlap [1, 2], so each
    // window is cut there.
    ExpectStored({{0, 0, 1.5}, {1, 1.5, 3}});
    ExpectConsistent();
    EXPECT_NEAR(std::sqrt(2.0), List().front().d1, 1e-12);
    EXPECT_NEAR(std::sqrt(2.0), List().back().d0, 1e-12);
}

TEST_F(GeodesicInsertTest, CrossingTheOtherWayMakesTwoPieces)
{
    // The right window is nearer at the overlap's start, the left one at
    // its end: each keeps its own half of the overlap as a new piece.
    Window left = Make(1, 0, 2, 2, 1);
    g.AddWindow(left);
    Window right = Make(1, 1, 3, 1, 2);
    g.AddWindow(right);
    // Over the overlap the left window falls from 1.5 to 1 and the right one rises from 1 to 1.5,
    // so they meet at x = 1.5. Number 3 is the right window's piece and number 2 the left
    // window's.
    ExpectStored({{0, 0, 1}, {3, 1, 1.5}, {2, 1.5, 2}, {1, 2, 3}});
    ExpectConsistent();
}

TEST_F(GeodesicInsertTest, WithoutACrossingTheLongerWindowKeepsTheOverlap)
{
    // Linear windows have no equal-distance point with a point source.
    struct Case
    {
        const char* name;
        Window right;
        double leftEnd, rightStart;
    } cases[] = {
        {"right longer", Make(3, 1, 4, 2.0, 0.5), 1, 1},
        {"left longer", Make(3, 1, 2.5, 2.0, 1.25), 2, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window left = FromSource(0, 2, 0.5, 1);
        bool leftChanged = false;
        bool rightChanged = false;
        std::vector<Window> pieces;
        g.ResolveOverlappingWindows(left, c.right, leftChanged, rightChanged, pieces);
        EXPECT_EQ(c.leftEnd, left.b1);
        EXPECT_EQ(c.rightStart, c.right.b0);
        // The end distance must match that of the uncut window at the new end, so it is compared
        // with a fresh copy.
        EXPECT_NEAR(g.WindowDistance(FromSource(0, 2, 0.5, 1), left.b1), left.d1, 1e-12);
        // Exactly one of the two may be reported as changed, since the other keeps its full
        // extent.
        EXPECT_TRUE(leftChanged != rightChanged);
        EXPECT_TRUE(pieces.empty());
    }
}

TEST_F(GeodesicInsertTest, SplitsConsumeSerialNumbersEvenForDroppedPieces)
{
    // The nearer window reaches the stored one's end: the right piece is
    // empty and dropped, but its number is gone.
    Window outer = FromSource(0, 3, 1.5, 2, 1);
    g.AddWindow(outer);
    Window inner = FromSource(1, 3, 2, 0.5);
    g.AddWindow(inner);
    ExpectStored({{0, 0, 1}, {1, 1, 3}});
    // The two windows took numbers 0 and 1, and the empty piece [3, 3] took number 2.
    EXPECT_EQ(3, g.windowCounter_);

    // A crossing inside a stored window takes a number first, then uses it
    // for the stored window's far piece; either side may be the nearer one.
    struct Case
    {
        const char* name;
        // In the first case the narrow window wins at x = 0.5 with 1 against 2.69, and loses at
        // 2.5 with 2.56 against 1.12. The second case is its mirror image.
        double wideSource, narrowSource;
    } cases[] = {{"new window nearer on the left", 3, 0.5}, {"new window nearer on the right", 0, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbering and stored windows start afresh here, so each case again ends with a counter
        // of 3.
        g.ResetPropagation();
        Window wide = FromSource(0, 3, c.wideSource, 1);
        g.AddWindow(wide);
        Window narrow = FromSource(0.5, 2.5, c.narrowSource, 0.5, 0.5);
        g.AddWindow(narrow);
        EXPECT_EQ(3, g.windowCounter_);
        ASSERT_EQ(3u, List().size());
        // The narrow window lies between two pieces of the wide one, whichever side it is nearer
        // on.
        EXPECT_EQ(1, std::next(List().begin())->id);
        EXPECT_EQ(3u, g.queue_->size());
        ExpectConsistent();
        // Neighbours must share their boundary, so the cuts leave neither a gap nor an overlap.
        // The size check above guarantees that the list is not empty here.
        for (auto w = List().begin(); std::next(w) != List().end(); ++w)
            EXPECT_NEAR(w->b1, std::next(w)->b0, 1e-12);
    }
}

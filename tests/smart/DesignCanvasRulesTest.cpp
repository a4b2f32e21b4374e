// Where new cards go, how far they drag, when a drop moves them, and how a
// wire between two card rows is routed.
#include "plugins/smart/model/DesignCanvasRules.h"

#include <gtest/gtest.h>

namespace smartaddontest {
namespace {

using plugin::smart::DesignCanvasRules;

// Checks the canvas geometry with literal coordinates, so no station or scene is needed. The
// static functions take plain numbers and points; the instance methods wirePoints, touchesWire and
// newCardPosition are checked beside them with the same kind of input. The point list that route
// returns is what touchesRoute searches, so the click test relies on the route shape fixed by the
// wire test.
TEST(DesignCanvasRules, ANewCardGoesRightOfTheRightmostCardOrToTheFirstPlace)
{
    // The new x is the rightmost given x plus 20, 700 + 20 = 720, whatever the order of the list.
    EXPECT_EQ(DesignCanvasRules::placeNewCard({400, 700}), QPoint(720, 100));
    EXPECT_EQ(DesignCanvasRules::placeNewCard({700, 400}), QPoint(720, 100));
    EXPECT_EQ(DesignCanvasRules::placeNewCard({}), QPoint(100, 100));
    // 30 + 20 = 50 lies left of the first place, so 100 wins.
    EXPECT_EQ(DesignCanvasRules::placeNewCard({30}), QPoint(100, 100)) << "never left of the first place";
    DesignCanvasRules rules;
    EXPECT_EQ(rules.newCardPosition({400, 700}), QPoint(720, 100));
}

TEST(DesignCanvasRules, DragsStopAtTheEdgeMarginAndOnlyRealMovesCount)
{
    // Each axis is held at 50 on its own; the other coordinate passes through unchanged.
    EXPECT_EQ(DesignCanvasRules::limitDrag(30, 200), QPoint(50, 200));
    EXPECT_EQ(DesignCanvasRules::limitDrag(300, -10), QPoint(300, 50));
    EXPECT_EQ(DesignCanvasRules::limitDrag(51, 60), QPoint(51, 60));
    EXPECT_FALSE(DesignCanvasRules::isMove(100, 100, 101, 99)) << "a 1-pixel drag invokes nothing";
    EXPECT_TRUE(DesignCanvasRules::isMove(100, 100, 102, 100));
    EXPECT_TRUE(DesignCanvasRules::isMove(100, 100, 100, 98));
    DesignCanvasRules rules;
    EXPECT_EQ(rules.canvasExtent(900), 2400);
    EXPECT_EQ(rules.cardWidth(120), 250);
    EXPECT_EQ(rules.cardWidth(310), 310);
}

TEST(DesignCanvasRules, AWireToTheRightHasThreeSegmentsOtherwiseFivePassingBelowTheLowerCard)
{
    // The vertical run sits halfway between the ends: (350 + 500) / 2 = 425.
    const auto three = DesignCanvasRules::route({350, 130}, {500, 210}, 400);
    EXPECT_EQ(three, (QList<QPointF>{{350, 130}, {425, 130}, {425, 210}, {500, 210}}));

    // Target card left of the source: out, down below the lower card, across,
    // up and in.
    const auto five = DesignCanvasRules::route({600, 130}, {120, 300}, 480);
    // The wire leaves by 20 to 620, drops to 480 + 20 = 500, and comes back up at 120 - 20 = 100.
    EXPECT_EQ(five, (QList<QPointF>{{600, 130}, {620, 130}, {620, 500}, {100, 500}, {100, 300}, {120, 300}}));

    // Exactly 20 pixels to the right is not enough room for the short form.
    EXPECT_EQ(DesignCanvasRules::route({100, 0}, {120, 0}, 50).size(), 6);
    EXPECT_EQ(DesignCanvasRules::route({100, 0}, {121, 0}, 50).size(), 4);
    DesignCanvasRules rules;
    EXPECT_EQ(rules.wirePoints(600, 130, 120, 300, 480).size(), 6);
}

TEST(DesignCanvasRules, AClickBelongsToAWireOnlyCloseToOneOfItsSegments)
{
    const auto five = DesignCanvasRules::route({600, 130}, {120, 300}, 480);
    struct Case {
        QPointF at;
        bool touches;
        const char* what;
    };
    // The tolerance lies between the 4 pixels by which (124, 300) overshoots the wire's end and
    // the 5 pixels that miss.
    const Case cases[] = {
        {{610, 133}, true, "on the first segment, 3 pixels off"},
        {{360, 500}, true, "on the run below the cards"},
        {{360, 495}, false, "5 pixels above that run"},
        {{620, 300}, true, "on the way down"},
        {{400, 300}, false, "inside the loop, far from every segment"},
        {{124, 300}, true, "on the last stretch into the target"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesignCanvasRules::touchesRoute(five, c.at), c.touches) << c.what;
    DesignCanvasRules rules;
    EXPECT_TRUE(rules.touchesWire(rules.wirePoints(600, 130, 120, 300, 480), 360, 502));
}

} // namespace
} // namespace smartaddontest

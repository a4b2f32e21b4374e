/*
 * Drives the mouse handler through scripted presses, moves and releases, then checks the cursor
 * shape left on a substitute mouse area and the signals counted by spies. The handler comes from
 * Get() and is not built per test, so the fixture brings it back to a released state before each
 * one. Later tests emit the handler's own click signals directly and look at the side effects:
 * cleared point picks, a cleared tree selection and forwarding to the signal broker.
 */
#include "qmlgui/MouseHandler.h"

#include "broker/SignalBrokerPrivate.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <TopoDS_Edge.hxx>

#include <gtest/gtest.h>

namespace {

using vtl::gui::MouseHandler;

constexpr int Left = Qt::LeftButton;
constexpr int Right = Qt::RightButton;
constexpr int Middle = Qt::MiddleButton;
constexpr int Ctrl = Qt::ControlModifier;
constexpr int ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
constexpr int ShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// A stand-in for the view's mouse area: the handler only reads and writes
// its cursor shape.
class MouseHandlerTest : public ::testing::Test
{
protected:
    // The area goes into the global before the first handler call, so that call already finds a
    // cursor to work on. Right is the button released because, as the binding table below checks,
    // its release changes no cursor and sends no handReleased.
    void SetUp() override
    {
        area.setProperty("cursorShape", 0);
        vtl::gui::gMouseArea = &area;
        // Start from a released state with the pointer at the origin.
        handler->onMouseRelease(0, 0, Right);
        handler->onMouseMove(0, 0, 0, 0);
    }
    // The area is a member and dies with the fixture, so the global must not keep pointing at it.
    void TearDown() override { vtl::gui::gMouseArea = nullptr; }
    int cursor() const { return area.property("cursorShape").toInt(); }

    QObject area;
    MouseHandler* handler = MouseHandler::Get();
};

TEST_F(MouseHandlerTest, PressAndReleaseSetTheCursorByTheBindingTable)
{
    // One press and release at the same point. The keys go to the press only, and the two counts
    // are the expected numbers of handPressed and handReleased signals.
    struct Case
    {
        const char* what;
        int startCursor;
        int button;
        int keys;
        int pressedCursor;
        int handPresses;
        int releasedCursor;
        int handReleases;
    };
    // A start cursor of 17 is how a row puts the pointer over a handle. In the third row a plain
    // left press turns 17 into 18 with one handPressed, and the release sets 0 with one
    // handReleased. With ctrl held the same start gives 9 and no hand signal, so the modifier wins
    // over the handle.
    const Case cases[] = {
        {"ctrl+left pans", 0, Left, Ctrl, 9, 0, 0, 0},
        {"ctrl+left over a handle still pans", 17, Left, Ctrl, 9, 0, 0, 0},
        {"left over a handle grabs it", 17, Left, 0, 18, 1, 0, 1},
        {"shift+ctrl+left orbits", 17, Left, ShiftCtrl, 17, 0, 17, 0},
        {"shift+ctrl+alt+left does nothing", 0, Left, ShiftCtrlAlt, 0, 0, 0, 0},
        {"plain left elsewhere does nothing", 0, Left, 0, 0, 0, 0, 0},
        {"middle orbits whatever the keys", 17, Middle, Ctrl, 17, 0, 17, 0},
        {"a right release changes no cursor", 9, Right, 0, 9, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, since a row may leave another cursor behind: the orbit row ends at 17
        // and the next one starts from 0.
        area.setProperty("cursorShape", c.startCursor);
        // Fresh spies in each pass make the counts start at zero for every row.
        QSignalSpy pressed(handler, &MouseHandler::handPressed);
        QSignalSpy released(handler, &MouseHandler::handReleased);
        handler->onMousePress(10, 20, c.button, c.keys);
        EXPECT_EQ(cursor(), c.pressedCursor);
        EXPECT_EQ(pressed.count(), c.handPresses);
        handler->onMouseRelease(10, 20, c.button);
        EXPECT_EQ(cursor(), c.releasedCursor);
        EXPECT_EQ(released.count(), c.handReleases);
    }
}

TEST_F(MouseHandlerTest, HandleDragReportsEveryLeftMoveUntilTheRelease)
{
    // Without this cursor the press would not grab a handle and no handMoving would follow.
    area.setProperty("cursorShape", 17);
    QSignalSpy moving(handler, &MouseHandler::handMoving);
    handler->onMousePress(5, 5, Left, 0);
    handler->onMouseMove(6, 7, Left, 0);
    handler->onMouseMove(8, 9, Left, 0);
    // An assertion, because at(1) below needs a second recorded signal.
    ASSERT_EQ(moving.count(), 2);
    EXPECT_EQ(moving.at(1).at(0).toFloat(), 8.0f);
    EXPECT_EQ(moving.at(1).at(1).toFloat(), 9.0f);
    handler->onMouseRelease(8, 9, Left);
    handler->onMouseMove(9, 9, Left, 0);
    EXPECT_EQ(moving.count(), 2) << "a move after the release adopts the button and does nothing";
}

TEST_F(MouseHandlerTest, AMissedReleaseOnlyClearsThePressedButton)
{
    QSignalSpy hover(handler, &MouseHandler::mouseMovedNoButton);
    handler->onMousePress(5, 5, Left, 0);
    // No button is down although the left press was never released. This move only clears the
    // remembered button, so the hover signal starts with the next move.
    handler->onMouseMove(6, 6, 0, 0);
    EXPECT_EQ(hover.count(), 0);
    handler->onMouseMove(7, 7, 0, 0);
    EXPECT_EQ(hover.count(), 1);
}

TEST_F(MouseHandlerTest, SnappingExitAndCameraSignals)
{
    QSignalSpy snapping(handler, &MouseHandler::isSnappingChanged);
    handler->setIsSnapping(true);
    // Setting the value it already has sends no signal, so the count stays at 1.
    handler->setIsSnapping(true);
    EXPECT_EQ(snapping.count(), 1);
    EXPECT_TRUE(handler->property("isSnapping").toBool());
    handler->setProperty("isSnapping", false);
    EXPECT_EQ(snapping.count(), 2);

    QStringList order;
    // Both lambdas capture order by reference while the handler outlives this test. The context is
    // destroyed before order and takes the connections with it.
    QObject context;
    QObject::connect(handler, &MouseHandler::nothingHovered, &context, [&] { order << "nothingHovered"; });
    QObject::connect(handler, &MouseHandler::mouseExited, &context, [&] { order << "mouseExited"; });
    handler->onMouseExited();
    EXPECT_EQ(order, QStringList({"nothingHovered", "mouseExited"}));

    QSignalSpy camera(handler, &MouseHandler::cameraMoved);
    handler->notifyCameraMoved();
    // The handler passes on the broker's signal as its own, which makes the second count.
    emit vtl::broker::SignalBrokerPrivate::inst()->cameraMoved();
    EXPECT_EQ(camera.count(), 2);
}

TEST_F(MouseHandlerTest, NothingClickedClearsPointsAndReachesTheBroker)
{
    handler->getPointCloudResults()[3] = {1, 2};
    // A click on a point leaves the stored picks alone, so the entry under 3 is still there.
    emit handler->pointClicked(4);
    EXPECT_EQ(handler->getPointCloudResults().size(), 1u);
    QSignalSpy forwarded(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::nothingClicked);
    emit handler->nothingClicked(Left, Ctrl);
    EXPECT_TRUE(handler->getPointCloudResults().empty());
    ASSERT_EQ(forwarded.count(), 1);
    EXPECT_EQ(forwarded.at(0).at(0).toInt(), Left);
    EXPECT_EQ(forwarded.at(0).at(1).toInt(), Ctrl);
}

TEST_F(MouseHandlerTest, EdgeClicksClearThePointPicksAndAClickOnNothingClearsTheTree)
{
    EXPECT_TRUE(handler->getClickedEdge().IsNull());
    EXPECT_EQ(handler->getClickedEdgeIndex(), 0u);
    // Each emission that clears the map leaves it empty, so it is filled again before the next
    // check.
    handler->getPointCloudResults()[3] = {1, 2};
    emit handler->curveEdgeClicked(7, handler->getClickedEdge(), 0.5, Left, 0);
    EXPECT_TRUE(handler->getPointCloudResults().empty());
    handler->getPointCloudResults()[3] = {1, 2};
    emit handler->faceEdgeClicked(7, 2, handler->getClickedEdge(), 0.5, Left, 0);
    EXPECT_TRUE(handler->getPointCloudResults().empty());
    handler->getPointCloudResults()[3] = {1, 2};
    emit handler->edgeHovered(7, handler->getClickedEdge(), 0.5);
    EXPECT_EQ(handler->getPointCloudResults().size(), 1u) << "hovering clears nothing";

    QStandardItemModel tree(3, 1);
    QItemSelectionModel selection(&tree);
    selection.select(tree.index(1, 0), QItemSelectionModel::Select);
    handler->setTreeSelectionClearer([&] { selection.clearSelection(); });
    emit handler->faceClicked(7, 1, Left, 0);
    EXPECT_TRUE(selection.hasSelection()) << "a click on something leaves the tree to its own handler";
    emit handler->nothingClicked(Left, 0);
    EXPECT_FALSE(selection.hasSelection());
    // The clearer refers to the local selection, so it must be replaced before that goes out of
    // scope. The last click has no expectation: it only has to get through with an empty clearer.
    handler->setTreeSelectionClearer({});
    emit handler->nothingClicked(Left, 0);
}

} // namespace

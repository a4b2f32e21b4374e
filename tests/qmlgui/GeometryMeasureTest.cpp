// Measuring with a stand-in projection and scene: result texts, boxes and
// crosses, clearing, keeping, mode changes and the minimum distance between
// two selected objects.
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/ScreenProjection.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "rob/TPCircle.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Shape.hxx>

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace geometry_measure_test {
namespace {

using vtl::gui::GeometryMeasureModel;
using vtl::gui::GeometrySnapModel;
using vtl::gui::GeometryToolsModel;
using Pos = GeometryMeasureModel::Pos;

// What the model asked of the scene.
struct SceneLog
{
    // The counters run from the fixture's construction and are never reset by it; the last two
    // values are angles in radians. The shapes are input instead: a test fills them in by id.
    int distances = 0;
    int angles = 0;
    int diameters = 0;
    int removals = 0;
    double lastAngle = 0;
    double lastSweep = 0;
    std::map<unsigned, TopoDS_Shape> shapes;
};

// A tree whose root rows a test can add.
struct Tree : vtl::gui::TreeModel
{
    using TreeModel::rootItem;
};

// Pixels are the world's x and y; points below z = -100 are behind the camera.
bool project(float x, float y, float z, int* px, int* py)
{
    // Returns before px and py are written, so a caller may use them only after true.
    if (z < -100)
        return false;
    *px = int(std::lround(x));
    *py = int(std::lround(y));
    return true;
}

struct Measure
{
    Measure()
    {
        vtl::gui::SetScreenProjection(project);
        GeometryMeasureModel::SceneAccess access;
        // The callbacks capture this, so a Measure must stay where it was constructed.
        access.distance = [this](const Pos&, const Pos&) { ++log.distances; };
        access.angle = [this](const Pos&, const Pos&, const Pos&, double a) {
            ++log.angles;
            log.lastAngle = a;
        };
        access.diameter = [this](const vtl::rob::TPCircle& c) {
            ++log.diameters;
            log.lastSweep = c.arcRad;
        };
        access.removeDimensions = [this] { ++log.removals; };
        // An id has a visual just when a test stored a shape for it. The shape callback uses at(),
        // which throws for an unknown id.
        access.hasVisual = [this](unsigned id) { return log.shapes.count(id) > 0; };
        access.objectShape = [this](unsigned id, TopoDS_Shape& out) {
            out = log.shapes.at(id);
            return true;
        };
        model().setSceneAccess(access);
    }
    // The projection is set through a free function and would outlast this object, so it is reset
    // here.
    ~Measure() { vtl::gui::SetScreenProjection({}); }

    GeometryMeasureModel& model() { return *tools.measureModel(); }
    // Takes the place of a snapped click in the view; the signal is emitted with floats.
    void click(double x, double y, double z)
    {
        emit vtl::gui::MouseHandler::Get()->snappedPositionClicked(float(x), float(y), float(z), 0);
    }

    // Declared before tools and so destroyed after it, which keeps the log valid for as long as
    // the model holds the callbacks.
    SceneLog log;
    GeometryToolsModel tools;
};

TEST(GeometryMeasure, DistanceAngleAndDiameterResults)
{
    Measure m;
    QSignalSpy info(&m.model(), &GeometryMeasureModel::measurementInfoAdded);
    QSignalSpy crosses(&m.model(), &GeometryMeasureModel::measurementCrossAdded);
    m.tools.writeMeasureMode(GeometryMeasureModel::Distance);
    m.click(0, 0, 0);
    m.click(30, 40, 0);
    ASSERT_EQ(info.count(), 1);
    // The length of (30, 40, 0) is 50, and the brackets hold the differences along each axis. The
    // midpoint (15, 20, 0) projects straight to pixel (15, 20).
    EXPECT_EQ(info.at(0).at(0).toString(), QStringLiteral("50.00mm, [30.00, 40.00, 0.00]"));
    EXPECT_EQ(info.at(0).at(1).toPoint(), QPoint(15, 20)) << "at the midpoint";
    EXPECT_EQ(crosses.count(), 2);
    EXPECT_EQ(m.log.distances, 1);

    info.clear();
    crosses.clear();
    m.tools.writeMeasureMode(GeometryMeasureModel::Angle);
    // The first click is the vertex and the next two end the arms: (20, 0) and (0, 55) from it, a
    // right angle.
    m.click(5, 5, 0);
    m.click(25, 5, 0);
    m.click(5, 60, 0);
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), QStringLiteral("90.00deg, 1.57rad"));
    EXPECT_EQ(info.at(0).at(1).toPoint(), QPoint(5, 5)) << "at the vertex";
    EXPECT_NEAR(m.log.lastAngle, M_PI / 2, 1e-12);

    info.clear();
    crosses.clear();
    QSignalSpy snapMode(&m.tools, &GeometryToolsModel::snapModeChanged);
    m.tools.writeMeasureMode(GeometryMeasureModel::Diameter);
    EXPECT_EQ(m.tools.getSnapMode(), GeometrySnapModel::Edge) << "diameters are picked on edges";
    EXPECT_EQ(snapMode.count(), 1);
    // All three points lie 25 from (100, 100), hence the diameter of 50. They cover only half the
    // circle, yet the sweep handed to the scene is a full turn.
    m.click(125, 100, 0);
    m.click(100, 125, 0);
    m.click(75, 100, 0);
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), QStringLiteral("50.00mm"));
    EXPECT_EQ(info.at(0).at(1).toPoint(), QPoint(100, 100)) << "at the centre";
    EXPECT_EQ(crosses.count(), 4) << "three clicks and the centre";
    EXPECT_EQ(m.log.diameters, 1);
    EXPECT_NEAR(m.log.lastSweep, 2 * M_PI, 1e-12) << "the whole circle is drawn";
}

TEST(GeometryMeasure, DegenerateInputGivesCrossesOnly)
{
    Measure m;
    QSignalSpy info(&m.model(), &GeometryMeasureModel::measurementInfoAdded);
    QSignalSpy crosses(&m.model(), &GeometryMeasureModel::measurementCrossAdded);
    m.tools.writeMeasureMode(GeometryMeasureModel::Diameter);
    // Neither triple defines a circle: the first is three different points on a line, the second
    // repeats a point.
    for (const auto& points : {std::array<Pos, 3>{Pos(0, 0, 0), Pos(10, 0, 0), Pos(30, 0, 0)},
                               std::array<Pos, 3>{Pos(0, 0, 0), Pos(0, 0, 0), Pos(30, 5, 0)}}) {
        crosses.clear();
        for (const Pos& p : points)
            m.click(p.x, p.y, p.z);
        // Three crosses mean one for each click and none for a centre.
        EXPECT_EQ(crosses.count(), 3);
    }
    m.tools.writeMeasureMode(GeometryMeasureModel::Distance);
    m.click(1, 1, 1);
    m.click(1, 1, 1);
    EXPECT_EQ(info.count(), 0);
    // Counts cannot be negative, so a sum of 0 means that neither kind of dimension was asked for.
    EXPECT_EQ(m.log.diameters + m.log.distances, 0);
    EXPECT_TRUE(GeometryMeasureModel::Collinear(Pos(1, 2, 3), Pos(1, 2, 3), Pos(1, 2, 3)));
}

TEST(GeometryMeasure, ClearingKeepingAndModeChanges)
{
    Measure m;
    QSignalSpy cleared(&m.model(), &GeometryMeasureModel::measurementInfoCleared);
    QSignalSpy info(&m.model(), &GeometryMeasureModel::measurementInfoAdded);
    m.tools.writeMeasureMode(GeometryMeasureModel::Distance);
    // Drops whatever the change of mode announced, so that only the clicks below are counted.
    cleared.clear();
    m.click(0, 0, 0);
    m.click(10, 0, 0);
    EXPECT_EQ(cleared.count(), 0);
    m.click(20, 0, 0);
    EXPECT_EQ(cleared.count(), 1) << "the first click of the next measurement clears the last";
    // The log was not reset along with the spy, so this total also takes in removals from before
    // the first click.
    EXPECT_EQ(m.log.removals, 2);

    // An unfinished measurement is dropped by a change of mode.
    m.tools.writeMeasureMode(GeometryMeasureModel::Angle);
    m.tools.writeMeasureMode(GeometryMeasureModel::Distance);
    // Had (20, 0, 0) survived the changes of mode, this click would have completed a distance of
    // 30 and raised the count to 2.
    m.click(50, 0, 0);
    EXPECT_EQ(info.count(), 1) << "(20, 0, 0) is gone: one click is no distance";
    m.click(80, 0, 0);
    EXPECT_EQ(info.count(), 2);

    m.tools.writeKeepMeasurements(true);
    cleared.clear();
    // Four clicks make two separate distances, 0 to 5 and 10 to 20, not a chain of three.
    for (double x : {0.0, 5.0, 10.0, 20.0})
        m.click(x, 1, 0);
    EXPECT_EQ(cleared.count(), 0) << "kept";
    EXPECT_EQ(info.count(), 4);

    QSignalSpy positions(&m.model(), &GeometryMeasureModel::measurementInfoPosChanged);
    m.tools.updateInfoBoxPos();
    ASSERT_EQ(positions.count(), 1);
    // The three are 50 to 80 and the two kept ones; the first, 0 to 10, was cleared by the third
    // click. Each brings one box and two crosses.
    EXPECT_EQ(positions.at(0).at(0).value<QList<QPoint>>().size(), 3) << "boxes since the last clear";
    EXPECT_EQ(positions.at(0).at(1).value<QList<QPoint>>().size(), 6);

    m.tools.writeKeepMeasurements(false);
    EXPECT_EQ(cleared.count(), 1) << "switching keeping off removes everything shown";
    m.tools.updateInfoBoxPos();
    // The position signal is sent even when nothing is shown, with an empty list, so a view can
    // drop its old boxes.
    EXPECT_TRUE(positions.at(1).at(0).value<QList<QPoint>>().isEmpty());

    cleared.clear();
    m.click(0, 0, -500);
    m.tools.updateInfoBoxPos();
    EXPECT_TRUE(positions.at(2).at(1).value<QList<QPoint>>().isEmpty()) << "a point behind the camera has no cross";
}

TEST(GeometryMeasure, MinimumDistanceBetweenTwoSelectedObjects)
{
    Measure m;
    const unsigned part = 9001;
    const unsigned frame = 9002;
    // The box spans x from 10 to 30 and y and z from 0 to 20. The vertex (0, 5, 5) is therefore
    // nearest to (10, 5, 5) on its side face, which leaves 10 along x and nothing along y or z.
    m.log.shapes[part] = BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 20, 20, 20).Shape();
    m.log.shapes[frame] = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 5, 5)).Shape();

    Tree tree;
    tree.appendItem(tree.rootItem(), "Part", vtl::gui::TreeItemType::Part, part);
    tree.appendItem(tree.rootItem(), "Frame", vtl::gui::TreeItemType::Frame, frame);
    vtl::gui::TreeSelectionModel hub;
    hub.setSceneSelection([](const std::vector<unsigned>&) {});
    QItemSelectionModel selection(&tree);
    // Selecting by id works through the tree's rows, so the hub is given the tree and its
    // selection model first.
    hub.addSelectionModelMap(&tree, &selection);
    hub.setSourceModel(&tree);
    auto* previous = std::exchange(vtl::gui::gTreeSelectionModel, &hub);

    QSignalSpy info(&m.model(), &GeometryMeasureModel::measurementInfoAdded);
    QSignalSpy crosses(&m.model(), &GeometryMeasureModel::measurementCrossAdded);
    m.tools.writeMeasureMode(GeometryMeasureModel::MinDistance);
    hub.selectById(part, &tree, QItemSelectionModel::ClearAndSelect);
    hub.selectById(part, &tree, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(info.count(), 0) << "the same object twice keeps waiting";
    hub.selectById(frame, &tree, QItemSelectionModel::ClearAndSelect);
    // The second, different object completes the pair and gives the result at once.
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), QStringLiteral("10.00mm, [10.00, 0.00, 0.00]"));
    EXPECT_EQ(crosses.count(), 2) << "one at each end";
    EXPECT_EQ(m.log.distances, 1);

    // A change of mode drops picked points, not the object selected first.
    hub.selectById(part, &tree, QItemSelectionModel::ClearAndSelect);
    // Passing through Distance and back would lose a picked point, but the part selected just
    // before is still the first object when the frame is selected.
    m.tools.writeMeasureMode(GeometryMeasureModel::Distance);
    m.tools.writeMeasureMode(GeometryMeasureModel::MinDistance);
    hub.selectById(frame, &tree, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(info.count(), 2) << "the part picked before the mode changed is measured to the frame";
    vtl::gui::gTreeSelectionModel = previous;
}

} // namespace
} // namespace geometry_measure_test

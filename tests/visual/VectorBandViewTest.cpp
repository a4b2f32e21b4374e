// The band of an edge path and its vector and path-end handles in the real
// main window over the fixture station's edge path on the block.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/VectorBand.h"
#include "visual/VectorHandle.h"

#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "task/EdgeMfgShape.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gp_Pnt.hxx>

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSubEntity.h>
#include <OgreRenderOperation.h>
#include <OgreSceneNode.h>
#include <OgreVertexIndexData.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <numbers>

namespace vector_band_view_test {
using namespace vtl::visual;
using vtl::VisualType;
using vtl::selection::VisualSelection;
using vtl::task::EdgeMfgShape;
using visualtest::FixtureIds;
using visualtest::extentNear;
using visualtest::saveShot;
using visualtest::settlePicking;
using visualtest::viewportPixel;
using visualtest::windowPixel;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;
using PathPoint = EdgeMfgShape::PathPoint;

namespace {

// The block's corner that the path's coordinates start from.
const Vec blockOffset(700, -200, 0);

// A section that does not exist counts as zero vertices, so a test can compare an object with
// nothing drawn like any other, for example the sector of a very small angle.
std::size_t vertexCount(const Ogre::ManualObject* object, std::size_t section = 0)
{
    if (object->getSections().size() <= section)
        return 0;
    return object->getSections()[section]->getRenderOperation()->vertexData->vertexCount;
}

// Lines and bands carry their colour in custom parameter 0 of the renderable, so a test can check
// it exactly, without the blending and lighting that change the pixels. A vector without lines
// makes at() throw.
Ogre::Vector4 lineColour(const BandVectorVisual* vector) { return vector->getLines().at(0)->getCustomParameter(0); }

Ogre::Vector4 bandColour(const Ogre::ManualObject* object) { return object->getSections().at(0)->getCustomParameter(0); }

// The chains of an edge path along the block's top edges from corner to
// corner (block coordinates), the tool pointing up.
std::vector<vtl::geometry::MfgVectors> topEdges(std::initializer_list<gp_Pnt> corners, int vectorsPerEdge)
{
    std::vector<vtl::geometry::MfgVectors> chains;
    // Points into the initializer list, whose elements live until the call ends. The first corner
    // only sets it, so three corners give two chains, and a single corner gives none.
    const gp_Pnt* previous = nullptr;
    for (const gp_Pnt& corner : corners) {
        if (previous) {
            vtl::geometry::MfgVectors chain;
            // The direction (0, 0, 1) is the tool's base direction for the whole chain; a test may
            // change it for one vector afterwards.
            chain.generate(BRepBuilderAPI_MakeEdge(*previous, corner).Edge(), vtl::rob::DirTemplate<double>(0, 0, 1),
                           vectorsPerEdge);
            chains.push_back(std::move(chain));
        }
        previous = &corner;
    }
    return chains;
}

// The band is translucent and takes on some of what lies behind it, so the test asks for a range
// and for red well below green. White fails it: its red of 255 is not below 255 - 40.
bool isCyanBand(const QColor& c) { return c.green() > 140 && c.blue() > 140 && c.red() < c.green() - 40; }
bool isWhite(const QColor& c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }
// The start arrow's orange, lit: its brightest side reaches a green of 200.
bool isOrange(const QColor& c) { return c.red() > 200 && c.green() > 110 && c.green() < 215 && c.blue() < 90; }
bool isRingRed(const QColor& c) { return c.red() > 150 && c.green() < 70 && c.blue() < 70; }
// Green has to exceed blue by more than 30 and blue has to stay below 120, which keeps the cyan
// band out, as that needs a blue above 140.
bool isRingGreen(const QColor& c) { return c.green() > 110 && c.red() < 80 && c.blue() < 120 && c.green() > c.blue() + 30; }

// Adds the fixture's edge path, the two handles and a fixed view to the station. The pixel checks
// of the tests hold for this view only. The camera is moved after StationView::SetUp has stored
// its pose, so the base class can put it back.
class BandView : public visualtest::StationView
{
protected:
    void SetUp() override
    {
        StationView::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        path = visualtest::FixtureEdgePath();
        visualtest::OnRenderThread([&] {
            // The library's start makes them; made here too when a test runs
            // before that start is complete.
            VectorHandle::Create();
            PathEndsHandle::Init();
            // Looking down at the block's top from the front left.
            const Pos target(950, 0, 300), eye(450, -900, 1150);
            // Back points from the target to the eye, here (-500, -900, 850), as a camera looks
            // along its negative z axis. Up cross back gives a level right axis along (900, -500,
            // 0), and back cross right the true up. The eye must not stand straight above the
            // target, where the first product would be zero.
            const vtl::rob::DirTemplate<float> back(eye - target), up(0, 0, 1);
            const vtl::rob::DirTemplate<float> right(up.cross(back));
            Camera::Get()->setWorldPose(
                Pose(eye, vtl::rob::OrientTemplate<float>(vtl::rob::RotationTemplate<float>::FromAxes(
                              right, vtl::rob::DirTemplate<float>(back.cross(right)), back))));
        });
        visualtest::Settle();
    }

    void TearDown() override
    {
        // The path is null if SetUp returned early, and then the handles may not have been made.
        // They are reached through static getters, so what a test attached or made pickable would
        // carry over into the next one. This has to come before the base class closes the station
        // that holds the block.
        if (window && path) {
            Scene::Get()->detachGui(VectorHandle::Get());
            Scene::Get()->detachGui(PathEndsHandle::Get());
            visualtest::OnRenderThread([&] {
                VectorHandle::Get()->unregisterFromSelection();
                PathEndsHandle::Get()->disableSelection();
            });
        }
        StationView::TearDown();
    }

    // A band of the path under the block, registered with the scene.
    VectorBandVisual* makeBand(const EdgeMfgShape& shape)
    {
        // The pointer is filled in on the render thread and handed to the test, which ends by
        // passing the band to Scene::deleteVisual on that same thread.
        VectorBandVisual* band = nullptr;
        visualtest::OnRenderThread([&] {
            band = new VectorBandVisual(sdf::SdfManager::GenerateTransientId(),
                                        Scene::Get()->GetVisual(FixtureIds::block), shape);
            Scene::Get()->registerVisual(band);
        });
        return band;
    }

    // Counts direct children only, not what hangs below them.
    static std::size_t childrenOf(const Visual* visual, VisualType type)
    {
        std::size_t count = 0;
        for (const Visual* child : visual->getChildren())
            count += child->getType() == type ? 1 : 0;
        return count;
    }

    std::shared_ptr<EdgeMfgShape> path;
};

TEST_F(BandView, EdgePathShowsItsBandOneLinePerVectorAndAStartArrowAndRedrawsWithoutLeftovers)
{
    ASSERT_EQ(path->getMfgVectors().size(), 3u);
    VectorBandVisual* band = makeBand(*path);
    const QImage shot = settlePicking();
    saveShot(shot, "vector-band.png");

    // The expected number comes from the path itself, so the test follows the fixture if its
    // vectors change, as long as it keeps three edges.
    std::size_t used = 0;
    for (const auto& chain : path->getUsedMfgVectors())
        used += chain.vectors.size();
    visualtest::OnRenderThread([&] {
        ASSERT_EQ(band->getVectors().size(), used);
        for (const BandVectorVisual* vector : band->getVectors()) {
            ASSERT_TRUE(vector->getPathPoint().has_value());
            EXPECT_TRUE(vector->isDrawn());
            EXPECT_EQ(vector->getParent(), band);
            EXPECT_TRUE(VisualSelection::Get()->hasVisual(const_cast<BandVectorVisual*>(vector)));
            EXPECT_EQ(lineColour(vector), Ogre::Vector4(1, 1, 1, 1));
        }
        // The band has two vertices for each path point, so its vertex count tells whether a point
        // was left out or drawn twice.
        EXPECT_EQ(vertexCount(band->getBand()), 2 * path->getPathPointsForRender().size());
        EXPECT_EQ(bandColour(band->getBand()), Ogre::Vector4(88 / 255.0f, 252 / 255.0f, 253 / 255.0f, 0.5f));
        ASSERT_NE(band->getStartArrow(), nullptr);
        // The path starts at (0, 0, 300) on the block, which the block's offset of (700, -200, 0)
        // takes to this place in the world.
        EXPECT_NEAR(band->getStartArrow()->getWorldPosition().distance(Pos(700, -200, 300)), 0, 1e-3);
        EXPECT_EQ(band->getCurveVisuals().size(), 3u);
    });

    // On screen: the translucent cyan band over the first edge, a white line
    // at the middle vector of the second edge and the orange start arrow.
    EXPECT_FALSE(extentNear(shot, windowPixel(Pos(950, -200, 310)), 4, isCyanBand).isEmpty()) << "the band";
    // The second edge runs at x = 700 + 500, and its middle, 200 along, lies at y = -200 + 200 =
    // 0. The height of 312 is about halfway up the line, which goes from 300 to 325.
    EXPECT_FALSE(extentNear(shot, windowPixel(Pos(1200, 0, 312)), 3, isWhite).isEmpty()) << "a vector line";
    EXPECT_FALSE(extentNear(shot, windowPixel(Pos(727, -200, 300)), 10, isOrange).isEmpty()) << "the start arrow";

    // A click on a vector line picks that line, which tells its place on the path.
    const BandVectorVisual* middle = nullptr;
    Pos middleTip;
    visualtest::OnRenderThread([&] {
        for (const BandVectorVisual* vector : band->getVectors())
            if (vector->getPathPoint()->edgeIndex == 1 && std::abs(vector->getParam() - 200) < 1)
                middle = vector;
        ASSERT_NE(middle, nullptr);
        middleTip = middle->getLines().at(0)->getPoints().at(1);
    });
    // Picking takes viewport pixels, while the screenshot is searched in window pixels, so the two
    // helpers must not be swapped.
    const QPointF onLine = viewportPixel(Pos(1200, 0, 318));
    const auto picked = VisualSelection::Get()->select(float(onLine.x()), float(onLine.y()));
    EXPECT_EQ(picked.visual, middle);
    // Line points are in the block's coordinates: (500, 200, 325) here is (1200, 0, 325) in the
    // world, just above the place clicked.
    EXPECT_NEAR(middleTip.distance(Pos(500, 200, 325)), 0, 1e-3) << "25 units up from the edge";

    // Redrawn twice: one set of vectors, one arrow and one curve per edge.
    visualtest::OnRenderThread([&] {
        band->updateBand(*path);
        band->updateBand(*path);
        EXPECT_EQ(band->getVectors().size(), used);
        EXPECT_EQ(childrenOf(band, VisualType::Curve), used + 3) << "vectors and curves are curve visuals";
        EXPECT_EQ(childrenOf(band, VisualType::Mesh), 1u) << "one start arrow";
        EXPECT_EQ(vertexCount(band->getBand()), 2 * path->getPathPointsForRender().size());
        Scene::Get()->deleteVisual(band);
    });
}

TEST_F(BandView, BandSelectsPreviewsAndRangesVectors)
{
    VectorBandVisual* band = makeBand(*path);
    visualtest::OnRenderThread([&] {
        BandVectorVisual* listed = band->getVectors().at(2);
        const PathPoint at = *listed->getPathPoint();
        // The number of children before anything is selected. An extra line or a preview adds one
        // to it, so a line left behind shows up as a wrong count.
        const std::size_t children = band->getChildren().size();
        const Ogre::Vector4 selectedColour(227 / 255.0f, 144 / 255.0f, 206 / 255.0f, 1);

        // A listed point selects its own line.
        band->selectVector(*path, at);
        EXPECT_EQ(band->getSelectedVector(), listed);
        EXPECT_EQ(band->getExtraSelectedVector(), nullptr);
        EXPECT_EQ(lineColour(listed), selectedColour);
        // Another point gets a line of its own; the listed one turns white.
        const PathPoint between{at.edgeIndex, at.param + 0.3 * (band->getVectors().at(3)->getParam() - at.param)};
        // The point lies 0.3 of the way from the third vector to the fourth, so it matches
        // neither. With parameters 100 and 200 it would be 130. Both vectors have to be on the
        // same edge for this to hold.
        band->selectVector(*path, between);
        BandVectorVisual* extra = band->getExtraSelectedVector();
        ASSERT_NE(extra, nullptr);
        EXPECT_FALSE(extra->getPathPoint().has_value());
        EXPECT_FALSE(VisualSelection::Get()->hasVisual(extra)) << "only listed vectors are picked";
        EXPECT_EQ(lineColour(extra), selectedColour);
        EXPECT_EQ(lineColour(listed), Ogre::Vector4(1, 1, 1, 1));
        EXPECT_EQ(band->getChildren().size(), children + 1);
        // Parameters 1e-7 apart name the same vector; 1e-5 apart do not.
        band->selectVector(*path, {at.edgeIndex, at.param + 1e-7});
        EXPECT_EQ(band->getSelectedVector(), listed);
        EXPECT_EQ(band->getChildren().size(), children) << "the extra line is deleted";
        band->selectVector(*path, {at.edgeIndex, at.param + 1e-5});
        EXPECT_NE(band->getSelectedVector(), listed);
        EXPECT_NE(band->getExtraSelectedVector(), nullptr);
        EXPECT_EQ(lineColour(listed), Ogre::Vector4(1, 1, 1, 1));
        // Also removes the extra line made for the 1e-5 case, which brings the children back to
        // the first count.
        band->clearSelectedVector();
        EXPECT_EQ(band->getChildren().size(), children);

        // Previewing twice keeps the second preview only, in blue.
        band->previewVector(*path, at);
        band->previewVector(*path, between);
        ASSERT_NE(band->getPreviewVector(), nullptr);
        // An exact comparison: the preview keeps the parameter it was given and does not move to
        // the nearest listed vector.
        EXPECT_EQ(band->getPreviewVector()->getParam(), between.param);
        EXPECT_EQ(lineColour(band->getPreviewVector()), Ogre::Vector4(0, 0, 1, 1));
        EXPECT_EQ(band->getChildren().size(), children + 1);

        // A second range reuses the range object with the new geometry.
        const PathPoint from{0, band->getVectors().at(1)->getParam()};
        // The range starts on the first edge and ends on the second, so its geometry has to run
        // across the corner between them.
        band->selectRange(*path, from, {1, band->getVectors().at(7)->getParam()});
        Ogre::ManualObject* range = band->getRange();
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(vertexCount(range), 2 * path->getPathPointsForRender(from, {1, band->getVectors().at(7)->getParam()}).size());
        const PathPoint to{2, band->getVectors().back()->getParam()};
        band->updateSelectedBand(*path, from, to);
        // The same object must come back, with one section: the old geometry is replaced, not
        // added to. The pointer taken above stays usable for the checks that follow.
        EXPECT_EQ(band->getRange(), range);
        EXPECT_EQ(range->getSections().size(), 1u);
        EXPECT_EQ(vertexCount(range), 2 * path->getPathPointsForRender(from, to).size());
        EXPECT_EQ(bandColour(range), Ogre::Vector4(252 / 255.0f, 100 / 255.0f, 54 / 255.0f, 0.5f));

        // Band states colour the band only.
        band->setSelected();
        EXPECT_EQ(bandColour(band->getBand()), Ogre::Vector4(252 / 255.0f, 1, 54 / 255.0f, 0.5f));
        band->setRegionReorderCandidate();
        EXPECT_EQ(bandColour(band->getBand()), Ogre::Vector4(40 / 255.0f, 130 / 255.0f, 1, 0.55f));

        // Clearing the look clears preview, selection and range.
        band->selectVector(*path, at);
        // A selection was made just above, and the preview and the range are still there from
        // before, so this one call has all three to clear.
        band->clearHighlightOrSelect();
        EXPECT_EQ(band->getPreviewVector(), nullptr);
        EXPECT_EQ(band->getSelectedVector(), nullptr);
        // The range object itself stays and only loses its geometry, which is why it can still be
        // asked for its sections.
        EXPECT_EQ(range->getSections().size(), 0u);
        EXPECT_EQ(band->getChildren().size(), children);
        EXPECT_EQ(bandColour(band->getBand()), Ogre::Vector4(88 / 255.0f, 252 / 255.0f, 253 / 255.0f, 0.5f));
        Scene::Get()->deleteVisual(band);
    });
}

TEST_F(BandView, VectorsThatCannotBeEvaluatedAreLeftOutAndTheRestDraws)
{
    // A base direction along the edge has no tilt axis; a chain without
    // vectors has nothing to draw.
    auto chains = topEdges({{0, 0, 300}, {500, 0, 300}, {500, 400, 300}}, 5);
    // The first chain runs from (0, 0, 300) to (500, 0, 300), so (1, 0, 0) is exactly its edge's
    // direction. The other vectors keep the upright one.
    chains[0].vectors[2].originDir = vtl::rob::DirTemplate<double>(1, 0, 0);
    const EdgeMfgShape broken(chains, FixtureIds::block);
    auto bare = topEdges({{0, 0, 300}, {500, 0, 300}}, 5);
    bare[0].vectors.clear();
    const EdgeMfgShape empty(bare, FixtureIds::block);

    VectorBandVisual* band = makeBand(broken);
    VectorBandVisual* nothing = makeBand(empty);
    visualtest::OnRenderThread([&] {
        std::size_t drawn = 0, undrawn = 0;
        for (const BandVectorVisual* vector : band->getVectors())
            (vector->isDrawn() ? drawn : undrawn) += 1;
        EXPECT_EQ(undrawn, 1u);
        EXPECT_GE(drawn, 8u);
        // The vector that fails takes its path point out of the band, and with it two vertices;
        // all other points stay.
        EXPECT_EQ(vertexCount(band->getBand()), 2 * (broken.getPathPointsForRender().size() - 1));
        EXPECT_NE(band->getStartArrow(), nullptr);
        EXPECT_NO_THROW(band->updateBand(broken));
        // Index 2 is the vector spoiled above, so the preview is asked for a line that has no
        // direction to show.
        EXPECT_NO_THROW(band->previewVector(broken, *band->getVectors().at(2)->getPathPoint()));

        EXPECT_EQ(nothing->getBand()->getSections().size(), 0u);
        // The path has an edge but no vectors: selecting a point on it must neither throw nor
        // leave a selection behind.
        EXPECT_NO_THROW(nothing->selectVector(empty, {0, 100}));
        EXPECT_EQ(nothing->getSelectedVector(), nullptr);
        EXPECT_NO_THROW(nothing->selectRange(empty, {0, 0}, {0, 500}));
        EXPECT_NO_THROW(PathEndsHandle::Get()->updatePosition(empty));
        Scene::Get()->deleteVisual(band);
        Scene::Get()->deleteVisual(nothing);
    });
    EXPECT_FALSE(visualtest::Settle().isNull()) << "the frames after still draw";
}

TEST_F(BandView, SectorsShowTheRingAnglesInStepsOfAtMostFiveDegrees)
{
    struct Case
    {
        double degrees;
        std::size_t vertices;  // the centre and the rim points
    };
    // The rim has one point more than there are steps, and the centre adds another. 92 degrees
    // need 19 steps of at most 5, so 1 + 20 = 21 vertices; -30 need 6, so 1 + 7 = 8; 2 need one,
    // so 3. Half a degree is too small to be drawn.
    const Case cases[] = {{0.5, 0}, {2, 3}, {92, 21}, {-30, 8}};
    visualtest::OnRenderThread([&] {
        VectorHandle* handle = VectorHandle::Get();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.degrees);
            const double angle = c.degrees * std::numbers::pi / 180;
            handle->setTilt(angle);
            handle->setTwist(angle);
            for (AngleRingHandle* ring : {static_cast<AngleRingHandle*>(handle->getTiltHandle()),
                                          static_cast<AngleRingHandle*>(handle->getTwistHandle())}) {
                const Ogre::ManualObject* sector = ring->getSector();
                EXPECT_EQ(vertexCount(sector), c.vertices);
                // Without a section there is no box to measure, so the case ends here.
                if (c.vertices == 0)
                    continue;
                EXPECT_EQ(sector->getRenderQueueGroup(), 80);
                // The tilt fans from +z toward -x for a positive angle, the
                // twist toward +y; a negative angle fans the other way.
                const Ogre::AxisAlignedBox& box = sector->getBoundingBox();
                // Both distances are made positive in the direction they are named for, hence the
                // minus sign before a minimum. This lets one pair of checks serve both rings.
                const double toward = ring == handle->getTiltHandle() ? -box.getMinimum().x : box.getMaximum().y;
                const double away = ring == handle->getTiltHandle() ? box.getMaximum().x : -box.getMinimum().y;
                // The rim is 150 from the centre, and a fan reaches sideways by the sine of its
                // angle: 75 for 30 degrees. Beyond 90 degrees it gets no wider, so 92 counts as
                // 90. The tolerance of 0.5 is for the rim points, which need not fall exactly on
                // 90.
                const double reach = 150 * std::sin(std::min(std::abs(angle), std::numbers::pi / 2));
                EXPECT_NEAR(c.degrees > 0 ? toward : away, reach, 0.5);
                EXPECT_NEAR(c.degrees > 0 ? away : toward, 0, 1e-3);
            }
        }
        // Highlighting a ring changes its mesh, never its sector.
        handle->setTilt(0.5);
        // The tilt of 0.5 radians, about 29 degrees, gives the ring a sector; without one, at(0)
        // on its sections would throw.
        TiltHandle* ring = handle->getTiltHandle();
        ring->setHighlighted();
        EXPECT_EQ(ring->getEntity()->getSubEntity(0)->getMaterialName(), "HandleHighlight");
        EXPECT_EQ(ring->getSector()->getSections().at(0)->getMaterialName(), "TransparentHandle");
        ring->clearHighlightOrSelect();
        EXPECT_EQ(ring->getEntity()->getSubEntity(0)->getMaterialName(), "Axis");
        EXPECT_EQ(ring->getSector()->getSections().at(0)->getMaterialName(), "TransparentHandle");
        // The handle is shared between tests, so its angles go back to zero.
        handle->setTilt(0);
        handle->setTwist(0);
    });
}

TEST_F(BandView, VectorHandleAtAVectorShowsItsRingsSectorsAndDirection)
{
    const auto& chain = path->getMfgVectors()[0];
    const vtl::geometry::MfgVector vector = chain.vectors[2];
    // The tilt must not be zero, or the tilt ring would have no sector and the arrow's direction
    // would not show whether the tilt is applied.
    ASSERT_NEAR(vector.tiltAngle, 0.5, 1e-9);
    VectorBandVisual* band = makeBand(*path);
    VectorHandle* handle = VectorHandle::Get();
    // The vector knows its place only by way of its edge, so the pose is worked out with the
    // chain's edge. It is in the block's coordinates, as the handle is attached to the block.
    Scene::Get()->attachGuiTo(handle, FixtureIds::block, Pose(vector.getPose(chain.getEdge())));
    visualtest::OnRenderThread([&] {
        handle->setTilt(vector.tiltAngle);
        handle->setTwist(vector.twistAngle);
    });
    handle->registerToSelection(true);
    const QImage shot = settlePicking();
    saveShot(shot, "vector-handle.png");

    // Scene values are copied out on the render thread and compared afterwards on the test's own.
    Pos at;
    Vec shownDirection;
    float scale = 0, distance = 0;
    visualtest::OnRenderThread([&] {
        at = handle->getWorldPosition();
        // The arrow points along its own z axis, so turning (0, 0, 1) by its world rotation gives
        // the direction seen on screen.
        shownDirection = handle->getDirHandle()->getWorldRotation() * Vec(0, 0, 1);
        scale = handle->getSceneNode()->getScale().x;
        distance = Camera::Get()->getWorldPosition().distance(at);
        EXPECT_EQ(handle->getTiltHandle()->getSector()->getSections().size(), 1u);
        EXPECT_EQ(handle->getTwistHandle()->getSector()->getSections().size(), 1u);
    });
    // This direction is in the block's coordinates. It can be compared with the world's as it is,
    // because the block is shifted but not turned.
    const auto dir = vector.getDir(chain.getEdge());
    EXPECT_NEAR(at.distance(Pos(700 + float(vector.getPos(chain.getEdge()).x), -200, 300)), 0, 1e-3);
    EXPECT_NEAR((shownDirection - Vec(float(dir.x), float(dir.y), float(dir.z))).length(), 0, 1e-4)
        << "the arrow shows the vector's tool direction";
    // The scale grows in step with the camera's distance: at 1200 units it is 0.3, which makes the
    // ring's radius of 150 units 45 in the world.
    EXPECT_NEAR(scale, distance * 0.00025f, 1e-5) << "a constant size on screen";

    // Both rings show around the vector: red tilt, green twist.
    const QPointF centre = windowPixel(at);
    // The ring's radius in pixels, found by projecting a point one radius above the centre, plus 6
    // pixels of margin. A coloured area whose diagonal is longer than this cannot be a small spot
    // of the same colour.
    const int reach = int(std::lround(std::abs(windowPixel(at + Vec(0, 0, 150 * scale)).y() - centre.y()))) + 6;
    EXPECT_GT(visualtest::diagonal(extentNear(shot, centre, reach, isRingRed)), reach) << "the tilt ring";
    EXPECT_GT(visualtest::diagonal(extentNear(shot, centre, reach, isRingGreen)), reach) << "the twist ring";

    // Picked with priority: the arrow wins over the band and the block.
    const QPointF onArrow = viewportPixel(at + shownDirection * (120 * scale));
    EXPECT_EQ(VisualSelection::Get()->select(float(onArrow.x()), float(onArrow.y())).visual, handle->getDirHandle());
    visualtest::OnRenderThread([&] { Scene::Get()->deleteVisual(band); });
}

TEST_F(BandView, PathEndsMarkTheEndsAndAClosedPathKeepsItsEndUnpickable)
{
    PathEndsHandle* ends = PathEndsHandle::Get();
    ASSERT_NE(ends, nullptr);
    // An identity pose, because updatePosition places the two ends from the path, whose
    // coordinates already start at the block's origin.
    Scene::Get()->attachGuiTo(ends, FixtureIds::block, Pose());
    visualtest::OnRenderThread([&] { ends->updatePosition(*path); });
    ends->enableSelection();
    const QImage shot = settlePicking();
    saveShot(shot, "path-ends.png");
    EXPECT_FALSE(extentNear(shot, windowPixel(Pos(700, -200, 337.5f)), 3, isRingRed).isEmpty()) << "the start ball";
    visualtest::OnRenderThread([&] {
        // Each marker stands 37.5 above its end of the path, at 300 + 37.5. The path ends at (0,
        // 400) on the block, which is (700, 200) in the world.
        EXPECT_NEAR(ends->startWorldPos().distance(Pos(700, -200, 337.5f)), 0, 1e-3);
        EXPECT_NEAR(ends->endWorldPos().distance(Pos(700, 200, 337.5f)), 0, 1e-3);
        EXPECT_TRUE(VisualSelection::Get()->isEnabled(ends->getStartHandle()->getMarker()));
        EXPECT_TRUE(VisualSelection::Get()->isEnabled(ends->getEndHandle()->getMarker()));
    });

    // The fifth corner repeats the first, so the four chains come back to where they began.
    EdgeMfgShape closed(topEdges({{0, 0, 300}, {500, 0, 300}, {500, 400, 300}, {0, 400, 300}, {0, 0, 300}}, 3),
                        FixtureIds::block);
    ASSERT_TRUE(closed.setClosed(true));
    visualtest::OnRenderThread([&] { ends->updatePosition(closed); });
    // Enabling is asked for again on purpose: on a closed path it must reach the start marker
    // only, and leave the hidden end out of picking.
    ends->enableSelection();
    settlePicking();
    visualtest::OnRenderThread([&] {
        EXPECT_FALSE(ends->isEndShown());
        EXPECT_FALSE(ends->getEndHandle()->isVisible());
        EXPECT_TRUE(VisualSelection::Get()->isEnabled(ends->getStartHandle()->getMarker()));
        EXPECT_FALSE(VisualSelection::Get()->isEnabled(ends->getEndHandle()->getMarker()));
    });
    // Open again: the end shows and can be picked once enabled.
    visualtest::OnRenderThread([&] { ends->updatePosition(*path); });
    ends->enableSelection();
    settlePicking();
    visualtest::OnRenderThread([&] {
        EXPECT_TRUE(ends->getEndHandle()->isVisible());
        EXPECT_TRUE(VisualSelection::Get()->isEnabled(ends->getEndHandle()->getMarker()));
    });
}

} // namespace
} // namespace vector_band_view_test

// The line and plane sensors without a scene: their defaults, shapes,
// validation, moves and the object a hit body is reported as. Sensing itself
// runs against real visuals in SensorWindowTest.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/component/LineSensor.h"
#include "plugins/smart/component/PlaneSensor.h"
#include "plugins/smart/component/UserComponent.h"

#include "layout/Link.h"
#include "rob/Transform.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <cmath>
#include <stdexcept>

namespace {

using namespace smartaddontest;
using plugin::smart::LineSensor;
using plugin::smart::PlaneSensor;
using Vec3 = vtl::rob::Vec3Template<double>;

// Reads a property as its stored text, so that expectations also check the number format. The
// property is used without a null check, so the id must exist on the component.
std::string text(vtl::smartcomp::SmartComponent* component, unsigned id)
{
    return component->getProperty(id)->value();
}

// The sensors share two signal ids: 11 is Active, the input that switches sensing on, and 12 is
// SensorOut, the result.
int signalOf(vtl::smartcomp::SmartComponent* component, unsigned id)
{
    return component->getComponentSignal(id)->getDigitalValue();
}

class SensorTest : public SmartStation {};

TEST_F(SensorTest, ANewLineSensorSensesAHundredMillimetresAlongZAndANewPlaneTheSquare)
{
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    ASSERT_NE(line, nullptr);
    // Line ids: 1 is Start, 2 is End, 3 is Radius, 4 is the sensed object and 5 the sensed point.
    EXPECT_EQ(text(line, 1), "0 0 0");
    EXPECT_EQ(text(line, 2), "0 0 100");
    EXPECT_EQ(signalOf(line, 11), 1) << "a new sensor is active";
    EXPECT_EQ(signalOf(line, 12), 0);
    EXPECT_TRUE(line->shapeValid);
    EXPECT_FLOAT_EQ(line->localSegment().end.z, 100);
    EXPECT_FLOAT_EQ(line->localSegment().end.x, 0);
    EXPECT_TRUE(line->getProperty(4)->isReadOnly());
    EXPECT_TRUE(line->getProperty(5)->isReadOnly());
    EXPECT_FALSE(line->getProperty(3)->isReadOnly());

    auto* plane = build<PlaneSensor>("PlaneSensor", "PlaneSensor_1");
    ASSERT_NE(plane, nullptr);
    // The plane numbers its properties differently: 1 is the origin, 2 and 3 are the axes, and the
    // sensed object is again 4. The default axes span a square of 100 by 100.
    EXPECT_EQ(text(plane, 2), "100 0 0");
    EXPECT_EQ(text(plane, 3), "0 100 0");
    EXPECT_TRUE(plane->shapeValid);
    EXPECT_TRUE(plane->isSensor());

    // Nothing in the station: no object, a point of six-decimal zeros.
    EXPECT_FALSE(line->detect());
    EXPECT_EQ(text(line, 4), "0");
    EXPECT_EQ(text(line, 5), "0.000000 0.000000 0.000000");
    // The two results have no typed value: asking for one throws, so they are read as text.
    EXPECT_THROW(line->getPropertyValueImpl(4), std::logic_error);
    EXPECT_THROW(line->getPropertyValueImpl(5), std::logic_error);
}

TEST_F(SensorTest, ValidationRefusesNegativeRadiiAndZeroAxesButAcceptsParallelOnes)
{
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    auto* plane = build<PlaneSensor>("PlaneSensor", "PlaneSensor_1");
    struct Case {
        vtl::smartcomp::SmartComponent* sensor;
        unsigned id;
        const char* text;
        bool accepted;
    };
    // An axis of length 1e-9 is refused like a zero one, so the check has a tolerance. A line
    // point may be zero, because whether Start and End coincide is a matter of the shape and not
    // of a single value.
    for (const Case& c : {Case{line, 3, "0", true}, Case{line, 3, "2.5", true}, Case{line, 3, "-0.1", false},
                          Case{line, 1, "0 0 0", true}, Case{line, 2, "0 0 0", true},
                          Case{plane, 2, "0 0 0", false}, Case{plane, 3, "1e-9 0 0", false},
                          Case{plane, 2, "200 0 0", true}, Case{plane, 1, "0 0 0", true}})
        EXPECT_EQ(c.sensor->validatePropertyValue(c.id, c.text), c.accepted) << c.id << " '" << c.text << "'";
    // Text that is not a number throws instead of returning false, so a caller has two kinds of
    // refusal to handle.
    EXPECT_THROW(line->validatePropertyValue(3, "wide"), std::invalid_argument);

    // Parallel axes are taken but leave the plane unable to sense; the
    // last valid shape stays.
    plane->setPropertyValue(2, "200 0 0");
    // (200, 0, 0) and (100, 0, 0) lie on one line and span no area. The value is stored all the
    // same; only shapeValid tells that the pair is unusable.
    plane->setPropertyValue(3, "100 0 0");
    EXPECT_EQ(text(plane, 3), "100 0 0");
    EXPECT_FALSE(plane->shapeValid);
    EXPECT_FALSE(plane->detect());
    // (200, 0, 0) and (0, 0, 50) span an area again, so one good write is enough to recover.
    plane->setPropertyValue(3, "0 0 50");
    EXPECT_TRUE(plane->shapeValid);

    // Start = End: no segment, nothing sensed, the results untouched.
    line->setPropertyValue(2, "0 0 0");
    EXPECT_FALSE(line->shapeValid);
    // A marker in the result. A miss with a valid shape writes zeros here, so the marker surviving
    // shows that detect() gave up before touching the results.
    line->setPropertyValue(5, "1 2 3");
    EXPECT_FALSE(line->detect());
    EXPECT_EQ(text(line, 5), "1 2 3");
    // SensedPart is never taken from outside.
    line->setPropertyValue(4, "77");
    // The write to id 4 is dropped without an exception, while the one to id 5 above was kept.
    EXPECT_EQ(text(line, 4), "0");
}

TEST_F(SensorTest, ActiveSensesOnceOutsideARunAndFallingLowersSensorOutDuringOne)
{
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    line->setStaticSignalValue(11, 0);
    EXPECT_EQ(signalOf(line, 11), 0);
    EXPECT_FALSE(line->isActivated());
    line->setStaticSignalValue(11, 1);
    EXPECT_TRUE(line->isActivated());
    EXPECT_EQ(signalOf(line, 12), 0) << "nothing to sense";

    // During a run: the output is set by hand as if a part had been sensed.
    line->setStaticSignalValue(12, 1);
    // The handler is called directly, as no run is started here. SensorOut was raised first
    // because otherwise it would be 0 already and its fall could not be seen.
    line->handleSignalValue(11, 0, 1000);
    EXPECT_EQ(signalOf(line, 11), 0);
    EXPECT_EQ(signalOf(line, 12), 0);
    line->handleSignalValue(11, 1, 1020);
    EXPECT_EQ(signalOf(line, 11), 1);
    EXPECT_EQ(signalOf(line, 12), 0);
}

TEST_F(SensorTest, MovingKeepsTheSegmentAndTurningTurnsItAboutItsOrigin)
{
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    line->setPropertyValue(1, "10 20 30");
    line->setPropertyValue(2, "110 20 30.5");
    // End - Start is (100, 0, 0.5), so the new End is (-5 + 100, 0, 1.25 + 0.5) = (95, 0, 1.75).
    // These fractions are exact in binary, which allows comparing text.
    line->setPose(Pose(vtl::rob::PosTemplate<double>(-5, 0, 1.25)));
    EXPECT_EQ(text(line, 1), "-5 0 1.25");
    EXPECT_EQ(text(line, 2), "95 0 1.75") << "End - Start kept";
    // The pose is Start without a rotation; the direction of the line lives in End alone.
    expectSamePose(line->getPose(), Pose(vtl::rob::PosTemplate<double>(-5, 0, 1.25)), "origin, unturned");

    // 90 degrees about z, then shifted by (1, 2, 3).
    const vtl::rob::Transform quarter(vtl::rob::OrientTemplate<double>(std::sqrt(0.5), 0, 0, std::sqrt(0.5)),
                                      Vec3(1, 2, 3));
    line->setPropertyValue(1, "0 0 0");
    line->setPropertyValue(2, "100 0 0");
    // Start (0, 0, 0) only takes the shift and lands on (1, 2, 3). End (100, 0, 0) turns to (0,
    // 100, 0) and is then shifted to (1, 102, 3).
    line->transform(quarter);
    // Numbers are compared here with a tolerance, because sqrt(0.5) is rounded. The any_cast
    // throws unless the property holds exactly this vector type.
    const Vec3 start = std::any_cast<Vec3>(line->getPropertyValueImpl(1));
    const Vec3 end = std::any_cast<Vec3>(line->getPropertyValueImpl(2));
    EXPECT_NEAR(start.x, 1, 1e-9);
    EXPECT_NEAR(start.y, 2, 1e-9);
    EXPECT_NEAR(end.x, 1, 1e-9);
    EXPECT_NEAR(end.y, 102, 1e-9);
    EXPECT_NEAR(end.z, 3, 1e-9);

    auto* plane = build<PlaneSensor>("PlaneSensor", "PlaneSensor_1");
    plane->transform(quarter);
    const Vec3 axis1 = std::any_cast<Vec3>(plane->getPropertyValueImpl(2));
    const Vec3 axis2 = std::any_cast<Vec3>(plane->getPropertyValueImpl(3));
    // Axes are directions: they turn but take no shift. (100, 0, 0) becomes (0, 100, 0), not (1,
    // 102, 3), and (0, 100, 0) becomes (-100, 0, 0).
    EXPECT_NEAR(axis1.y, 100, 1e-9);
    EXPECT_NEAR(axis2.x, -100, 1e-9);
    EXPECT_EQ(text(plane, 1), "1 2 3");
    // This pose has no rotation, yet it does not turn the axes back: setPose moves the origin
    // only.
    plane->setPose(Pose(vtl::rob::PosTemplate<double>(7, 8, 9)));
    EXPECT_EQ(text(plane, 1), "7 8 9");
    EXPECT_NEAR(std::any_cast<Vec3>(plane->getPropertyValueImpl(2)).y, 100, 1e-9) << "axes unchanged";
}

TEST_F(SensorTest, APickedPointIsShownRelativeToTheParentAndForAxesToTheEditedOrigin)
{
    auto* holder = part("Holder", Pose(vtl::rob::PosTemplate<double>(500, 0, 0)));
    auto* plane = build<PlaneSensor>("PlaneSensor", "PlaneSensor_1");
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    plane->setVisualParent(holder->getId());
    line->setVisualParent(holder->getId());
    // Texts under edit, keyed by property id. The plane's stored origin is still 0 0 0, so a
    // result of 90 instead of 100 proves that the edited one is used.
    const std::unordered_map<unsigned, std::string> editing{{1, "10 0 0"}, {2, "100 0 0"}};
    struct Case {
        vtl::smartcomp::SmartComponent* sensor;
        unsigned id;
        Vec3 shown;
    };
    // The picked x is 600 and the parent stands at 500, so a point shows 100. An axis also loses
    // the edited origin's 10 and shows 90. Id 4 is no vector to edit and passes 600 through. The
    // line's End is a point, so Start is not subtracted.
    for (const Case& c : {Case{plane, 2, {90, 1, 2}}, Case{plane, 3, {90, 1, 2}}, Case{plane, 1, {100, 1, 2}},
                          Case{plane, 4, {600, 1, 2}}, Case{line, 2, {100, 1, 2}}}) {
        const Vec3 shown = c.sensor->getDisplayVec3(c.id, editing, 600, 1, 2);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-9) << c.sensor->getName() << " " << c.id;
        EXPECT_NEAR(shown.y, c.shown.y, 1e-9);
        EXPECT_NEAR(shown.z, c.shown.z, 1e-9);
    }
}

TEST_F(SensorTest, AHitBodyIsReportedAsItsTopObjectBelowUserComponentsAndAtLinks)
{
    using plugin::smart::SensedObjectFrom;
    auto* top = part("Top");
    auto* inner = part("Inner");
    inner->setObjParent(top->getId());
    top->setObjParentAsDefault();
    // The search climbs from the hit object to its topmost ancestor; an object at the top yields
    // itself.
    EXPECT_EQ(SensedObjectFrom(inner->getId()), top->getId());
    EXPECT_EQ(SensedObjectFrom(top->getId()), top->getId());

    auto* user = build<plugin::smart::UserComponent>("UserComponent", "UserComponent_1");
    auto* held = part("Held");
    held->setObjParent(user->getId());
    EXPECT_EQ(SensedObjectFrom(held->getId()), held->getId()) << "the part, not the component";

    // A part hung under a link of a mechanism (a part stands in for the
    // mechanism object).
    auto* mechanism = part("Mechanism");
    mechanism->setObjParentAsDefault();
    auto element = vtl::GetStationElem()
                       ->appendObject("device", sdf::SdfManager::GenerateNextId(), "Device_1")
                       ->appendObject("link", sdf::SdfManager::GenerateNextId(), "Link_1");
    auto* link = vtl::layout::Link::Create(element, mechanism);
    link->setObjParent(mechanism->getId());
    auto* tool = part("Hung");
    tool->setObjParent(link->getId());
    // The climb stops at the link and does not go on to the mechanism above it.
    EXPECT_EQ(SensedObjectFrom(tool->getId()), link->getId());
    EXPECT_EQ(SensedObjectFrom(0), 0u);
    // The link is taken out of the manager before it is freed, so that no lookup by id can return
    // a deleted object.
    sdf::SdfManager::Remove(link->getId());
    delete link;

    // The last sensed object is the one the sensor uses.
    auto* line = build<LineSensor>("LineSensor", "LineSensor_1");
    // A new sensor has sensed nothing, which is stored as id 0, so 0 matches and a real id does
    // not.
    EXPECT_TRUE(line->isObjectUsed(0));
    EXPECT_FALSE(line->isObjectUsed(top->getId()));
}

} // namespace

/*
 * Checks how process operations write their path generation, entry/exit and approach/retract
 * settings into child elements, and how path generation settings are read back. A record is filled
 * in memory and written through ProcessOperation::Build or through Writers, which calls the
 * private savers directly. The resulting element is then checked text by text, and for
 * PathGenParams it is also loaded again and compared with the record. Entry/exit and
 * approach/retract settings are checked in the written direction only.
 */
#include "OperationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using namespace vtl::process;
using vtl::task::ProcessOperation;
using Writers = vtl::task::ProcessOperationWriters;

// GoogleTest constructs a new fixture for each TEST_F, so the elements one test writes are not
// seen by the next. Station-level operations still registered after a test body are removed by the
// base class destructor.
class PathGen : public ::testing::Test, public OperationFixture
{
public:
    // A bare operation element of the task, as the writers get it.
    ElementPtr bare() { return operationElement(task->getElement(), "Process"); }
};

// Neighbouring angles get different values, for example workAngle 3.5 and travelAngle 4.5, so a
// writer or loader that swaps them fails in expectSame. A field added to PathGenParams needs a
// line both here and in expectSame; otherwise the round trip does not cover it.
PathGenParams everyFieldSet()
{
    PathGenParams p;
    p.sphericalInterpolation = true;
    p.zRotation = true;
    p.linearInterpolation = false;
    p.sphSpinAngle = 1.5;
    p.sphEndSpinAngle = 2.5;
    p.workAngle = 3.5;
    p.travelAngle = 4.5;
    p.spinAngle = 5.5;
    p.endWorkAngle = 6.5;
    p.endTravelAngle = 7.5;
    p.endSpinAngle = 8.5;
    p.normalOffset = 0.25;
    // The negative value shows that the sign survives writing and reading.
    p.sideOffset = -0.75;
    p.movementAxis = Axis::NegY;
    p.normalAxis = Axis::NegZ;
    p.alternating = true;
    p.mergePaths = false;
    p.createMultipleOperations = true;
    p.approximationType = ApproximationType::Circular;
    p.minDistance = 0.3;
    p.maxDistance = 12.0;
    p.maxAngle = 15.0;
    p.maxRadius = 500.0;
    p.tolerance = 0.01;
    p.targetSpacing = 2.5;
    p.speed = 11;
    p.zone = 12;
    p.workobject = 13;
    p.tooldata = 14;
    return p;
}

// Uses EXPECT_EQ field by field, so one run reports each field that differs instead of stopping at
// the first. Doubles are compared without a tolerance: a value such as 0.01 has to come back from
// the element exactly as it was written.
void expectSame(const PathGenParams& a, const PathGenParams& b)
{
    EXPECT_EQ(a.sphericalInterpolation, b.sphericalInterpolation);
    EXPECT_EQ(a.zRotation, b.zRotation);
    EXPECT_EQ(a.linearInterpolation, b.linearInterpolation);
    EXPECT_EQ(a.sphSpinAngle, b.sphSpinAngle);
    EXPECT_EQ(a.sphEndSpinAngle, b.sphEndSpinAngle);
    EXPECT_EQ(a.workAngle, b.workAngle);
    EXPECT_EQ(a.travelAngle, b.travelAngle);
    EXPECT_EQ(a.spinAngle, b.spinAngle);
    EXPECT_EQ(a.endWorkAngle, b.endWorkAngle);
    EXPECT_EQ(a.endTravelAngle, b.endTravelAngle);
    EXPECT_EQ(a.endSpinAngle, b.endSpinAngle);
    EXPECT_EQ(a.normalOffset, b.normalOffset);
    EXPECT_EQ(a.sideOffset, b.sideOffset);
    EXPECT_EQ(a.movementAxis, b.movementAxis);
    EXPECT_EQ(a.normalAxis, b.normalAxis);
    EXPECT_EQ(a.alternating, b.alternating);
    EXPECT_EQ(a.mergePaths, b.mergePaths);
    EXPECT_EQ(a.createMultipleOperations, b.createMultipleOperations);
    EXPECT_EQ(a.approximationType, b.approximationType);
    EXPECT_EQ(a.minDistance, b.minDistance);
    EXPECT_EQ(a.maxDistance, b.maxDistance);
    EXPECT_EQ(a.maxAngle, b.maxAngle);
    EXPECT_EQ(a.maxRadius, b.maxRadius);
    EXPECT_EQ(a.tolerance, b.tolerance);
    EXPECT_EQ(a.targetSpacing, b.targetSpacing);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.zone, b.zone);
    EXPECT_EQ(a.workobject, b.workobject);
    EXPECT_EQ(a.tooldata, b.tooldata);
}

// Two passes are needed to see both texts of each pair: the first record has
// sphericalInterpolation true, linearInterpolation false and alternating true, the second has the
// opposite of each.
TEST_F(PathGen, RoundTripWithTheExactTwoValuedTexts)
{
    // This record is written by Build and the second one by the writer alone, so both routes are
    // held to the same texts.
    const PathGenParams written = everyFieldSet();
    ProcessOperation* process =
        ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, written, {}, {});
    const auto element = process->getElement()->get("path_gen");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->asString("path_alignment_method"), "spherical_interpolation");
    EXPECT_EQ(element->asString("orientation_configuration"), "fixed_orientation");
    EXPECT_EQ(element->asString("pattern"), "Alternating");
    EXPECT_EQ(element->asString("approximation_type"), "Circular");
    expectSame(ProcessOperation::loadPathGenParams(element), written);

    // The other texts of each pair.
    PathGenParams flipped;
    // The other fields keep their defaults, so the second write must also replace earlier values
    // with defaults, such as the tolerance that was 0.01.
    flipped.linearInterpolation = true;
    flipped.approximationType = ApproximationType::Constant;
    // The element fetched before this call is read again after it, so the writer has to update
    // path_gen in place. If it put a new element there instead, the checks below would still see
    // the old texts.
    Writers::pathGen(process->getElement(), flipped);
    EXPECT_EQ(element->asString("path_alignment_method"), "profile_tracking");
    EXPECT_EQ(element->asString("orientation_configuration"), "linear_interpolation");
    EXPECT_EQ(element->asString("pattern"), "Aligned");
    expectSame(ProcessOperation::loadPathGenParams(element), flipped);
}

// Each text differs from the accepted one only in letter case. The loader does not fail on it but
// falls back to false, or to Linear for the approximation type; a comparison that ignored case
// would give true three times and Circular.
TEST_F(PathGen, TextsAreComparedExactly)
{
    auto element = bare()->touch("path_gen");
    element->set("path_alignment_method", "Spherical_Interpolation");
    element->set("orientation_configuration", "Linear_interpolation");
    element->set("pattern", "alternating");
    element->set("approximation_type", "circular");
    const PathGenParams read = ProcessOperation::loadPathGenParams(element);
    EXPECT_FALSE(read.sphericalInterpolation);
    EXPECT_FALSE(read.linearInterpolation);
    EXPECT_FALSE(read.alternating);
    EXPECT_EQ(read.approximationType, ApproximationType::Linear);

    // An approximation type outside the enumeration is written empty and
    // reads as Linear.
    PathGenParams odd;
    odd.approximationType = static_cast<ApproximationType>(7);
    auto operation = bare();
    Writers::pathGen(operation, odd);
    EXPECT_EQ(operation->get("path_gen")->asString("approximation_type"), "");
    EXPECT_EQ(ProcessOperation::loadPathGenParams(operation->get("path_gen")).approximationType,
              ApproximationType::Linear);
}

// A missing element and an empty one are not interchangeable: without an element the tolerance is
// 0.5 and mergePaths is true, while an empty element gives 0.0 and false. Code that creates
// path_gen before loading therefore changes the settings it gets.
TEST_F(PathGen, NoElementGivesTheRecordDefaultsAnEmptyOneTheSchemas)
{
    const PathGenParams record = ProcessOperation::loadPathGenParams(nullptr);
    EXPECT_EQ(record.minDistance, 1.0);
    EXPECT_EQ(record.maxAngle, 30.0);
    EXPECT_EQ(record.maxRadius, 10000.0);
    EXPECT_EQ(record.tolerance, 0.5);
    EXPECT_EQ(record.targetSpacing, 10.0);
    EXPECT_EQ(record.normalAxis, 4u);
    EXPECT_TRUE(record.mergePaths);

    const auto element = bare()->touch("path_gen");
    const PathGenParams schema = ProcessOperation::loadPathGenParams(element);
    EXPECT_EQ(schema.minDistance, 0.1);
    EXPECT_EQ(schema.maxAngle, 0.0);
    EXPECT_EQ(schema.maxRadius, 0.0);
    EXPECT_EQ(schema.tolerance, 0.0);
    EXPECT_EQ(schema.targetSpacing, 0.0);
    // Of the values checked on both sides, this is the one that agrees: 4 with and without an
    // element.
    EXPECT_EQ(schema.normalAxis, 4u);
    EXPECT_FALSE(schema.mergePaths);
    EXPECT_FALSE(schema.sphericalInterpolation);
    // Reading completed the element.
    EXPECT_TRUE(element->exists("min_distance"));
    EXPECT_TRUE(element->exists("merge_paths"));
}

TEST_F(PathGen, WritingTwiceKeepsOneElementOfEachWithTheSecondValues)
{
    auto operation = bare();
    PathGenParams pathGen;
    EntryAndExitParams entryExit;
    ApproachRetractParams approach;
    Writers::pathGen(operation, pathGen);
    Writers::entryExit(operation, entryExit);
    Writers::approachRetract(operation, approach);
    pathGen.tolerance = 0.2;
    entryExit.entryLineLength = 4.0;
    approach.feedHeight = 9.0;
    Writers::pathGen(operation, pathGen);
    Writers::entryExit(operation, entryExit);
    Writers::approachRetract(operation, approach);

    // A lookup by name returns a single element and would not reveal a second one beside it, so
    // the labels of the children are counted.
    const auto labels = childLabels(operation);
    for (const char* label : {"path_gen", "entry_exit", "approach_retract"})
        EXPECT_EQ(std::count(labels.begin(), labels.end(), label), 1) << label;
    EXPECT_EQ(operation->get("path_gen")->asDouble("tolerance"), 0.2);
    EXPECT_EQ(operation->get("entry_exit")->asDouble("entry_line_length"), 4.0);
    EXPECT_EQ(operation->get("approach_retract")->asDouble("feed_height"), 9.0);
}

// Methods, sides and motion types are stored as the names of their enumerators, and a side outside
// the enumeration, here 7, as an empty text. The axis is stored as a number instead, so NegX reads
// back as 1.
TEST_F(PathGen, EntryExitAndApproachRetractAreWrittenByName)
{
    EntryAndExitParams entryExit;
    entryExit.enabled = true;
    entryExit.entryMethod = EntryExitMethod::LineAndArc;
    entryExit.entrySide = EntryExitSide::Left;
    entryExit.exitMethod = EntryExitMethod::PerpendicularLine;
    entryExit.exitSide = static_cast<EntryExitSide>(7);
    entryExit.exitArcAngle = 45.0;
    ApproachRetractParams approach;
    approach.initialMotionType = ApproachMotionType::MoveJ;
    approach.clearanceMotionType = ApproachMotionType::MoveL;
    approach.approachMotionType = ApproachMotionType::MoveC;
    approach.axis = Axis::NegX;
    approach.clearanceSpeed = 21;

    ProcessOperation* process =
        ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, {}, entryExit, approach);
    const auto ee = process->getElement()->get("entry_exit");
    EXPECT_TRUE(ee->asBool("enabled"));
    EXPECT_EQ(ee->asString("entry_method"), "LineAndArc");
    EXPECT_EQ(ee->asString("entry_side"), "Left");
    EXPECT_EQ(ee->asString("exit_method"), "PerpendicularLine");
    EXPECT_EQ(ee->asString("exit_side"), "");
    EXPECT_EQ(ee->asDouble("exit_arc_angle"), 45.0);

    const auto ar = process->getElement()->get("approach_retract");
    EXPECT_EQ(ar->asString("initial_motion_type"), "MoveJ");
    EXPECT_EQ(ar->asString("clearance_motion_type"), "MoveL");
    EXPECT_EQ(ar->asString("approach_motion_type"), "MoveC");
    EXPECT_EQ(ar->asUInt("axis"), 1u);
    EXPECT_EQ(ar->asUInt("clearance_speed"), 21u);
    // Tests for absence, not for a false value: the writer adds neither of these names to
    // approach_retract.
    EXPECT_FALSE(ar->exists("entry_enabled"));
    EXPECT_FALSE(ar->exists("exit_enabled"));
}

} // namespace
} // namespace tasktest

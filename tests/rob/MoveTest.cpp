/*
 * Checks the motion records: the kind number each type carries, the values a fresh record starts
 * with, and what survives copying, moving and deletion through the base type. Records own their
 * work object's text but share the program text by pointer. A record's kind comes from its type
 * and stays right after assignment.
 */
#include "rob/Move.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

using namespace vtl::rob;

namespace {

// Only x varies, so pos.x alone tells targets apart.
RobTarget targetAt(double x)
{
    return RobTarget(Pose(Pos(x, 2, 3), Orient(0, 1, 0, 0)));
}

} // namespace

TEST(Move, KindsAndDefaults)
{
    EXPECT_EQ(MoveL().kind, 0u);
    EXPECT_EQ(MoveC().kind, 1u);
    EXPECT_EQ(MoveJ().kind, 2u);
    EXPECT_EQ(MoveAbsJ().kind, 3u);
    EXPECT_EQ(Move().kind, Move::NoKind);

    const MoveAbsJ move;
    EXPECT_FALSE(move.robJoint.isValid());
    EXPECT_FALSE(move.jointTarget.robJoint.isValid());
    EXPECT_FALSE(move.jointTarget.extJoint.valid());
    EXPECT_TRUE(move.zone == ZoneData::fine);
    // Zone equality ignores cnt, so it needs its own check.
    EXPECT_EQ(move.zone.cnt, ZoneData::fine.cnt);
    EXPECT_EQ(move.instructionId, 0u);
    EXPECT_EQ(move.speed.v_tcp, 0);
    EXPECT_EQ(move.speed.v_reax, 0);
    EXPECT_TRUE(move.target.getPose().isIdentity());
    EXPECT_TRUE(move.tool.robhold);
    EXPECT_TRUE(move.wobj.ufprog);
    EXPECT_EQ(move.sourceFile, nullptr);
}

TEST(Move, CopiesCarryEveryField)
{
    // Comparing const char pointers with EXPECT_EQ compares addresses. The record holds the
    // pointer and not a copy of the text, so the text must outlive every record that refers to it.
    const char* const program = "MODULE main\n  MoveC p1, p2, v100, z10, tool0;\nENDMODULE";
    MoveC original;
    original.target = targetAt(1);
    original.circlePoint = targetAt(7);
    original.instructionId = 42;
    original.programPointer = 12;
    original.sourceFile = program;
    original.speed = SpeedData::v100;
    original.zone = ZoneData::z10;
    original.wobj = WObjData(false, false, "track", Pose(), Pose());

    MoveC copy(original);
    MoveC assigned;
    assigned = original;
    for (const MoveC* move : {&copy, &assigned}) {
        EXPECT_EQ(move->kind, 1u);
        EXPECT_EQ(move->target.pos.x, 1);
        EXPECT_EQ(move->circlePoint.pos.x, 7);
        EXPECT_EQ(move->instructionId, 42u);
        EXPECT_EQ(move->programPointer, 12);
        EXPECT_EQ(move->sourceFile, program);
        EXPECT_EQ(move->speed.v_tcp, 100);
        EXPECT_TRUE(move->zone == ZoneData::z10);
        EXPECT_EQ(move->wobj.ufmec, "track");
    }
    // The work object's unit name is the copy's own.
    original.wobj.ufmec = "other";
    EXPECT_EQ(copy.wobj.ufmec, "track");

    // Comes after the checks on copy, whose contents are not relied on once moved from.
    MoveC moved(std::move(copy));
    EXPECT_EQ(moved.wobj.ufmec, "track");
    EXPECT_EQ(moved.circlePoint.pos.x, 7);
    EXPECT_EQ(moved.sourceFile, program);

    MoveAbsJ absolute;
    absolute.jointTarget = JointTarget(RobJoint(1, 2, 3, 4, 5, 6));
    MoveAbsJ absoluteCopy;
    absoluteCopy = absolute;
    EXPECT_EQ(absoluteCopy.kind, 3u);
    EXPECT_EQ(absoluteCopy.jointTarget.robJoint.j6, 6);
}

TEST(Move, ExternalAxesOfTheEndPointOnly)
{
    MoveL linear;
    EXPECT_FALSE(linear.hasExtJoint());
    linear.target.extJoint.setJointValue(1, 250);
    EXPECT_TRUE(linear.hasExtJoint());

    // An axis set on the circle point does not count; one on the end point does, negative values
    // included.
    MoveC circular;
    circular.circlePoint.extJoint.setJointValue(1, 250);
    EXPECT_FALSE(circular.hasExtJoint());
    circular.target.extJoint.setJointValue(3, -10);
    EXPECT_TRUE(circular.hasExtJoint());
}

// The motion controller owns records through base pointers.
TEST(Move, RecordsAreDeletedThroughTheBase)
{
    // Deleting a MoveC through a Move pointer is undefined without a virtual destructor, so this
    // stops the build instead.
    static_assert(std::has_virtual_destructor_v<Move>);
    std::unique_ptr<Move> record = std::make_unique<MoveC>();
    static_cast<MoveC&>(*record).circlePoint = targetAt(3);
    EXPECT_EQ(record->kind, 1u);
    EXPECT_NE(dynamic_cast<MoveC*>(record.get()), nullptr);
    record.reset();
}

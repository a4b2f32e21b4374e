// The approach/retract and entry/exit pages of the operation dialog.
#include "ModelSupport.h"

#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"

#include "sdformat/Element.h"
#include "sdformat/ObjectType.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <QSignalSpy>

namespace {

using plugin::process::AddApproachRetractInstModel;
using plugin::process::AddEntryAndExitPaneModel;
using processtest::ModelTest;
using sdf::ObjectType;
using vtl::process::ApproachMotionType;

// Gives the tests a way to store an operation with chosen settings and then edit its element tree
// directly. A model's loadOperation() can thus be fed records with missing or unknown entries,
// which the parameter structs alone can't express.
class SettingsModelTest : public ModelTest
{
protected:
    // A process operation storing both records.
    unsigned storeWith(const vtl::process::EntryAndExitParams& entryExit,
                       const vtl::process::ApproachRetractParams& approachRetract)
    {
        // The id is reserved up front and is all the caller gets back; the tests hand it to
        // loadOperation() and element() to reach the stored operation.
        const unsigned id = next();
        vtl::task::ProcessOperation::Build(id, task->getId(), "Process", 0, 0, nullptr, {}, entryExit,
                                           approachRetract);
        return id;
    }
    // The id must belong to an existing object, because the lookup result is dereferenced
    // unchecked. Changes made through the returned element reach the stored record itself, so they
    // have to come before the loadOperation() that should see them.
    std::shared_ptr<sdf::Element> element(unsigned id, const char* child)
    {
        return sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get(child);
    }
    // Looks the name up in the fixture's own task at the moment of the call. Speeds are compared
    // by id, and the same name in another task has a different id.
    unsigned speedNamed(const std::string& name) { return task->getSpeedId(name); }
};

TEST_F(SettingsModelTest, ApproachRetractParamsFromDefaultsAndOddValues)
{
    AddApproachRetractInstModel model;
    // This is a copy, so later setter calls don't show in it; the checks further down call
    // params() again.
    auto p = model.params();
    EXPECT_EQ(p.initialMotionType, ApproachMotionType::MoveJ);
    EXPECT_EQ(p.clearanceMotionType, ApproachMotionType::MoveL);
    EXPECT_EQ(p.approachMotionType, ApproachMotionType::MoveL);
    EXPECT_EQ(p.axis, 5u) << "against the tool axis, out of the part";
    EXPECT_EQ(p.clearanceDistance, 100.0);
    EXPECT_EQ(p.approachDistance, 50.0);
    EXPECT_EQ(p.feedHeight, 5.0);
    EXPECT_TRUE(p.enabled && p.clearanceEnabled && p.approachEnabled && p.feedEnabled && p.beginEndOnly);
    // ASSERT rather than EXPECT, since at(0) on an empty list would abort the run.
    ASSERT_EQ(model.allowedMotionTypes().size(), 2);
    EXPECT_EQ(model.allowedMotionTypes().at(0).value<ObjectType>(), ObjectType::MoveJ);

    // What the pane's list writes (a plain number) counts as the type.
    EXPECT_TRUE(model.setProperty("initialMotionType", int(ObjectType::MoveL)));
    EXPECT_EQ(model.params().initialMotionType, ApproachMotionType::MoveL);
    // An empty variant, a word and a motion type outside the allowed two each read back as MoveJ.
    // Clearance starts as MoveL, so this shows a fixed fallback and not a return to the default.
    for (const QVariant& odd : {QVariant(), QVariant(QStringLiteral("sideways")), QVariant(int(ObjectType::MoveC))}) {
        model.setClearanceMotionType(odd);
        EXPECT_EQ(model.params().clearanceMotionType, ApproachMotionType::MoveJ) << odd.toString().toStdString();
    }
    // An axis of 7 reads back as 4, not as the earlier 5, so the previous value isn't kept.
    // Setting 5 afterwards shows that 5 itself passes through unchanged.
    model.setProperty("axis", 7);
    EXPECT_EQ(model.params().axis, 4u);
    model.setProperty("axis", 5);
    EXPECT_EQ(model.params().axis, 5u);
}

TEST_F(SettingsModelTest, ApproachRetractSpeedsFollowTheTask)
{
    AddApproachRetractInstModel model;
    // The id is a real speed of the fixture's task, but the model has no task to check it against,
    // so it reads 0.
    model.setInitialSpeed(speedNamed("v300"));
    EXPECT_EQ(model.initialSpeed(), 0u) << "no task yet";

    model.setTaskId(0);
    model.setTaskId(999999);
    EXPECT_EQ(model.taskId(), 0u);

    // The spy starts after the two ids that left the task at 0, so the count of 1 covers just the
    // switch to the real task.
    QSignalSpy approach(&model, &AddApproachRetractInstModel::approachSpeedChanged);
    model.setTaskId(task->getId());
    EXPECT_EQ(model.initialSpeed(), speedNamed("v150"));
    EXPECT_EQ(model.clearanceSpeed(), speedNamed("v100"));
    EXPECT_EQ(model.approachSpeed(), speedNamed("v50"));
    EXPECT_EQ(approach.count(), 1);

    model.setClearanceSpeed(speedNamed("v300"));
    EXPECT_EQ(model.clearanceSpeed(), speedNamed("v300"));
    // Zero is accepted as "no speed" and stays 0, unlike an unusable id, which is replaced by the
    // default.
    model.setClearanceSpeed(0);
    EXPECT_EQ(model.clearanceSpeed(), 0u);
    // Another task's speed, or something that is no speed, gives the default.
    vtl::task::Task* other = s.buildTask("R2");
    // Both tasks have a "v300", so a match by name would give this task's v300. Getting v100 shows
    // that the id has to belong to the model's own task.
    model.setClearanceSpeed(other->getSpeedId("v300"));
    EXPECT_EQ(model.clearanceSpeed(), speedNamed("v100"));
    model.setApproachSpeed(zone);
    EXPECT_EQ(model.approachSpeed(), speedNamed("v50"));

    // A task without "v50": the approach speed is 0.
    vtl::task::DataItem::Remove(other->getSpeedId("v50"));
    // The speed must be removed before this call, because switching tasks is what picks the new
    // defaults. Initial speed finds v150 in the new task, while approach speed finds no v50 and
    // doesn't keep the old task's id.
    model.setTaskId(other->getId());
    EXPECT_EQ(model.initialSpeed(), other->getSpeedId("v150"));
    EXPECT_EQ(model.approachSpeed(), 0u);
}

TEST_F(SettingsModelTest, FaceContouringClearsRootOperationOnlyOnce)
{
    AddApproachRetractInstModel model;
    // Created before the first type is set, so the final count of 1 also proves that type 3 emits
    // nothing and that repeating type 8 doesn't signal again.
    QSignalSpy changed(&model, &AddApproachRetractInstModel::rootOperationOnlyChanged);
    model.setOperationType(3);
    EXPECT_TRUE(model.property("rootOperationOnly").toBool());
    model.setOperationType(8);
    model.setOperationType(8);
    EXPECT_FALSE(model.property("rootOperationOnly").toBool());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsModelTest, ApproachRetractLoadsWhatWasStored)
{
    vtl::process::ApproachRetractParams stored;
    // The values differ from the model's defaults (MoveJ, MoveL, axis 5, 100.0, feed on), so a
    // field that loading skipped would show up.
    stored.initialMotionType = ApproachMotionType::MoveL;
    stored.clearanceMotionType = ApproachMotionType::MoveJ;
    stored.axis = 2;
    stored.clearanceDistance = 80.0;
    stored.feedEnabled = false;
    stored.initialSpeed = speedNamed("v300");
    stored.clearanceSpeed = speedNamed("v200");
    const unsigned id = storeWith({}, stored);
    const unsigned plain = buildProcess(task->getId())->getId();
    // The element may be absent, hence the null check; either way the plain operation ends up
    // without the record.
    if (auto stored = element(plain, "approach_retract"))
        stored->removeFromParent();

    AddApproachRetractInstModel model;
    model.setTaskId(task->getId());
    model.loadOperation(plain);
    EXPECT_EQ(model.params().axis, 5u) << "no stored settings change nothing";

    // A stored speed the task lost falls back; a missing setting keeps the
    // model's value; an unknown motion-type name too.
    vtl::task::DataItem::Remove(speedNamed("v200"));
    // These edits come after the operation was stored and before it is loaded, so the model meets
    // a record that is incomplete and partly unreadable.
    element(id, "approach_retract")->remove("feed_height");
    element(id, "approach_retract")->set("approach_motion_type", std::string("MoveSideways"));
    // 7.5 differs from the default 5.0, so a load that reset the missing setting would be noticed.
    // It is set before the spy exists, which keeps this change out of the count.
    model.setProperty("feedHeight", 7.5);
    QSignalSpy feed(&model, &AddApproachRetractInstModel::feedHeightChanged);
    model.loadOperation(id);

    const auto p = model.params();
    EXPECT_EQ(p.initialMotionType, ApproachMotionType::MoveL);
    EXPECT_EQ(p.clearanceMotionType, ApproachMotionType::MoveJ);
    EXPECT_EQ(p.approachMotionType, ApproachMotionType::MoveL);
    EXPECT_EQ(p.axis, 2u);
    EXPECT_EQ(p.clearanceDistance, 80.0);
    EXPECT_FALSE(p.feedEnabled);
    EXPECT_EQ(p.feedHeight, 7.5);
    EXPECT_EQ(p.initialSpeed, speedNamed("v300"));
    // The record still holds the id of the removed v200, so the clearance default v100 takes its
    // place.
    EXPECT_EQ(p.clearanceSpeed, speedNamed("v100"));
    // The load signals once even though the height stays at 7.5.
    EXPECT_EQ(feed.count(), 1);
    // Guards against a lookup that creates a missing child with a default value, which would alter
    // the operation merely by opening it.
    EXPECT_FALSE(element(id, "approach_retract")->exists("feed_height")) << "reading adds nothing";
}

TEST_F(SettingsModelTest, EntryExitDefaultsOverlapAndLoading)
{
    AddEntryAndExitPaneModel model;
    auto p = model.params();
    EXPECT_FALSE(p.enabled || p.entryEnabled || p.exitEnabled);
    EXPECT_EQ(p.entryMethod, vtl::process::EntryExitMethod::TangentLine);
    EXPECT_EQ(p.exitSide, vtl::process::EntryExitSide::Right);
    EXPECT_EQ(p.entryLineLength, 10.0);
    EXPECT_EQ(p.exitArcRadius, 10.0);
    EXPECT_EQ(p.entryArcAngle, 90.0);
    EXPECT_EQ(p.closedLoopOverlap, 0.0);

    // Type 3 alone leaves the overlap hidden, but after a visit to type 8 it stays visible under
    // type 3. The result depends on the earlier selection, so the order of these calls matters.
    model.setOperationType(3);
    EXPECT_FALSE(model.closedLoopOverlapVisible());
    model.setOperationType(8);
    model.setOperationType(3);
    EXPECT_TRUE(model.closedLoopOverlapVisible());

    vtl::process::EntryAndExitParams stored;
    // The fields set here that are removed again below differ from the model's defaults, so the
    // checks can tell a value read from the record from one the model already had.
    stored.enabled = true;
    stored.entryEnabled = true;
    stored.entryMethod = vtl::process::EntryExitMethod::Arc;
    stored.entrySide = vtl::process::EntryExitSide::Left;
    stored.exitSide = vtl::process::EntryExitSide::Left;
    stored.entryLineLength = 33.0;
    stored.closedLoopOverlap = 4.0;
    stored.exitMethod = vtl::process::EntryExitMethod::LineAndArc;
    const unsigned id = storeWith(stored, {});
    for (const char* optional : {"closed_loop_overlap", "enabled", "entry_side", "exit_side"})
        element(id, "entry_exit")->remove(optional);
    // Replaces the stored LineAndArc, so the TangentLine expected below can only be the model's
    // own value.
    element(id, "entry_exit")->set("exit_method", std::string("Spiral"));

    model.loadOperation(id);
    p = model.params();
    // The record was stored with enabled true, but the entry is gone, so the model stays at false.
    // The entry side (Left stored, Right expected) and the overlap (4.0 stored, 0.0 expected) work
    // the same way.
    EXPECT_FALSE(p.enabled);
    EXPECT_TRUE(p.entryEnabled);
    EXPECT_EQ(p.entryMethod, vtl::process::EntryExitMethod::Arc);
    EXPECT_EQ(p.entryLineLength, 33.0) << "an arc keeps its line length";
    EXPECT_EQ(p.entrySide, vtl::process::EntryExitSide::Right);
    EXPECT_EQ(p.exitMethod, vtl::process::EntryExitMethod::TangentLine) << "unknown name keeps the value";
    EXPECT_EQ(p.closedLoopOverlap, 0.0);
}

}  // namespace

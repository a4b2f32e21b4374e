/*
 * Drives the shared action registry through its public calls: a callable is registered under a
 * name together with a receiver object, then invoked by that name with a list of arguments. The
 * callable itself takes no parameters; it reads its arguments and hands back its result through
 * MethodAction, with the receiver as the key. Since one manager serves all the tests, actions are
 * tied to receivers that die with the test. Failures come back as an invalid variant or as false,
 * not as exceptions.
 */
#include "esys/ActionCommand.h"
#include "esys/ActionManager.h"
#include "esys/MethodAction.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <stdexcept>

using vtl::ActionManager;
using vtl::MethodAction;

namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    // Each test's actions belong to this receiver and vanish with it.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    // Borrowed from inst(), so the fixture neither creates nor deletes it, and a registration
    // without a receiver, such as a delete command, is not undone between tests.
    ActionManager* actions = ActionManager::inst();
};

TEST_F(ActionManagerTest, InvokedByNameWithOrWithoutPrefix_WithArgumentsAndResult)
{
    QObject* r = receiver.get();
    actions->registerSlot(QStringLiteral("vtl.addNumbers"), r, [r] {
        // With {2, 40} this gives 2 + 40 = 42. With {5} alone, argument 1 is an invalid variant
        // whose toInt() is 0, so the sum is 5.
        MethodAction::InjectReturn(r, MethodAction::GetArgs(r, 0).toInt() + MethodAction::GetArgs(r, 1).toInt());
    });

    for (const char* name : {"addNumbers", "vtl.addNumbers"}) {
        SCOPED_TRACE(name);
        const QVariant result = actions->invokeAction(QString::fromLatin1(name), {2, 40});
        EXPECT_EQ(result.toInt(), 42);
    }
    // A missing argument reads as an invalid variant.
    EXPECT_EQ(actions->invokeAction(QStringLiteral("addNumbers"), {5}).toInt(), 5);
    EXPECT_FALSE(actions->invokeAction(QStringLiteral("vtl.noSuchAction")).isValid());
}

TEST_F(ActionManagerTest, RegisteredWithoutPrefix_GetsIt)
{
    int runs = 0;
    actions->registerSlot(QStringLiteral("countRuns"), receiver.get(), [&runs] { ++runs; });
    EXPECT_TRUE(actions->hasAction(QStringLiteral("vtl.countRuns")));
    actions->invokeAction(QStringLiteral("vtl.countRuns"));
    EXPECT_EQ(runs, 1);
}

TEST_F(ActionManagerTest, DisabledAction_DoesNotRun_AndFollowsItsBinding)
{
    QProperty<bool> stationOpen(false);
    int runs = 0;
    actions->registerSlot(QStringLiteral("vtl.saveThing"), receiver.get(), [&runs] { ++runs; },
                          Qt::makePropertyBinding(stationOpen));
    // Created after the registration, so it records later changes only. The signal names its
    // action in argument 0 and carries the new state in argument 1.
    QSignalSpy enabledSpy(actions, &ActionManager::enabledChanged);

    EXPECT_FALSE(actions->isEnabled(QStringLiteral("saveThing")));
    EXPECT_FALSE(actions->invokeAction(QStringLiteral("saveThing")).isValid());
    EXPECT_EQ(runs, 0);

    stationOpen = true;
    EXPECT_TRUE(actions->isEnabled(QStringLiteral("saveThing")));
    actions->invokeAction(QStringLiteral("saveThing"));
    EXPECT_EQ(runs, 1);
    // Fatal on purpose: last() must not be called on an empty spy.
    ASSERT_GE(enabledSpy.count(), 1);
    EXPECT_EQ(enabledSpy.last().at(0).toString(), QStringLiteral("vtl.saveThing"));
    EXPECT_TRUE(enabledSpy.last().at(1).toBool());
}

TEST_F(ActionManagerTest, ThrowingAction_IsCaughtReportedAndGivesNoResult)
{
    QObject* r = receiver.get();
    actions->registerSlot(QStringLiteral("vtl.explode"), r, [r] {
        // The result is set before the throw, so the invalid variant expected below shows that a
        // failed action's result is dropped.
        MethodAction::InjectReturn(r, 1);
        throw std::runtime_error("boom");
    });
    QSignalSpy failed(actions, &ActionManager::actionFailed);
    QVariant result;
    EXPECT_NO_THROW(result = actions->invokeAction(QStringLiteral("explode")));
    EXPECT_FALSE(result.isValid());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), QStringLiteral("boom"));
    // The failed invocation left nothing behind for the receiver.
    EXPECT_FALSE(MethodAction::GetArgs(r, 0).isValid());
}

TEST_F(ActionManagerTest, NestedInvocation_KeepsEachActionsArguments)
{
    QObject* outer = receiver.get();
    // A receiver of its own keeps the two running invocations apart, and as a local it takes
    // "vtl.inner" with it when the test ends.
    QObject inner;
    actions->registerSlot(QStringLiteral("vtl.inner"), &inner,
                          [&inner] { MethodAction::InjectReturn(&inner, MethodAction::GetArgs(&inner, 0)); });
    actions->registerSlot(QStringLiteral("vtl.outer"), outer, [outer] {
        const QVariant innerResult = ActionManager::inst()->invokeAction(QStringLiteral("inner"), {QStringLiteral("in")});
        // The outer argument is read only after the nested call has returned, so "out-" + "in"
        // comes out right only if that call left the outer arguments in place.
        MethodAction::InjectReturn(outer, MethodAction::GetArgs(outer, 0).toString() + innerResult.toString());
    });
    EXPECT_EQ(actions->invokeAction(QStringLiteral("outer"), {QStringLiteral("out-")}).toString(),
              QStringLiteral("out-in"));
}

TEST_F(ActionManagerTest, ReceiverDestroyed_RemovesItsActions)
{
    actions->registerSlot(QStringLiteral("vtl.shortLived"), receiver.get(), [] {});
    EXPECT_TRUE(actions->hasAction(QStringLiteral("shortLived")));
    receiver.reset();
    EXPECT_FALSE(actions->hasAction(QStringLiteral("shortLived")));
    EXPECT_FALSE(actions->invokeAction(QStringLiteral("shortLived")).isValid());
}

TEST_F(ActionManagerTest, ActionCommand_KeepsTheArgumentsOfTheRunningAction)
{
    QObject* r = receiver.get();
    // Filled while the action runs but examined after it has ended, so the command must hold its
    // arguments itself.
    std::unique_ptr<vtl::ActionCommand> made;
    actions->registerSlot(QStringLiteral("vtl.makeCommand"), r,
                          [r, &made] { made = std::make_unique<vtl::ActionCommand>(r); });
    actions->invokeAction(QStringLiteral("makeCommand"), {7u, QStringLiteral("name")});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->args(0).toUInt(), 7u);
    EXPECT_EQ(made->args(1).toString(), QStringLiteral("name"));
    EXPECT_FALSE(made->args(2).isValid());
    // Outside the invocation the receiver has no running arguments.
    EXPECT_FALSE(MethodAction::GetArgs(r, 0).isValid());
    EXPECT_FALSE(MethodAction::InjectReturn(r, 1));
}

TEST_F(ActionManagerTest, DeleteObjectCommands_ByType)
{
    unsigned deleted = 0;
    actions->registerObjectDeleteCommand(17, [&deleted](unsigned id) { deleted = id; });
    actions->registerObjectDeleteCommand(18, [](unsigned) { throw std::logic_error("cannot delete"); });

    EXPECT_TRUE(actions->invokeDeleteObjectCommand(17, 42));
    EXPECT_EQ(deleted, 42u);
    EXPECT_FALSE(actions->invokeDeleteObjectCommand(18, 1));  // threw: caught
    EXPECT_FALSE(actions->invokeDeleteObjectCommand(99, 1));  // nothing registered
}

}  // namespace

// The collision-set table and its undo commands over a station document and
// a list-keeping collision service.
#include "GraphicsTestSupport.h"

#include "plugins/graphics/command/CollisionSetCommands.h"
#include "plugins/graphics/model/CollisionSetModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "sdformat/Element.h"
#include "station/StationData.h"

#include <QSignalSpy>

#include <clocale>
#include <string>

namespace {

using namespace graphicstest;
using plugin::graphics::AddCollisionSetCommand;
using plugin::graphics::CollisionSetModel;
using plugin::graphics::ModifyCollisionSetCommand;
using plugin::graphics::RemoveCollisionSetCommand;
using vtl::collision::CollisionSet;

// Wraps ids as the variant list in which the commands take their groups; an empty list stands for
// an empty group.
QVariantList ids(std::initializer_list<uint> values)
{
    QVariantList list;
    for (const uint v : values)
        list.append(v);
    return list;
}

// Fixture that runs commands through the shared undo stack and looks at the outcome from three
// sides: the table model, the service's list and the station's elements. These have to agree after
// every step, including undo and redo.
class CollisionSets : public GraphicsStation {
protected:
    // A singleton that outlives each test, while the service underneath is new every time; its
    // rows therefore have to follow whichever service is installed.
    CollisionSetModel* model = CollisionSetModel::inst();
    vtl::CommandManager* commands = vtl::CommandManager::inst();

    uint add(const QString& name, std::initializer_list<uint> a, std::initializer_list<uint> b)
    {
        auto* command = new AddCollisionSetCommand({name, ids(a), ids(b)});
        // The id is fixed when the command is built, and is read before the command is handed to
        // the stack.
        const uint id = command->collisionSet().id;
        commands->pushInternal(command);
        return id;
    }
    // The service's order of sets, which is also the order of the table's rows.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& set : collision.collisionSets)
            result.push_back(set.name);
        return result;
    }
    // The same sets as the station document holds them, for comparison with names().
    std::vector<std::shared_ptr<sdf::Element>> elements() const
    {
        std::vector<std::shared_ptr<sdf::Element>> result;
        for (const auto& e : vtl::GetStationElem()->children("collisionset"))
            result.push_back(e);
        return result;
    }
    // Each group is a child element holding one object_id child per object, read back in document
    // order.
    static std::vector<unsigned> groupOf(const std::shared_ptr<sdf::Element>& element, const char* group)
    {
        std::vector<unsigned> result;
        for (const auto& id : element->get(group)->children("object_id"))
            result.push_back(id->Get<unsigned>());
        return result;
    }
};

TEST_F(CollisionSets, TheNearMissTextKeepsItsPointUnderACommaLocale)
{
    // Puts the numeric locale back when the test ends, also when an ASSERT returns early. Calling
    // setlocale with a null locale only asks for the current name, which is copied because a later
    // call may overwrite the returned text.
    struct Restore {
        std::string locale = std::setlocale(LC_NUMERIC, nullptr);
        ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
    } restore;
    // A missing locale returns null and leaves the old one active, and the test would then pass
    // without having tried a comma.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the comma locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)";
    add("cell", {11, 12}, {});
    ASSERT_EQ(elements().size(), 1u);
    // Formatting that followed the locale would write 0,000000 here.
    EXPECT_EQ(elements()[0]->asString("nearmiss"), "0.000000");
}

TEST_F(CollisionSets, AddWritesTheElementAndUndoRedoKeepsTheId)
{
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 2);

    const uint id = add("cell", {11, 12}, {});

    ASSERT_EQ(elements().size(), 1u);
    const auto element = elements()[0];
    EXPECT_EQ(element->getId(), id);
    EXPECT_EQ(element->asString("name"), "cell");
    EXPECT_TRUE(element->asBool("active"));
    EXPECT_EQ(element->asString("nearmiss"), "0.000000");
    EXPECT_EQ(groupOf(element, "groupa"), (std::vector<unsigned>{11, 12}));
    ASSERT_TRUE(element->get("groupb")) << "an empty group still has its element";
    EXPECT_TRUE(groupOf(element, "groupb").empty());

    add("second", {}, {});
    // The first undo takes out "second" and the next one "cell", so a single redo brings back
    // "cell".
    commands->undo();
    commands->undo();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(elements().empty());
    commands->redo();
    ASSERT_EQ(collision.collisionSets.size(), 1u);
    const CollisionSet& back = collision.collisionSets[0];
    // The redone set has its first id again, not a newly generated one, so whatever refers to the
    // set by id still finds it.
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.name, "cell");
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.nearMiss, 0.f);
    EXPECT_EQ(back.groups[0], (std::vector<std::uint32_t>{11, 12}));
    // Column 1 holds the name and column 0 the active switch.
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "cell");
    EXPECT_EQ(model->data(model->index(0, 0)).toBool(), true);
    EXPECT_EQ(model->getCollisionSetObjs(0, 0), (QList<uint>{11, 12}));
    // A row past the end gives an empty list and does not throw.
    EXPECT_TRUE(model->getCollisionSetObjs(5, 0).isEmpty());
}

TEST_F(CollisionSets, ModifySwitchesTheSetBackOnKeepsItsNearMissAndMovesItLast)
{
    const uint first = add("first", {1}, {2});
    add("second", {3}, {4});
    // Switched off in the table and given a near-miss distance by a loaded station.
    ASSERT_TRUE(model->setData(model->index(0, 0), false));
    collision.collisionSets[0].nearMiss = 2.5f;

    // The leading 0 is the table row, not a set id. The command takes the old set out and appends
    // the changed one under the same id, so first, second becomes second, renamed.
    commands->pushInternal(new ModifyCollisionSetCommand({0, "renamed", ids({5, 6}), ids({7})}));
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "renamed"}));
    const CollisionSet& changed = collision.collisionSets[1];
    EXPECT_EQ(changed.id, first);
    EXPECT_TRUE(changed.active);
    // The command has no near-miss argument: 2.5 is carried over from the old set, and the
    // document holds it with six decimals.
    EXPECT_EQ(changed.nearMiss, 2.5f);
    EXPECT_EQ(changed.groups[0], (std::vector<std::uint32_t>{5, 6}));
    ASSERT_EQ(elements().size(), 2u);
    EXPECT_EQ(elements()[1]->getId(), first);
    EXPECT_TRUE(elements()[1]->asBool("active"));
    EXPECT_EQ(elements()[1]->asString("nearmiss"), "2.500000");
    EXPECT_TRUE(model->data(model->index(1, 0), Qt::CheckStateRole).toBool());

    // Undo also removes and appends, so "first" returns at the end and not in row 0. Its name,
    // groups and switched-off state are those from before the change.
    commands->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(collision.collisionSets[1].active);
    EXPECT_FALSE(elements()[1]->asBool("active"));
    EXPECT_EQ(collision.collisionSets[1].groups[1], (std::vector<std::uint32_t>{2}));
}

TEST_F(CollisionSets, TheFirstOfThreeRemovedAndUndoneComesBackThird)
{
    add("a", {1}, {2});
    add("b", {1}, {3});
    add("c", {2}, {3});
    ASSERT_TRUE(model->setData(model->index(0, 0), false));
    // Removes the set in row 0, which is "a", after its switch was turned off.
    commands->pushInternal(new RemoveCollisionSetCommand({0}));
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(elements().size(), 2u);
    commands->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_FALSE(collision.collisionSets[2].active) << "the copy keeps its own switch";
    EXPECT_EQ(elements()[2]->asString("name"), "a");

    // A row past the table is refused before anything changes.
    EXPECT_THROW(RemoveCollisionSetCommand({7}), std::out_of_range);
    // The test's service throws for an unknown id; the model must let nothing of that out and
    // leave the three rows alone.
    model->removeCollisionSet(999999);
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(CollisionSets, AClearedServiceLeavesAnEmptyTable)
{
    add("a", {1}, {2});
    add("b", {1}, {3});
    ASSERT_EQ(model->rowCount(), 2);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // The service is emptied behind the model's back; without a reset the views would keep two
    // rows that no longer have sets.
    collision.clear();
    EXPECT_EQ(reset.count(), 1) << "the views drop the rows of the closed station";
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(CollisionSets, RenameAndSwitchInTheTableLeaveTheUndoStack)
{
    add("a", {1}, {2});
    // Number of commands on the stack, to show that edits in the table add none.
    const int steps = commands->count();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model->setData(model->index(0, 1), "welding"));
    EXPECT_TRUE(model->setData(model->index(0, 0), false));
    // The table has two columns, so column 2 yields no valid index. This write and the next are
    // refused without a signal, which leaves the count at two.
    EXPECT_FALSE(model->setData(model->index(0, 2), true));
    EXPECT_FALSE(model->setData(QModelIndex(), true));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(commands->count(), steps);
    EXPECT_EQ(collision.collisionSets[0].name, "welding");
    EXPECT_FALSE(collision.collisionSets[0].active);
    EXPECT_EQ(elements()[0]->asString("name"), "welding");
    EXPECT_FALSE(elements()[0]->asBool("active"));
    EXPECT_TRUE(model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_F(CollisionSets, StopOnCollisionPausesOnTheFirstPairOnly)
{
    QSignalSpy pauses(vtl::broker::SignalBrokerPrivate::inst(),
                      &vtl::broker::SignalBrokerPrivate::pauseSimulationOnCollision);
    QSignalSpy switched(model, &CollisionSetModel::collisionStopSimulationChanged);
    model->setCollisionStopSimulation(true);
    // Setting the same value again is silent.
    model->setCollisionStopSimulation(true);
    EXPECT_EQ(switched.count(), 1);

    // A check without a hit must not pause the run, even with the switch on.
    vtl::broker::SignalBroker::detectCollision(1, false, 0, 0);
    EXPECT_EQ(pauses.count(), 0);
    vtl::broker::SignalBroker::detectCollision(2, true, 3, 7);
    EXPECT_EQ(pauses.count(), 1);

    // The model outlives this test, so the switch must not stay on for the next one; the hit of
    // check 3 then passes without a pause.
    model->setCollisionStopSimulation(false);
    vtl::broker::SignalBroker::detectCollision(3, true, 3, 7);
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_EQ(switched.count(), 2);
}

} // namespace

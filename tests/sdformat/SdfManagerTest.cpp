/*
 * Checks the process-wide object registry: how ids are issued, how objects are registered, looked
 * up by id and type and removed, and how all this holds up under several threads. The id counter
 * and the registry are static state shared by the tests, so a test that relies on the counter sets
 * it first. Tests that register objects use id ranges of their own (700s, 800s, 100000 upwards)
 * and take their ids out again. Objects are built over elements of a fresh station, then added,
 * and later lookups go by id alone.
 */
#include "sdformat/SdfManager.h"

#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/SDF.h"

#include "sdformat/SdfTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sdf_manager_test {
namespace {

using sdf::ObjectType;
using sdf::SdfManager;
using sdftest::TestContainer;
using sdftest::TestNode;
using ElementPtr = std::shared_ptr<sdf::Element>;

// Each call builds a separate tree, so tests share no elements. The root is only a temporary here;
// the caller holds just the station.
ElementPtr newStation()
{
    return sdf::SpawnRootElement()->append("station");
}

TEST(SdfManager, PersistentIdsCountUpAndNeverIncludeZero)
{
    // The value set is the next one issued: 4, then 5, which leaves 6 pending for NextId.
    SdfManager::SetNextId(4);
    EXPECT_EQ(SdfManager::GenerateNextId(), 4u);
    EXPECT_EQ(SdfManager::GenerateNextId(), 5u);
    EXPECT_EQ(SdfManager::NextId(), 6u);

    // 0 is what an object gets when its element has no id, so the counter must skip it and begin
    // at 1.
    SdfManager::SetNextId(0);
    EXPECT_EQ(SdfManager::GenerateNextId(), 1u);
    EXPECT_EQ(SdfManager::GenerateNextId(), 2u);
}

TEST(SdfManager, TransientIdsCountDownFromTheTop)
{
    // No other test of this program issues transient ids.
    EXPECT_EQ(SdfManager::GenerateTransientId(), 4294967294u);
    // These exact values hold only for the first two calls in the process, since the test does not
    // reset this counter.
    EXPECT_EQ(SdfManager::GenerateTransientId(), 4294967293u);
}

TEST(SdfManager, CounterAfterALoadPassesEveryIdInTheDocument)
{
    // The stored next_dataid of 5 is lower than the id 17 in use, and 17 sits between smaller ids,
    // so neither the stored value nor the last id gives the right answer.
    const auto document = sdf::SDF::ReadSdfFromString(R"(<sdf version="1.0"><station id="1">
        <next_dataid>5</next_dataid>
        <frame id="3"/><part id="17"/><view_point id="9"/></station></sdf>)");
    const auto root = document->Root();
    EXPECT_EQ(SdfManager::LargestId(*root), 17u);
    // The larger of the stored value and the largest id plus one wins: 5 against 17 + 1 gives 18.
    // Issuing 5 would sooner or later collide with a loaded object.
    SdfManager::SetNextIdAfterLoad(root->asUInt("station/next_dataid"), *root);
    EXPECT_EQ(SdfManager::GenerateNextId(), 18u);
    // A stored value that is already past the ids is kept: 40 against 18 gives 40.
    SdfManager::SetNextIdAfterLoad(40, *root);
    EXPECT_EQ(SdfManager::GenerateNextId(), 40u);
    // With no ids and a stored 0, numbering still starts at 1.
    SdfManager::SetNextIdAfterLoad(0, *newStation());
    EXPECT_EQ(SdfManager::GenerateNextId(), 1u);
}

TEST(SdfManager, RegistersLooksUpAndRemoves)
{
    sdftest::Registered registered;
    const ElementPtr station = newStation();
    // One object is a container and the other a plain node; the typed lookups below depend on that
    // difference.
    TestContainer tool(station->appendObject("tool", 700, "T"), ObjectType::Tool);
    TestNode frame(station->appendObject("frame", 701, "F"), ObjectType::Frame);
    registered.add(&tool);
    // Added directly, not through registered, because this test removes 701 itself. Only the
    // second registration is handed over for cleanup.
    EXPECT_EQ(SdfManager::Add(&frame), &frame);

    try {
        SdfManager::Add(&frame);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "object exists");
    }
    // The id decides, not the object: a different object under 701 is refused too, and the first
    // one stays registered.
    TestNode sameId(station->appendObject("frame", 701, "Other"), ObjectType::Frame);
    EXPECT_THROW(SdfManager::Add(&sameId), std::logic_error);
    EXPECT_EQ(SdfManager::Get(701), &frame);

    EXPECT_TRUE(SdfManager::Exists(700));
    EXPECT_FALSE(SdfManager::Exists(702));
    EXPECT_EQ(SdfManager::Get<sdf::SdfContainer>(700), &tool);
    // An object of another class gives nullptr, whereas an id that is not registered makes the
    // plain Get throw.
    EXPECT_EQ(SdfManager::Get<sdf::SdfContainer>(701), nullptr);
    EXPECT_EQ(sdf::Get<sdf::SdfNode>(701), &frame);
    EXPECT_THROW(SdfManager::Get(702), std::out_of_range);

    // One check under several names.
    EXPECT_TRUE(SdfManager::ExistsAs<sdf::SdfContainer>(700));
    EXPECT_FALSE(SdfManager::ExistsAs<sdf::SdfContainer>(701));
    EXPECT_FALSE(SdfManager::Is<sdf::SdfContainer>(701));
    EXPECT_TRUE(SdfManager::IsA<sdf::SdfNode>(701));
    EXPECT_TRUE(SdfManager::Exists<sdf::SdfNode>(700));
    EXPECT_TRUE(sdf::Contains(701));
    EXPECT_FALSE(sdf::Contains<sdf::SdfContainer>(702));
    // IsA with an ObjectType accepts members of a group, so a Tool counts as a Mechanism.
    // getObjects below compares the exact kind and finds none.
    EXPECT_TRUE(SdfManager::IsA(700, ObjectType::Mechanism));
    EXPECT_FALSE(SdfManager::IsA(701, ObjectType::Mechanism));

    // Exact kinds only; the snapshot stays valid after the registry changes.
    const auto mechanisms = SdfManager::inst()->getObjects(ObjectType::Mechanism);
    EXPECT_TRUE(mechanisms.empty());
    const auto tools = SdfManager::inst()->getObjects(ObjectType::Tool);
    // The whole list is compared, so a Tool left registered by another test would fail this line.
    EXPECT_EQ(tools, (std::vector<SdfManager::Entry>{{700, &tool}}));

    std::vector<unsigned> visited;
    SdfManager::ForEach<sdf::SdfContainer>([&](unsigned id, sdf::SdfContainer*) { visited.push_back(id); });
    EXPECT_NE(std::find(visited.begin(), visited.end(), 700u), visited.end());
    EXPECT_EQ(std::find(visited.begin(), visited.end(), 701u), visited.end());
    int calls = 0;
    // A callback that returns false ends the walk. On the first call ++calls is 1 and 1 < 0 is
    // false, so the count stays at 1.
    SdfManager::ForEach(ObjectType::Frame, [&](unsigned, sdf::SdfObject*) { return ++calls < 0; });
    EXPECT_EQ(calls, 1);

    // The pose is set through the id alone and must arrive in both the object and its element.
    sdf::SetPose(701, vtl::rob::PoseTemplate<double>({0, 0, 5}, {1, 0, 0, 0}));
    EXPECT_EQ(sdf::GetPose(701).pos.z, 5.0);
    EXPECT_EQ(frame.getElement()->asPose("pose").pos.z, 5.0);

    // Removing leaves the object usable and registrable again.
    SdfManager::Remove(701);
    EXPECT_THROW(SdfManager::Get(701), std::out_of_range);
    EXPECT_EQ(frame.getName(), "F");
    // Removing an id that is already gone is allowed and does not throw.
    SdfManager::Remove(701);
    registered.add(&frame);
    EXPECT_EQ(SdfManager::Get(701), &frame);
}

TEST(SdfManager, EraseAllChildrenDeletesTheDirectChildrenOnce)
{
    sdftest::Registered registered;
    const ElementPtr station = newStation();
    TestContainer assembly(station->appendObject("assembly", 800, "A"), ObjectType::Assembly);
    registered.add(&assembly);
    for (unsigned id : {801u, 802u}) {
        // No pointer is kept here: EraseAllChildren deletes these children, so they must come from
        // new and not from the stack.
        SdfManager::Add(new TestNode(station->appendObject("part", id, "P"), ObjectType::Part));
        assembly.addObjChildWithSdf(id);
    }
    // The list now holds 801, 802, 801. Deleting once per entry would free 801 twice.
    assembly.addObjChild(801);

    SdfManager::EraseAllChildren(800);
    EXPECT_FALSE(assembly.hasObjChildren());
    EXPECT_FALSE(SdfManager::Exists(801));
    EXPECT_FALSE(SdfManager::Exists(802));
    // The reference elements stay for the caller to remove.
    EXPECT_EQ(std::distance(assembly.getElement()->children("child").begin(),
                            assembly.getElement()->children("child").end()),
              2);

    // 803 was never registered, so the erase throws and must leave the child list as it was. An
    // unknown parent id such as 804 throws as well.
    assembly.addObjChild(803);
    EXPECT_THROW(SdfManager::EraseAllChildren(800), std::out_of_range);
    EXPECT_EQ(assembly.getObjChildren(), (std::vector<unsigned>{803}));
    EXPECT_THROW(SdfManager::EraseAllChildren(804), std::out_of_range);
}

TEST(SdfManager, ManyThreadsRegisteringAndLookingUpLoseNothing)
{
    constexpr int threads = 8;
    constexpr int perThread = 500;
    const ElementPtr station = newStation();
    std::vector<std::vector<std::unique_ptr<TestNode>>> made(threads);
    // All elements are appended before a thread starts, so the workers share only the registry and
    // the id counter, not a growing tree.
    for (auto& objects : made) {
        for (int i = 0; i < perThread; ++i)
            objects.push_back(std::make_unique<TestNode>(station->append("frame"), ObjectType::Frame));
    }

    SdfManager::SetNextId(100000);
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it while the workers run.
        workers.emplace_back([&, t] {
            try {
                for (auto& object : made[t]) {
                    // The id must be set before Add, which registers the object under it.
                    object->id = SdfManager::GenerateNextId();
                    SdfManager::Add(object.get());
                    if (SdfManager::Get<sdf::SdfNode>(object->id) != object.get())
                        ++failures;
                    // Lookups of other threads' ids race with their registration.
                    SdfManager::Exists(object->id - 1);
                }
            } catch (...) {
                // An exception that leaves a thread function ends the program, so it is counted
                // here and reported after the join.
                ++failures;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(failures.load(), 0);

    std::set<unsigned> ids;
    for (const auto& objects : made) {
        for (const auto& object : objects) {
            ids.insert(object->id);
            EXPECT_EQ(SdfManager::Get(object->id), object.get());
        }
    }
    // 8 * 500 = 4000 different ids show that none was issued twice. The lowest, 100000, and the
    // highest, 103999, show that none was skipped.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(*ids.begin(), 100000u);
    EXPECT_EQ(*ids.rbegin(), 100000u + threads * perThread - 1);
    EXPECT_EQ(SdfManager::inst()->getObjects(ObjectType::Frame).size() >= ids.size(), true);
    // The ids are taken out while made still owns the objects.
    for (const unsigned id : ids)
        SdfManager::Remove(id);
}

} // namespace
} // namespace sdf_manager_test

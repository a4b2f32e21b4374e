/*
 * Tests the MuJoCo collision system from collision sets through the compiled model to the reported
 * pairs. A typical test builds parts in a fake scene, adds sets that pit one group of objects
 * against another, lets the threads settle and then checks for contacts. Changes to the sets show
 * in the list at once, but the model follows later by way of the render thread and a worker, so
 * settle must come before a check. Poses are read for each check, so moving an object needs no
 * settling. Events listens to the broker to see what is announced beside the returned pairs.
 */
#include "collision/FakeScene.h"

#include "broker/SignalBrokerPrivate.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <thread>

using namespace coltest;
using vtl::collision::CollisionPair;
using vtl::collision::CollisionSet;
using vtl::collision::IPoseProvider;

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Order and duplicates are kept and only the distance is dropped, so tests can also count
// contacts.
Pairs idsOf(const std::vector<CollisionPair>& pairs)
{
    Pairs result;
    for (const auto& p : pairs)
        result.emplace_back(p.first, p.second);
    return result;
}

CollisionSet makeSet(std::uint32_t id, std::vector<std::uint32_t> a, std::vector<std::uint32_t> b)
{
    CollisionSet set;
    set.id = id;
    set.name = "set " + std::to_string(id);
    // Index 0 is group A and index 1 is group B; objects are tested across the two, not within
    // one.
    set.groups = {std::move(a), std::move(b)};
    return set;
}

// The broker's collision events while it lives.
struct Events {
    struct Check {
        int number;
        bool collided;
        unsigned first, second;
    };
    std::mutex mutex;
    std::vector<Check> checks;
    int loaded = 0;
    // Stays at -1 if no load was announced or no system was given.
    int compilesAtLoad = -1;
    QMetaObject::Connection a, b;

    explicit Events(vtl::collision::MujocoCollisionSystem* system = nullptr)
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        // A connection without a receiver object runs the lambda in the thread that emits the
        // signal, which is why the records sit behind a mutex.
        a = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::detectCollision,
                             [this](int n, bool hit, uint x, uint y) {
                                 std::lock_guard lock(mutex);
                                 checks.push_back({n, hit, x, y});
                             });
        b = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::collisionLoaded, [this, system] {
            std::lock_guard lock(mutex);
            ++loaded;
            if (system)
                compilesAtLoad = system->compileCount();
        });
    }
    // The lambdas hold this, and the broker may go on emitting after the object is gone, so both
    // connections must be cut here.
    ~Events()
    {
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
};

// Three parts with 100 mm boxes along x: 10 at 0, 20 at 50 (overlapping 10),
// 30 at -90 (overlapping 10 only).
struct ThreeParts : ::testing::Test {
    Rig rig;
    ThreeParts()
    {
        rig.scene().part(10, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
        rig.scene().part(20, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
        rig.scene().part(30, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
        // The three meshes are alike, so only the poses decide: along x, part 10 spans 0 to 100,
        // part 20 spans 50 to 150 and part 30 spans -90 to 10.
        rig.host->setPose(10, 0, 0, 0);
        rig.host->setPose(20, 50, 0, 0);
        rig.host->setPose(30, -90, 0, 0);
    }
    Pairs check() { return idsOf(rig.system->detectCollisions()); }
};

TEST_F(ThreeParts, GroupsPitAAgainstBOnly)
{
    auto& system = *rig.system;
    system.addCollisionSet(makeSet(1, {10, 30}, {20}));
    rig.settle();
    // Parts 10 and 30 overlap by 10 mm but are both in group A, and 30 ends 40 mm short of 20, so
    // one pair is left.
    EXPECT_EQ(check(), (Pairs{{10, 20}}));

    // An object in A of one set and B of another collides through the second.
    system.addCollisionSet(makeSet(2, {30}, {10}));
    rig.settle();
    Pairs pairs = check();
    // Sorted because the test does not rely on the order in which contacts are found.
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (Pairs{{10, 20}, {10, 30}}));

    // Activation is a filter change: no compile; again the same is nothing;
    // a rename touches nothing.
    const int compiles = system.compileCount();
    system.setCollisionSetActive(1, false);
    rig.settle();
    EXPECT_EQ(check(), (Pairs{{10, 30}}));
    system.setCollisionSetActive(1, false);
    system.setCollisionSetName(1, "renamed");
    rig.settle();
    EXPECT_EQ(system.getCollisionSet(1).name, "renamed");
    EXPECT_EQ(check(), (Pairs{{10, 30}}));
    system.setCollisionSetActive(1, true);
    rig.settle();
    EXPECT_EQ(check().size(), 2u);
    EXPECT_EQ(system.compileCount(), compiles);

    // Removing a set keeps the objects another set names.
    system.removeCollisionSet(1);
    rig.settle();
    EXPECT_EQ(check(), (Pairs{{10, 30}}));
    // Part 20 was named by the first set alone, so its joint leaves the model along with that set.
    EXPECT_EQ(system.modelJoints(), (std::vector<std::string>{"jnt_10", "jnt_30"}));
    system.removeCollisionSet(2);
    rig.settle();
    EXPECT_TRUE(system.modelJoints().empty());
    EXPECT_TRUE(check().empty());
}

TEST_F(ThreeParts, UnknownIdsAreRefused)
{
    auto& system = *rig.system;
    system.addCollisionSet(makeSet(1, {10}, {20}));
    EXPECT_THROW(system.getCollisionSet(7), std::out_of_range);
    EXPECT_THROW(system.removeCollisionSet(7), std::out_of_range);
    // An unknown id throws in the calling thread, so the caller learns of it without waiting for
    // the worker.
    EXPECT_THROW(system.setCollisionSetActive(7, false), std::out_of_range);
    EXPECT_THROW(system.setCollisionSetName(7, "x"), std::out_of_range);
    // With two sets of one id, the first added answers.
    auto second = makeSet(1, {}, {});
    second.name = "second";
    system.addCollisionSet(second);
    EXPECT_EQ(system.getCollisionSet(1).name, "set 1");
    rig.settle();
}

TEST_F(ThreeParts, ThirtyThirdSetNeverCollidesAndAFreedBitIsReused)
{
    auto& system = *rig.system;
    // Even empty sets take a bit each, so these 31 fill bits 0 to 30.
    for (std::uint32_t i = 1; i <= 31; ++i)
        system.addCollisionSet(makeSet(i, {}, {}));
    // The 32nd set holds bit 31, the sign bit of MuJoCo's int masks.
    system.addCollisionSet(makeSet(32, {30}, {10}));
    system.addCollisionSet(makeSet(33, {10}, {20}));
    rig.settle();
    ASSERT_EQ(system.collisionSets.size(), 33u);
    // groupBit takes the place in the list, not the set's id: place 31 is set 32 and place 32 is
    // set 33.
    EXPECT_EQ(system.groupBit(31), 1u << 31);
    EXPECT_EQ(system.groupBit(32), 0u);
    // Parts 10 and 20 do overlap, but their set got no bit, so the pair is not reported.
    EXPECT_EQ(check(), (Pairs{{10, 30}}));

    // Set 5 held bit 4. Removing it also moves the later sets down one place, so set 33 is now at
    // 31 and set 34 lands at 32.
    system.removeCollisionSet(5);
    system.addCollisionSet(makeSet(34, {}, {}));
    rig.settle();
    EXPECT_EQ(system.groupBit(31), 0u) << "the 33rd keeps no bit";
    EXPECT_EQ(system.groupBit(32), 1u << 4) << "the next set takes the freed one";
    EXPECT_EQ(check(), (Pairs{{10, 30}}));
}

TEST_F(ThreeParts, ChecksCountFromOneAndReportEveryPair)
{
    auto& system = *rig.system;
    Events events;
    // No model: nothing reported, nothing counted.
    EXPECT_TRUE(check().empty());
    EXPECT_TRUE(events.checks.empty());

    system.addCollisionSet(makeSet(1, {10}, {30}));
    rig.settle();
    // Part 30 now spans -500 to -400, well clear of part 10. No settle is needed, as the model
    // itself does not change.
    rig.host->setPose(30, -500, 0, 0);
    EXPECT_TRUE(check().empty());
    rig.host->setPose(30, -90, 0, 0);
    EXPECT_EQ(check(), (Pairs{{10, 30}}));
    // The check without contact also sends one event, with both ids 0, so listeners can tell that
    // a check has run.
    ASSERT_EQ(events.checks.size(), 2u);
    EXPECT_EQ(events.checks[0].number, 1);
    EXPECT_FALSE(events.checks[0].collided);
    EXPECT_EQ(events.checks[0].first + events.checks[0].second, 0u);
    EXPECT_EQ(events.checks[1].number, 2);
    EXPECT_TRUE(events.checks[1].collided);
    EXPECT_EQ(events.checks[1].first, 10u);
    EXPECT_EQ(events.checks[1].second, 30u);
}

TEST(MujocoCollision, EveryContactIsOnePairAndNoneIsLost)
{
    Rig rig;
    auto& scene = rig.scene();
    // Part 1 has three separate boxes that each touch part 2's slab; part 3
    // has 120 that each touch it.
    FakeVisual* three = scene.add(1, VisualType::Part, "three");
    // The boxes are 10 mm wide and placed 50 mm apart, so each gives a contact of its own.
    for (std::uint32_t i = 0; i < 3; ++i)
        scene.body(100 + i, three, BoxMesh("small", {0, 0, 0}, {10, 10, 10}), VisualType::Mesh,
                   PoseTemplate<float>(vtl::rob::PosTemplate<float>(float(i) * 50, 0, 0)));
    // The slab starts at z = 5 and so cuts 5 mm into boxes that reach up to 10. It must extend
    // beyond x = 5960, where the last of the 120 boxes ends.
    scene.part(2, BoxMesh("slab", {-20, -20, 5}, {6020, 20, 100}));
    FakeVisual* many = scene.add(3, VisualType::Part, "many");
    for (std::uint32_t i = 0; i < 120; ++i)
        scene.body(200 + i, many, BoxMesh("small", {0, 0, 0}, {10, 10, 10}), VisualType::Mesh,
                   PoseTemplate<float>(vtl::rob::PosTemplate<float>(float(i) * 50, 0, 0)));

    Events events;
    rig.system->addCollisionSet(makeSet(1, {1}, {2}));
    rig.settle();
    // Three equal pairs are expected: contacts between the same two objects are not merged.
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs(3, {1, 2})));
    ASSERT_EQ(events.checks.size(), 3u);
    // Three events with one number belong to one check; the number counts checks, not contacts.
    for (const auto& e : events.checks)
        EXPECT_EQ(e.number, 1);

    // Switching the first set off keeps part 1's contacts out of the count below.
    rig.system->setCollisionSetActive(1, false);
    rig.system->addCollisionSet(makeSet(2, {3}, {2}));
    rig.settle();
    const auto pairs = rig.system->detectCollisions();
    // The pairs read {2, 3} although 3 is in group A, because a pair puts the smaller id first.
    EXPECT_EQ(idsOf(pairs), (Pairs(120, {2, 3})));
    for (const auto& p : pairs)
        EXPECT_LT(p.distance, 0);
}

// The world pose of every object, moved by an offset for some.
class Poses : public IPoseProvider {
public:
    explicit Poses(FakeHost& host) : host(host) {}
    PoseTemplate<double> getObjectPose(std::uint32_t id) override
    {
        // Counted before the failure below, so a question that ends in an exception counts too.
        ++calls;
        if (fail)
            throw std::runtime_error("no pose");
        // Only the first question waits. By then the check is under way, so two checks meeting
        // here are certain to overlap, and clearing the pointer lets the remaining questions
        // through.
        if (wait)
            wait->arrive_and_wait();
        wait = nullptr;
        PoseTemplate<double> pose = host.worldPose(id);
        if (id == moved)
            pose.pos.x += dx;
        return pose;
    }
    FakeHost& host;
    std::uint32_t moved = 0;
    double dx = 0;
    bool fail = false;
    std::barrier<>* wait = nullptr;
    std::atomic<int> calls{0};
};

TEST_F(ThreeParts, ChecksAtGivenPosesUsePooledBlocksAndReportNothing)
{
    auto& system = *rig.system;
    Poses current(*rig.host);
    EXPECT_TRUE(system.detectCollisionsWithPoses(current).empty());
    EXPECT_EQ(current.calls, 0) << "no model, no question";

    system.addCollisionSet(makeSet(1, {10, 30}, {20}));
    rig.settle();
    check();
    // Made after the first plain check, so the only event it sees comes from the second one,
    // numbered 2.
    Events events;
    EXPECT_EQ(idsOf(system.detectCollisionsWithPoses(current)), check());
    ASSERT_EQ(events.checks.size(), 1u);
    EXPECT_EQ(events.checks[0].number, 2) << "checks at given poses are not counted";

    // 30 moved onto 20 only through the provider.
    Poses moved(*rig.host);
    // Shifted by 150, part 30 spans 60 to 160 and meets part 20. It also overlaps part 10, but
    // those two share a group and stay unreported.
    moved.moved = 30;
    moved.dx = 150;
    Pairs pairs = idsOf(system.detectCollisionsWithPoses(moved));
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (Pairs{{10, 20}, {20, 30}}));
    EXPECT_EQ(events.checks.size(), 1u);

    // Two at once take two blocks, which stay pooled.
    std::barrier<> both(2);
    Poses first(*rig.host), second(*rig.host);
    first.wait = &both;
    second.wait = &both;
    std::thread other([&] { system.detectCollisionsWithPoses(first); });
    system.detectCollisionsWithPoses(second);
    other.join();
    EXPECT_EQ(system.pooledDataBlocks(), 2u);

    // A failing provider's error reaches the caller; its block goes back.
    Poses failing(*rig.host);
    failing.fail = true;
    EXPECT_THROW(system.detectCollisionsWithPoses(failing), std::runtime_error);
    // A block lost on the way out through the exception would leave only one here.
    EXPECT_EQ(system.pooledDataBlocks(), 2u);

    // A new model starts a new pool.
    rig.scene().part(40, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
    // The new object forces a compile. MuJoCo data is laid out for one model, so the blocks of the
    // old one cannot be used again.
    system.addCollisionSet(makeSet(2, {40}, {}));
    rig.settle();
    EXPECT_EQ(system.pooledDataBlocks(), 0u);
}

TEST_F(ThreeParts, NoSetOperationWaitsForTheModel)
{
    auto& system = *rig.system;
    // With the render thread held, no model can be built, so everything up to the release shows
    // what the set operations do by themselves.
    rig.host->hold(true);
    system.addCollisionSet(makeSet(1, {10}, {20}));
    EXPECT_EQ(system.collisionSets.size(), 1u);
    EXPECT_EQ(system.compileCount(), 0);
    // Sets exist but no model covers them: no silent "collision-free".
    EXPECT_THROW(system.detectCollisions(), std::runtime_error);
    Poses current(*rig.host);
    EXPECT_THROW(system.detectCollisionsWithPoses(current), std::runtime_error);
    // Off and on again before any model exists must neither fail nor cost an extra compile; the
    // count further down is still 1.
    system.setCollisionSetActive(1, false);
    system.setCollisionSetActive(1, true);
    rig.host->hold(false);
    rig.settle();
    EXPECT_EQ(system.compileCount(), 1);
    EXPECT_EQ(check(), (Pairs{{10, 20}}));

    // Closing the station forgets sets and model, and the views over the
    // list are told when it is empty.
    std::size_t setsWhenTold = 99;
    const std::size_t listener = vtl::collision::CollisionSystem::AddClearedListener(
        [&] { setsWhenTold = system.collisionSets.size(); });
    system.clear();
    // The listener refers to local variables, so it has to be removed before the test ends.
    vtl::collision::CollisionSystem::RemoveClearedListener(listener);
    EXPECT_EQ(setsWhenTold, 0u);
    rig.settle();
    EXPECT_TRUE(system.collisionSets.empty());
    EXPECT_TRUE(check().empty());
    system.addCollisionSet(makeSet(3, {}, {}));
    // Clearing also frees the bits, so the first set added afterwards gets bit 0 again.
    EXPECT_EQ(system.groupBit(0), 1u);
    rig.settle();
}

TEST(MujocoCollision, LoadReadsTheStationAndAnnouncesTheModel)
{
    Rig rig;
    rig.scene().part(10, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
    rig.scene().part(20, BoxMesh("box", {0, 0, 0}, {100, 100, 100}));
    // A point cloud can be found in the scene but cannot be registered for collision, which is
    // what set 7 below relies on.
    rig.scene().add(40, VisualType::PointCloud, "cloud");
    rig.host->setPose(20, 50, 0, 0);
    // Of the four sets, number 5 is good, one has no id, number 6 has a near miss that is not a
    // number, and number 7 reads well but names the point cloud.
    const auto document = sdf::SDF::ReadSdfFromString(
        "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>"
        "<collisionset id=\"5\"><name>a</name><active>true</active><nearmiss>2.5</nearmiss>"
        "<groupa><object_id>10</object_id></groupa><groupb><object_id>20</object_id></groupb></collisionset>"
        "<collisionset><name>no id</name></collisionset>"
        "<collisionset id=\"6\"><name>bad number</name><nearmiss>x</nearmiss></collisionset>"
        "<collisionset id=\"7\"><name>cloud</name><groupa><object_id>10</object_id></groupa>"
        "<groupb><object_id>40</object_id></groupb></collisionset>"
        "</station></sdf>");
    rig.host->stationElement = document->Root()->get("station");

    // The system is passed in so that the compile count is taken inside the event, showing that
    // the model exists when it is announced.
    Events events(rig.system.get());
    rig.system->load();
    // The list changes on the calling thread; the unreadable sets are left out.
    ASSERT_EQ(rig.system->collisionSets.size(), 2u);
    EXPECT_FLOAT_EQ(rig.system->getCollisionSet(5).nearMiss, 2.5f);
    rig.settle();
    EXPECT_EQ(events.loaded, 1);
    EXPECT_EQ(events.compilesAtLoad, 1);
    // A set with an object that cannot be registered is rolled back.
    ASSERT_EQ(rig.system->collisionSets.size(), 1u);
    EXPECT_EQ(rig.system->collisionSets[0].id, 5u);
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs{{10, 20}}));
    rig.system->addCollisionSet(makeSet(8, {}, {}));
    // Set 5 keeps bit 0, so the new set at place 1 gets bit 1, which has the value 2.
    EXPECT_EQ(rig.system->groupBit(1), 2u) << "the rolled-back set's bit is free again";

    // A station without sets still gets a model (the world alone).
    Rig empty;
    empty.host->stationElement = sdf::SDF::ReadSdfFromString(
                                     "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station/></sdf>")
                                     ->Root()
                                     ->get("station");
    Events none(empty.system.get());
    empty.system->load();
    empty.settle();
    EXPECT_EQ(none.loaded, 1);
    EXPECT_TRUE(empty.system->detectCollisions().empty());
    // With a model present, even an empty one, the check is counted and announced; with no model
    // at all there would be no event.
    ASSERT_EQ(none.checks.size(), 1u);
    EXPECT_FALSE(none.checks[0].collided);
}

TEST(MujocoCollision, VisualTreesBecomeBodies)
{
    Rig rig;
    auto& scene = rig.scene();
    // A manipulator is its links: link 51 holds an assembly in an assembly,
    // turned a quarter about z, holding a part whose cube has its corner at
    // (300, 300, 0) in the link and reaches to (290, 310, 10).
    FakeVisual* robot = scene.add(50, VisualType::Manipulator, "robot");
    FakeVisual* link = scene.add(51, VisualType::Link, "link", robot);
    scene.add(59, VisualType::Frame, "tcp", robot);
    const auto at = [](float x) { return PoseTemplate<float>(vtl::rob::PosTemplate<float>(x, 0, 0)); };
    FakeVisual* outer = scene.add(60, VisualType::Assembly, "outer", link, at(100));
    // A quaternion holds the cosine and sine of half the angle, and for a quarter turn both are
    // the square root of 0.5.
    const float half = std::sqrt(0.5f);
    FakeVisual* inner = scene.add(61, VisualType::Assembly, "inner", outer,
                                  PoseTemplate<float>(vtl::rob::PosTemplate<float>(200, 0, 0),
                                                      vtl::rob::OrientTemplate<float>(half, 0, 0, half)));
    // The quarter turn sends this offset of 250 and the body's 50 along y, while the assemblies'
    // 100 and 200 stay along x, which gives the corner at (300, 300).
    FakeVisual* part = scene.add(62, VisualType::Part, "part", inner, at(250));
    scene.body(63, part, BoxMesh("cube", {0, 0, 0}, {10, 10, 10}), VisualType::Mesh, at(50));
    FakeVisual* link2 = scene.add(52, VisualType::Link, "link 2", robot);
    scene.part(70, BoxMesh("cube", {0, 0, 0}, {10, 10, 10}), link2);
    rig.host->setPose(52, 5000, 0, 0);

    // A part with a solid, a mesh sharing its mesh name, and a point cloud.
    FakeVisual* probe = scene.add(80, VisualType::Part, "probe");
    scene.body(81, probe, BoxMesh("probe", {-5, -5, -5}, {5, 5, 5}), VisualType::Solid);
    scene.body(82, probe, BoxMesh("probe", {-5, -5, -5}, {5, 5, 5}), VisualType::Mesh,
               PoseTemplate<float>(vtl::rob::PosTemplate<float>(0, 0, 500)));
    scene.add(83, VisualType::PointCloud, "cloud", probe);

    rig.system->addCollisionSet(makeSet(1, {50}, {80}));
    rig.system->addCollisionSet(makeSet(2, {51}, {}));
    rig.settle();
    // Naming the manipulator brings in both links. Set 2 names link 51 again without adding a
    // second joint, and the frame gets none.
    EXPECT_EQ(rig.system->modelJoints(), (std::vector<std::string>{"jnt_51", "jnt_52", "jnt_80"}));
    const mjModel* model = rig.system->currentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nmesh, 2) << "one cube, one shared probe";
    // One cube in each link and two probe bodies make four; the point cloud adds no geometry.
    EXPECT_EQ(model->ngeom, 4);

    // A set naming an object that cannot be registered is taken back whole.
    for (std::uint32_t bad : {83u, 12345u}) {
        rig.system->addCollisionSet(makeSet(3, {70}, {bad}));
        rig.settle();
        EXPECT_EQ(rig.system->collisionSets.size(), 2u) << bad;
        EXPECT_EQ(rig.system->modelJoints().size(), 3u) << bad;
    }
    rig.system->addCollisionSet(makeSet(4, {}, {}));
    // The two sets taken back have returned their bits, so the third set in the list gets bit 2,
    // with the value 4.
    EXPECT_EQ(rig.system->groupBit(2), 4u);

    // The probe is 10 mm wide about its centre, so here it covers exactly the space of the turned
    // cube.
    rig.host->setPose(80, 295, 305, 5);
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs{{51, 80}}));
    // Each place is where the cube would be after a mistake: at x = 600 to 610 if the turn were
    // ignored, at x = 300 to 310 if only the offsets were turned and not the cube, and at the
    // link's origin if the tree's poses were dropped.
    for (auto [x, y] : {std::pair{605.0, 5.0}, {306.0, 305.0}, {5.0, 5.0}}) {
        rig.host->setPose(80, x, y, 5);
        EXPECT_TRUE(rig.system->detectCollisions().empty()) << x << ", " << y;
    }
    // The probe's second body sits 500 higher than its first, so at z = -495 only that one reaches
    // the cube in link 52, and the body's own pose must be applied.
    rig.host->setPose(80, 5005, 5, -495);
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs{{52, 80}}));
}

TEST(MujocoCollision, OutsideTextAndFlatMeshesCompile)
{
    Rig rig;
    auto& scene = rig.scene();
    for (std::uint32_t id : {1u, 2u}) {
        // Both parts and their meshes carry the same names, full of characters that are markup in
        // XML. The text must not break the model, and equal names must not make two objects one.
        FakeVisual* part = scene.add(id, VisualType::Part, "<part & \"name\">");
        scene.body(id * 10, part, BoxMesh("a'mesh<&>\"", {0, 0, 0}, {10, 10, 10}));
        auto flat = std::make_shared<Mesh>("flat");
        // All four corners lie at z = 0, so the mesh encloses no volume.
        for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {0.f, 10.f}, {10.f, 10.f}})
            flat->addVertex(x, y, 0);
        for (std::uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
            flat->addIndex(i);
        scene.body(id * 10 + 1, part, flat);
    }
    // Along x the cubes span 0 to 10 and 5 to 15, so they still collide without the flat meshes.
    rig.host->setPose(2, 5, 0, 0);
    rig.system->addCollisionSet(makeSet(1, {1}, {2}));
    rig.settle();
    const mjModel* model = rig.system->currentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->ngeom, 2) << "the flat meshes are left out";
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs{{1, 2}}));
}

TEST(MujocoCollision, HullContactsOnNonConvexMeshesAreConfirmed)
{
    Rig rig;
    // A U of three boxes, open towards +y; a 20 mm cube fits in its gap.
    rig.scene().part(1, BoxesMesh("u", {{{0, 0, 0}, {100, 20, 50}},
                                        {{0, 20, 0}, {20, 100, 50}},
                                        {{80, 20, 0}, {100, 100, 50}}}));
    rig.scene().part(2, BoxMesh("cube", {0, 0, 0}, {20, 20, 20}));
    rig.scene().part(3, BoxMesh("tiny", {0, 0, 0}, {10, 10, 10}));
    // The cube spans 40 to 60 in x and y. The gap runs from 20 to 80 in x and from y = 20 upwards,
    // so the cube is inside the convex hull of the U but touches none of its boxes.
    rig.host->setPose(2, 40, 40, 10);
    // Parked far away so that it plays no part until the last check.
    rig.host->setPose(3, 1000, 1000, 1000);
    rig.system->addCollisionSet(makeSet(1, {2, 3}, {1}));
    rig.settle();
    Events events;
    EXPECT_TRUE(rig.system->detectCollisions().empty());
    // Without this, the empty result could also mean that the hulls never met and the exact test
    // was not reached.
    EXPECT_GT(rig.system->confirmStats().confirmations, 0u) << "the hulls do touch";

    // Pushed into an arm.
    rig.host->setPose(2, 70, 40, 10);
    const auto pairs = rig.system->detectCollisions();
    ASSERT_EQ(idsOf(pairs), (Pairs{{1, 2}}));
    EXPECT_LT(pairs[0].distance, 0);
    ASSERT_EQ(events.checks.size(), 2u);
    EXPECT_TRUE(events.checks[1].collided);
    EXPECT_EQ(events.checks[1].first, 1u);

    // Sunk wholly into the base: no triangles cross, yet it is inside.
    rig.host->setPose(2, 1000, 1000, 1000);
    // The tiny cube spans (40, 5, 20) to (50, 15, 30), and the base runs from (0, 0, 0) to (100,
    // 20, 50), so no surfaces meet and a test of crossing triangles alone would miss it.
    rig.host->setPose(3, 40, 5, 20);
    EXPECT_EQ(idsOf(rig.system->detectCollisions()), (Pairs{{1, 3}}));
}

} // namespace

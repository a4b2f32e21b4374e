/*
 * Checks what a saved simulation state captures from a station, how it is kept, and what load()
 * puts back. Each test sets up parts, devices, robots, smart components or controllers through the
 * SimStationTest fixture, or appends entries by hand, and then makes a state with Build,
 * CreateAutoSaved, CreateTransient or Create. The checks look at the parsed lists of the state and
 * often at its element too, since both must agree. The restore tests change the station between
 * the snapshot and load(), so a restored value cannot be mistaken for one that never moved.
 * States, attachments and the station element are reached through shared global access, so ids and
 * notifications matter as much as values.
 */
#include "RunTestSupport.h"

#include "common/AppLogger.h"
#include "layout/Attachment.h"
#include "layout/Joint.h"
#include "physics/World.h"
#include "smartcomp/Property.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace simtest {
namespace {

using namespace vtl::simulation;
using vtl::GetStationElem;
using layouttest::makePose;
using physicstest::samePose;
using vtl::rob::Pose;

// Keeps element order and repeated labels, so a caller can compare positions or fold the result
// into a set.
std::vector<std::string> labels(const std::shared_ptr<sdf::Element>& element)
{
    std::vector<std::string> tags;
    for (const auto& child : element->elements())
        tags.push_back(child->label());
    return tags;
}

// Counts by walking the range; the cast to void only quiets the unused variable. A tag that does
// not occur gives 0.
int countOf(const std::shared_ptr<sdf::Element>& element, const char* tag)
{
    int n = 0;
    for (const auto& child : element->children(tag)) {
        (void)child;
        ++n;
    }
    return n;
}

// Whole seconds, rounded down, to match the unit of State::timestamp.
std::uint64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class StateTest : public SimStationTest
{
protected:
    vtl::layout::AttachmentManager* attachments = vtl::layout::AttachmentManager::inst();

    // The source must be attached: the lookup result is dereferenced unchecked, so assert
    // isAttached() before calling this.
    unsigned targetOf(unsigned source) { return attachments->getAttachmentBySource(source)->getTargetId(); }
};

TEST_F(StateTest, WithNothingChosen_OnlyTheStaticPartAndATimestampAreWritten)
{
    build("Feeder");
    part("Box", makePose(10, 0, 0));
    // Taken before Build to give the lower bound for the timestamp. Both ends are inclusive
    // because a build within one second yields the same number for all three readings.
    const auto before = nowSeconds();
    const unsigned id = sdf::SdfManager::GenerateNextId();
    State* state = State::Build(id, "Empty", "", StateOption(false, false, false, false));

    EXPECT_TRUE(log.contains("savedStatesChanged"));
    EXPECT_EQ(GetState(id), state);
    // The id comes from SdfManager but the state is not registered there; GetState is the way to
    // find it.
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    const auto& element = state->getElement();
    EXPECT_EQ(element->parent(), GetStationElem()->get("simulation"));
    const auto tags = labels(element);
    // Compared as sets because only the presence of the tags matters here, not their order.
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()),
              (std::set<std::string>{"auto_saved", "description", "timestamp", "name"}));
    EXPECT_EQ(state->getName(), "Empty");
    // Build was given an empty description, and the default text takes its place.
    EXPECT_EQ(state->getDescription(), "The simulation state");
    EXPECT_FALSE(state->isAutoSaved());
    EXPECT_GE(state->timestamp, before);
    EXPECT_LE(state->timestamp, nowSeconds());
    EXPECT_TRUE(state->objects.empty() && state->smartComponents.empty() && state->controllers.empty());
    // The dump covers captured entries only, so a state with just a name, description and
    // timestamp prints nothing.
    EXPECT_EQ(state->toString(), "");
}

// Only the third flag is on. It brings in the smart components, which the test above left out
// although a Feeder was there, while the controller's signals arrive without their flag being set.
TEST_F(StateTest, PropertyValuesAlone_CaptureEveryComponentsPropertiesAndStillTheControllersSignals)
{
    auto* feeder = build("Feeder");
    feeder->setPropertyValue(11, "2.5");
    auto* robot = controller("IRB", {});
    robot->addSignal(4, "doGrip", 1);
    part("Box");

    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "Props", "only properties",
                                StateOption(false, false, true, false));
    const auto& element = state->getElement();
    // Counts cannot be negative, so a sum of 0 proves that none of the three kinds was written.
    EXPECT_EQ(countOf(element, "object") + countOf(element, "attachment") + countOf(element, "mechanism"), 0);
    // The station logic is captured too.
    ASSERT_EQ(state->smartComponents.size(), 2u);
    // The station logic takes index 0, which moves the Feeder to index 1.
    const auto& saved = state->smartComponents[1];
    EXPECT_EQ(saved.id, feeder->getId());
    EXPECT_EQ(saved.name, "Feeder");
    ASSERT_EQ(saved.properties.size(), 2u);
    EXPECT_EQ(saved.properties[0].id, 11u);
    EXPECT_EQ(saved.properties[0].name, "Length");
    // Compared with the live property rather than with "2.5", so the test does not depend on how
    // the property formats its number.
    EXPECT_EQ(saved.properties[0].value, feeder->getProperty(11)->value());
    EXPECT_TRUE(saved.savedSignals.empty());
    // Written by the system with the default pose, never read.
    EXPECT_TRUE(samePose(element->get("smart_component")->asPose("pose"), Pose()));

    ASSERT_EQ(state->controllers.size(), 1u);
    EXPECT_EQ(state->controllers[0].id, robot->getId());
    ASSERT_EQ(state->controllers[0].savedSignals.size(), 1u);
    EXPECT_EQ(state->controllers[0].savedSignals[0].name, "doGrip");
    EXPECT_EQ(state->controllers[0].savedSignals[0].value, "1");
}

// Four things are placed or attached, but only two become object entries. The table stands free
// and the box hangs on the table; the clamp sits on a link of the track and the robot has its own
// mechanism entry, so both are left out of the objects. The robot's attachment to the table is
// left out of the attachments as well.
TEST_F(StateTest, PosesSkipWhatLinksAndRobotsCarry_JointsFollowTheMechanismsOrder)
{
    build("Feeder");
    auto* table = part("Table", makePose(0, 0, 500));
    auto* box = part("Box", makePose(10, 20, 30));
    attachments->attach(box->getId(), table->getId(), makePose(1, 2, 3));
    auto* track = device(15000);
    auto* onLink = part("Clamp", makePose(5, 0, 0), 15001);
    auto* arm = robot(16001);
    attachments->attach(arm->getId(), table->getId(), Pose());
    track->joints.front()->setValue(35);

    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "All", "", StateOption());
    std::vector<unsigned> objectIds;
    for (const auto& object : state->objects)
        objectIds.push_back(object.id);
    EXPECT_EQ(objectIds, (std::vector<unsigned>{table->getId(), box->getId()}));
    EXPECT_TRUE(samePose(state->objects[0].pose, makePose(0, 0, 500)));
    // Relative to its visual parent, the table it is attached to.
    EXPECT_TRUE(samePose(state->objects[1].pose, makePose(1, 2, 3)));
    (void)onLink;

    ASSERT_EQ(state->attachments.size(), 1u);
    EXPECT_EQ(state->attachments[0].sourceId, box->getId());
    EXPECT_EQ(state->attachments[0].targetId, table->getId());
    EXPECT_EQ(state->attachments[0].id, attachments->getAttachmentBySource(box->getId())->getId());
    EXPECT_TRUE(samePose(state->attachments[0].pose, makePose(1, 2, 3)));

    ASSERT_EQ(state->mechanisms.size(), 2u);
    const auto& trackEntry = state->mechanisms[0];
    EXPECT_EQ(trackEntry.id, track->getId());
    // A pair holds the joint index first and its value second, so {1, 35} is joint 1 at the 35 set
    // above.
    EXPECT_EQ(trackEntry.joints, (std::vector<std::pair<unsigned, double>>{{1, 35}}));
    const auto& armEntry = state->mechanisms[1];
    EXPECT_EQ(armEntry.id, arm->getId());
    ASSERT_EQ(armEntry.joints.size(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(armEntry.joints[i].first, arm->joints[i]->getIndex());

    // Entries come in the order of generation.
    const auto tags = labels(state->getElement());
    // Gives the position of the first match, or tags.size() if there is none. A missing tag on the
    // left of a comparison therefore fails it.
    const auto firstOf = [&](const std::string& tag) { return std::find(tags.begin(), tags.end(), tag) - tags.begin(); };
    EXPECT_LT(firstOf("smart_component"), firstOf("object"));
    EXPECT_LT(firstOf("object"), firstOf("attachment"));
    EXPECT_LT(firstOf("attachment"), firstOf("mechanism"));
}

TEST_F(StateTest, TheAutoSavedStateIsRefreshedInPlace_TransientStatesStayOutside)
{
    auto* track = device(15000);
    part("Box");
    State* saved = State::CreateAutoSaved();
    EXPECT_EQ(GetAutoSavedState(), saved);
    EXPECT_TRUE(saved->isAutoSaved());
    EXPECT_EQ(saved->getName(), "Auto saved state");
    EXPECT_EQ(saved->getDescription(), "The state automatically saved before starting the simulation");
    const unsigned id = saved->getId();

    // Moves the joint after the first save, so the 12 found below can only come from the refresh.
    track->joints.front()->setValue(12);
    State::UpdateAutoSaved();
    EXPECT_EQ(GetAutoSavedState(), saved);
    EXPECT_EQ(saved->getId(), id);
    EXPECT_EQ(saved->getName(), "Auto saved state");
    // One entry of each kind shows that the refresh replaces the old entries; appending would
    // leave two mechanisms and two objects.
    EXPECT_EQ(countOf(saved->getElement(), "mechanism"), 1);
    EXPECT_EQ(countOf(saved->getElement(), "object"), 1);
    ASSERT_EQ(saved->mechanisms.size(), 1u);
    EXPECT_EQ(saved->mechanisms[0].joints, (std::vector<std::pair<unsigned, double>>{{1, 12}}));
    EXPECT_EQ(saved->objects.size(), 1u);

    // Drops the notifications of the auto-saved state, so the check below sees only what
    // CreateTransient causes.
    log.clear();
    const auto statesBefore = GetStates().size();
    const auto children = GetStationElem()->get("simulation")->count();
    // The caller owns a transient state. It is not listed among the states, its element has no
    // parent, and its name is its id as text.
    std::unique_ptr<State> transient = State::CreateTransient();
    EXPECT_EQ(transient->getName(), std::to_string(transient->getId()));
    EXPECT_EQ(transient->getDescription(), "The simulation state");
    EXPECT_GT(transient->getId(), 4000000000u);
    EXPECT_EQ(transient->getElement()->parent(), nullptr);
    EXPECT_EQ(GetStates().size(), statesBefore);
    EXPECT_EQ(GetStationElem()->get("simulation")->count(), children);
    EXPECT_FALSE(log.contains("savedStatesChanged"));
    EXPECT_EQ(transient->mechanisms.size(), 1u);

    // Removing the auto-saved state forgets it.
    log.clear();
    RemoveState(id);
    EXPECT_EQ(GetAutoSavedState(), nullptr);
    EXPECT_EQ(log.only({"savedStatesChanged"}).size(), 1u);
    // The id is gone after the first removal, so a second one throws. UpdateAutoSaved likewise
    // needs an existing auto-saved state and does not create one.
    EXPECT_THROW(RemoveState(id), std::out_of_range);
    EXPECT_THROW(State::UpdateAutoSaved(), std::logic_error);
}

TEST_F(StateTest, OfTwoAutoSavedElementsTheLaterWinsOnLoad_AndAnIdAddedAgainReplaces)
{
    State* first = State::CreateAutoSaved();
    State* second = State::CreateAutoSaved();
    // Ids are copied before Load(), and states are looked up by id afterwards, so nothing depends
    // on the earlier pointers.
    const unsigned firstId = first->getId();
    const unsigned secondId = second->getId();
    Load();
    ASSERT_EQ(GetStates().size(), 2u);
    EXPECT_EQ(GetAutoSavedState()->getId(), secondId);

    auto element = GetState(firstId)->getElement();
    // The clone carries the same id, so Create takes the place of the existing state and the
    // number of states stays 2.
    auto copy = element->clone();
    State* replacing = State::Create(copy);
    EXPECT_EQ(GetState(firstId), replacing);
    EXPECT_EQ(GetStates().size(), 2u);
}

TEST_F(StateTest, RestoreWithoutSavedAttachmentsDetachesAllButWhatRobotsCarry)
{
    auto* table = part("Table");
    auto* box = part("Box");
    auto* arm = robot(16001);
    // Built before anything is attached and with the first flag off, so the state holds no
    // attachments. Loading it then detaches the box but leaves the robot on the table.
    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "Bare", "", StateOption(false, true, true, true));
    attachments->attach(box->getId(), table->getId(), Pose());
    attachments->attach(arm->getId(), table->getId(), Pose());

    state->load();
    EXPECT_FALSE(attachments->isAttached(box->getId()));
    EXPECT_TRUE(attachments->isAttached(arm->getId()));
}

TEST_F(StateTest, RestoreBringsBackPosesAndAttachments_TwiceAlike_SkippingADeletedPart)
{
    auto* table = part("Table", makePose(0, 0, 500));
    auto* box = part("Box", makePose(10, 0, 0));
    auto* spare = part("Spare", makePose(0, 70, 0));
    attachments->attach(box->getId(), table->getId(), makePose(0, 0, 50));
    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "Cell", "", StateOption());
    // Remembered because a restore makes a new attachment: source, target and pose come back, the
    // id does not.
    const unsigned savedAttachment = attachments->getAttachmentBySource(box->getId())->getId();

    attachments->detachSource(box->getId(), makePose(400, 0, 0));
    table->setPose(makePose(0, 0, 900));
    // The id is copied first because it is still needed after the delete. The part must leave
    // SdfManager and the fixture's list before it is deleted, or both would keep a pointer to a
    // dead object.
    const unsigned spareId = spare->getId();
    sdf::SdfManager::Remove(spareId);
    registered.erase(std::find(registered.begin(), registered.end(), spare));
    delete spare;

    // Created after the setup, so it records only the visual poses sent by the loads.
    smarttest::BrokerRecorder broker;
    // The second round loads over a station that is already restored. It must end the same, with
    // one attachment and not two.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NO_THROW(state->load());
        EXPECT_TRUE(samePose(table->getPose(), makePose(0, 0, 500)));
        EXPECT_TRUE(samePose(table->getElement()->asPose("pose"), makePose(0, 0, 500)));
        ASSERT_TRUE(attachments->isAttached(box->getId()));
        EXPECT_EQ(targetOf(box->getId()), table->getId());
        EXPECT_NE(attachments->getAttachmentBySource(box->getId())->getId(), savedAttachment);
        EXPECT_EQ(attachments->getSourceAttachments().size(), 1u);
    }
    for (const auto& [id, pose] : broker.visualPoses)
        EXPECT_NE(id, spareId);
}

// A mechanism without a kinematic model (an arm the world has not built)
// takes no job that fails on the engine's thread; the others are restored.
TEST_F(StateTest, RestoreSetsTheJointsOfModelledMechanismsOnlyAndNoJobFails)
{
    auto* track = device(15000);
    robot(16001);
    track->joints.front()->setValue(35);
    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "Cell", "", StateOption());
    ASSERT_EQ(state->mechanisms.size(), 2u);
    Simulation::inst()->setJointValues(track->getId(), {{1, 5}});
    drain();
    // Proves that the joint really stands at 5, so the 35 read later is the work of load().
    ASSERT_NEAR(vtl::physics::GetJointValue(track->getId(), 1), 5, 1e-9);

    // A log file that does not exist yet counts as size 0.
    const auto logSize = [] {
        const std::filesystem::path file = vtl::AppLogger::inst().file();
        return std::filesystem::exists(file) ? std::filesystem::file_size(file) : std::uintmax_t(0);
    };
    // Marks the end of the log before the load. Only text added after this offset is searched, so
    // failures logged by earlier tests do not count.
    const auto before = logSize();
    EXPECT_NO_THROW(state->load());
    drain();
    EXPECT_NEAR(vtl::physics::GetJointValue(track->getId(), 1), 35, 1e-9);
    std::string added;
    if (logSize() > before) {
        std::ifstream log(vtl::AppLogger::inst().file());
        log.seekg(std::streamoff(before));
        added.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }
    // A job fails on the engine's thread, where EXPECT_NO_THROW around load() cannot see it; the
    // log is where it shows. If the log did not grow, the text is empty and the check passes.
    EXPECT_EQ(added.find("a job failed"), std::string::npos) << added;
}

// Property 11 is saved first and then deleted. On load the missing property ends the restore of
// the properties, so 12 keeps "changed", yet the signals return to their saved 0.
TEST_F(StateTest, RestoreOfAComponentWithoutItsFirstPropertyKeepsItsSignals)
{
    auto* feeder = build("Feeder");
    feeder->setPropertyValue(12, "kept");
    feeder->setStaticSignalValue(1, 0);
    auto* robot = controller("IRB", {});
    auto* grip = robot->addSignal(4, "doGrip", 0);
    State* state = State::Build(sdf::SdfManager::GenerateNextId(), "Values", "", StateOption());

    feeder->setPropertyValue(12, "changed");
    feeder->getSignal(1)->setValue(vtl::SignalInterface::Value(1));
    grip->setValue(vtl::SignalInterface::Value(1.0));
    feeder->deleteProperty(11);
    const int reads = feeder->readCount;

    std::vector<std::pair<uint, uint>> controllerSignals;
    // No context object is given, so the lambda runs directly in the emitting call. It holds a
    // reference to the local vector and must be disconnected before that goes away.
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::signalValueChanged,
                                       [&](uint owner, uint signal) { controllerSignals.emplace_back(owner, signal); });
    state->load();
    QObject::disconnect(connection);

    EXPECT_EQ(feeder->getProperty(12)->value(), "changed");
    EXPECT_EQ(std::get<int>(feeder->getSignal(1)->getValue()), 0);
    EXPECT_EQ(feeder->readCount, reads + 1);
    EXPECT_EQ(grip->getValueString(), "0");
    // Exactly one report is expected, for the controller's signal 4; the Feeder's signal is
    // restored without one here.
    EXPECT_EQ(controllerSignals, (std::vector<std::pair<uint, uint>>{{robot->getId(), 4}}));
    EXPECT_TRUE(log.contains("notifyValueChanged:doGrip"));
}

TEST_F(StateTest, ToStringDumpsTheEntries)
{
    // Built by hand with few fields, which shows the defaults: the object has no pose and prints
    // the identity, 0 0 0 1 0 0 0.
    auto element = GetStationElem()->get("simulation")->append("state");
    element->setId(sdf::SdfManager::GenerateNextId());
    auto object = element->append("object");
    object->Set("id", 7u);
    State* state = State::Create(element);
    EXPECT_EQ(state->toString(), "Object ID: 7\nWorld Pose: 0 0 0 1 0 0 0\n");

    auto mechanism = element->append("mechanism");
    mechanism->Set("id", 9u);
    auto joint = mechanism->append("joint");
    joint->Set("index", 2u);
    joint->Set("value", 12.5);
    auto controllerEntry = element->append("controller");
    controllerEntry->Set("id", 8u);
    auto signal = controllerEntry->append("signal");
    signal->Set("id", 3u);
    signal->Set("value", std::string("1"));
    // The new entries reach the state through update(), which reads the whole element again. The
    // object is printed once, not twice, because the lists are rebuilt.
    state->update(element);
    EXPECT_EQ(state->toString(), "Object ID: 7\nWorld Pose: 0 0 0 1 0 0 0\n"
                                 "Manipulator ID: 9\nJoint index: 2\nJoint jointValue: 12.5\n"
                                 "Controller ID: 8\nSignals:\n3 : 1\n");
}

} // namespace
} // namespace simtest

// The Attacher and the Detacher: their declarations, design-time attach and
// detach through the home plug-in's undoable actions, and the run-time path
// that queues the edit to the GUI thread.
#include "SmartAddonTestSupport.h"

#include "plugins/home/command/AttachCommands.h"

#include "plugins/smart/component/Attacher.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/Detacher.h"
#include "plugins/smart/component/Spray.h"
#include "plugins/smart/component/GuiQueue.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "sdformat/SdfContainer.h"
#include "simulation/Simulation.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QCoreApplication>
#include <QObject>
#include <QTranslator>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace smartaddontest;
using plugin::smart::Attacher;
using plugin::smart::Detacher;
using vtl::layout::AttachmentManager;

// Labels come back in document order, duplicates included. The callers compare that order, not
// just which labels are present.
std::vector<std::string> childTags(const sdf::Element& element)
{
    std::vector<std::string> tags;
    for (const auto& child : element.elements())
        tags.push_back(child->label());
    return tags;
}

// Pulses of the "Executed" outputs, by component.
struct Pulses {
    // The connect call names no receiver, so Qt runs the lambda directly in whichever thread emits
    // the signal. During a run that can be the simulation thread, which is why the list is locked.
    Pulses()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        connection = QObject::connect(B::inst(), &B::scSignalValueChanged, [this](uint signal, uint component) {
            // Signal 12 is "Executed" on both the Attacher and the Detacher. The notice carries no
            // value, so each notice for that id counts as one pulse.
            if (signal == 12) {
                const std::lock_guard lock(mutex);
                components.push_back(component);
            }
        });
    }
    // The lambda holds this object's address, while the broker outlives the test. Without the
    // disconnect, a later signal would write into a destroyed list.
    ~Pulses() { QObject::disconnect(connection); }
    // Counts for one component id, so that a detacher's pulse is not mistaken for the attacher's
    // when a test fires both.
    std::size_t of(unsigned component)
    {
        const std::lock_guard lock(mutex);
        return std::count(components.begin(), components.end(), component);
    }
    // Guards components, which is appended to by the emitting thread and read by the test.
    std::mutex mutex;
    std::vector<unsigned> components;
    QMetaObject::Connection connection;
};

// A wired input that notes what reaches it, and on which path.
class Probe : public vtl::smartcomp::SmartComponent {
public:
    // The base class asks for an object kind, and the probe passes Counter. The manager tells it
    // apart by the type name "Probe" given in registerProbe.
    explicit Probe(std::shared_ptr<sdf::Element> element)
        : SmartComponent(std::move(element), sdf::ObjectType::Counter)
    {
    }
    // Run-time path: the value is recorded in arrival order, and the signal id and the time are
    // dropped. One wired pulse therefore reads as 1 followed by 0.
    void handleInputSignal(unsigned, int value, std::int64_t) override { dynamicValues.push_back(value); }
    void execute(std::int64_t) override {}
    void readPropertyValues() override {}
    std::vector<int> dynamicValues;

protected:
    // Design-time path, kept in a list of its own so that a value arriving by the wrong route does
    // not pass for a run-time one.
    void setStaticInputSignal(unsigned, vtl::smartcomp::SignalValue value) override
    {
        staticValues.push_back(plugin::smart::IntOf(value));
    }

public:
    std::vector<int> staticValues;
};

// Must be called before a Probe is built, since build looks the type up by name.
void registerProbe()
{
    // The manager is one instance for the whole process, while fixtures come and go with each
    // test. The flag keeps a second call from registering the type again.
    static std::once_flag once;
    std::call_once(once, [] {
        auto make = [](std::shared_ptr<sdf::Element> element) -> vtl::smartcomp::SmartComponent* {
            return new Probe(std::move(element));
        };
        // Two factories are handed over. The first only wraps an element; the second also declares
        // the input, so an element that already holds its signal can be wrapped without gaining
        // another.
        vtl::smartcomp::Manager::inst()->registerType(
            "Probe", make,
            [make](std::shared_ptr<sdf::Element> element) {
                auto* probe = make(element);
                // Id 1 is the input that the run test names as the target of its connection.
                plugin::smart::declareSignal(probe, 1, "In", "DigitalInput", 0, false, true);
                return probe;
            },
            [] { return QString("Probe"); });
    });
}

// Every test starts with a parent and a child that are not attached, an attacher that refers to
// both and a detacher that refers to the child only. Mount, offset and KeepPosition stay at their
// defaults until a test sets them.
class AttacherDetacherTest : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        // Parent and child are both moved and turned, by 30 and -45. A world pose used where a
        // relative one belongs, or the reverse, then gives a visibly different result.
        parent = part("Fixture", turned(500, 200, 100, 30));
        child = part("Box", turned(-300, 100, 0, -45));
        attacher = build<Attacher>("Attacher", "Attacher_1");
        detacher = build<Detacher>("Detacher", "Detacher_1");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(attacher, nullptr);
        ASSERT_NE(detacher, nullptr);
        set(attacher, 1, std::to_string(parent->getId()));
        set(attacher, 2, std::to_string(child->getId()));
        set(detacher, 1, std::to_string(child->getId()));
        // Taken last, after the parts and components exist, so that steps() counts only what the
        // test itself adds to the undo stack.
        base = vtl::CommandManager::inst()->count();
    }

    // Properties are set by id and as text, the way they are stored: "0" and "1" for a Bool, "100
    // 0 0" for a Vector3, a decimal id for an object.
    static void set(vtl::smartcomp::SmartComponent* component, unsigned id, const std::string& text)
    {
        component->setPropertyValue(id, text);
    }
    // Undo steps added since SetUp. A design-time attach followed by a detach gives 2.
    unsigned steps() const { return unsigned(vtl::CommandManager::inst()->count() - base); }
    bool attached() const { return AttachmentManager::inst()->isAttached(child->getId()); }
    // The child's pose in its parent's frame. The attachment is dereferenced unchecked, so assert
    // attached() first.
    Pose relative() const { return AttachmentManager::inst()->getAttachmentBySource(child->getId())->getPose(); }

    vtl::layout::Part* parent = nullptr;
    vtl::layout::Part* child = nullptr;
    Attacher* attacher = nullptr;
    Detacher* detacher = nullptr;
    int base = 0;
};

} // namespace

// The name is what follows the last "::". Text without a namespace comes back whole, and text that
// ends in "::" leaves no name and throws.
TEST(SmartTypeName, IsTheClassNameWithoutItsNamespace)
{
    EXPECT_EQ(plugin::smart::TypeNameOf("plugin::smart::Attacher"), "Attacher");
    EXPECT_EQ(plugin::smart::TypeNameOf("Detacher"), "Detacher");
    EXPECT_THROW(plugin::smart::TypeNameOf("plugin::smart::"), std::logic_error);
}

namespace {

// Answers every text with the context it was asked in.
class ContextTranslator : public QTranslator {
public:
    // Makes the lookup context visible in the result: the Attacher's description becomes
    // "plugin::smart::Attacher|Attaches an object". The disambiguation and the plural count are
    // ignored.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QString::fromLatin1(context) + "|" + QString::fromUtf8(sourceText);
    }
    // A QTranslator with no file loaded reports itself as empty. This one has no file either, yet
    // answers every text, so it must say otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

// The context decides which entry of a translation file is found. A description looked up under
// another context would stay untranslated without any error.
TEST_F(AttacherDetacherTest, TypeDescriptionsAreTranslatedInTheClassContextOrForFourTypesInQObject)
{
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    for (const char* type : {"Attacher", "Detacher", "Counter", "LinearMover", "RangedLinearMover", "PoseMover",
                             "LogicGate", "PulseGenerator", "Source", "Queue", "SetParent"}) {
        // The description function is called while the translator is installed. A text translated
        // once at registration would come back without the prefix and fail here.
        const QString text = vtl::smartcomp::Manager::inst()->getDescFunc(type)();
        // The bar closes the class name, so a context that merely begins with the expected name
        // does not match.
        EXPECT_TRUE(text.startsWith(QStringLiteral("plugin::smart::%1|").arg(type))) << text.toStdString();
    }
    for (const char* type : {"LineSensor", "PlaneSensor", "Spray", "UserComponent"}) {
        const QString text = vtl::smartcomp::Manager::inst()->getDescFunc(type)();
        EXPECT_TRUE(text.startsWith(QStringLiteral("QObject|"))) << type << ": " << text.toStdString();
    }
    // The application is shared by all tests, so the translator has to go before others compare
    // plain texts.
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(AttacherDetacherTest, APropertyUnitComesAfterTheValueAndBeforeTheDescription)
{
    // Counts the units that were really checked. Without it the test would pass even if no
    // property had a unit, because those without one are skipped.
    int units = 0;
    for (const char* type : {"LinearMover", "RangedLinearMover", "PoseMover", "LineSensor", "PulseGenerator",
                             "LogicGate", "Spray"}) {
        auto* component = build<vtl::smartcomp::SmartComponent>(type, std::string(type) + "_Units");
        ASSERT_NE(component, nullptr) << type;
        for (const auto& property : component->getElement()->children("property")) {
            const auto tags = childTags(*property);
            const auto unit = std::find(tags.begin(), tags.end(), "unit");
            if (unit == tags.end())
                continue;
            ++units;
            // Spelled out only for the failure message, which then shows the whole order found.
            std::string order;
            for (const auto& tag : tags)
                order += tag + " ";
            // With the tags name, type, uivisible, read_only, value, unit, description, the unit
            // is at 5 and the value at 4, a distance of 1. A missing value would be found at the
            // end, 7, and give -2.
            EXPECT_EQ(unit - std::find(tags.begin(), tags.end(), "value"), 1)
                << type << " " << property->get("name", "") << ": " << order;
            EXPECT_EQ(std::find(tags.begin(), tags.end(), "description") - unit, 1)
                << type << " " << property->get("name", "") << ": " << order;
        }
    }
    EXPECT_GE(units, 10);
}

// Ids, names, order and child tags are all part of the stored format. Changing any of them in a
// declaration has to be matched in this table, and affects stations already saved.
TEST_F(AttacherDetacherTest, ANewComponentDeclaresItsPropertiesAndSignalsInOrderAndLoadingAddsNone)
{
    struct Expected {
        const char* type;
        std::vector<std::string> properties; // "id name type"
        std::vector<std::string> sigs;    // "id name type auto_reset uivisible"
    };
    // In "11 Execute DigitalInput 1 1" the last two digits are auto_reset and uivisible. Executed
    // ends in "1 0": it resets itself and is not shown.
    const Expected expected[] = {
        {"Attacher",
         {"1 Parent ObjectId", "2 Child ObjectId", "3 Mount Bool", "4 Offset Vector3", "5 Orientation Orient"},
         {"11 Execute DigitalInput 1 1", "12 Executed DigitalOutput 1 0"}},
        {"Detacher", {"1 Child ObjectId", "2 KeepPosition Bool"},
         {"11 Execute DigitalInput 1 1", "12 Executed DigitalOutput 1 0"}},
    };
    for (const auto& type : expected) {
        // A fresh component is built, because the fixture's own have had properties set and are
        // needed again for the defaults below.
        auto* component = build<vtl::smartcomp::SmartComponent>(type.type, std::string(type.type) + "_New");
        ASSERT_NE(component, nullptr) << type.type;
        const auto element = component->getElement();
        std::vector<std::string> properties;
        for (const auto& property : element->children("property")) {
            properties.push_back(std::to_string(property->getId()) + " " + property->get("name", "") + " " +
                                 property->get("type", ""));
            const auto tags = childTags(*property);
            // The whole list is compared, so an extra tag fails as well. None of these properties
            // has a unit, which would otherwise stand between value and description.
            EXPECT_EQ(tags, (std::vector<std::string>{"name", "type", "uivisible", "read_only", "value", "description"}));
            EXPECT_FALSE(property->get("description", "").empty());
        }
        std::vector<std::string> sigs;
        for (const auto& signal : element->children("signal")) {
            sigs.push_back(std::to_string(signal->getId()) + " " + signal->get("name", "") + " " +
                              signal->get("type", "") + " " + (signal->asBool("auto_reset") ? "1" : "0") + " " +
                              (signal->asBool("uivisible") ? "1" : "0"));
            const auto tags = childTags(*signal);
            EXPECT_EQ(tags, (std::vector<std::string>{"name", "type", "auto_reset", "uivisible", "value", "description"}));
        }
        EXPECT_EQ(properties, type.properties) << type.type;
        EXPECT_EQ(sigs, type.sigs) << type.type;
        EXPECT_EQ(vtl::smartcomp::Manager::inst()->getDescFunc(type.type)(),
                  QString::fromLatin1(std::string(type.type) == "Attacher" ? "Attaches an object"
                                                                         : "Detaches an attached object"));

        // Loading the stored element makes the same component and adds nothing.
        const auto stored = element->clone();
        // Counted before the component is removed. If loading declared its properties or signals a
        // second time, the stored element would end up with more children than this.
        const std::size_t children = element->count();
        // The original leaves before its clone joins the station, so the two do not exist side by
        // side. The stored-mount test, whose original stays, gives its clone a new id instead.
        vtl::smartcomp::RemoveSmartComponent(component->getId());
        vtl::GetStationElem()->append(stored);
        auto* loaded = vtl::smartcomp::Create(stored);
        EXPECT_EQ(stored->count(), children) << type.type;
        EXPECT_EQ(loaded->getProperties().size(), type.properties.size());
        EXPECT_EQ(loaded->getSignals().size(), type.sigs.size());
        // An id that was never declared throws; it does not yield an empty value.
        EXPECT_THROW(loaded->getPropertyValueImpl(99), std::logic_error);
    }
    // Defaults: mounted at the parent's origin.
    EXPECT_EQ(std::any_cast<bool>(attacher->getPropertyValueImpl(3)), true);
    // SetUp never writes Mount or KeepPosition, so both lines read the declared defaults: mount
    // on, keep position off.
    EXPECT_EQ(std::any_cast<bool>(detacher->getPropertyValueImpl(2)), false);
}

// A bad stored value must stop the load with a message that quotes it, not turn silently into true
// or false.
TEST_F(AttacherDetacherTest, AStoredMountTextOtherThanABooleanFailsTheLoad)
{
    auto element = attacher->getElement()->clone();
    element->setId(sdf::SdfManager::GenerateNextId());
    for (const auto& property : element->children("property")) {
        if (property->getId() == 3) {
            // The value node is replaced by a new one holding a string. That puts "x" in the
            // element directly, without going through setPropertyValue.
            property->remove("value");
            property->append("value")->Set(std::string("x"));
        }
    }
    vtl::GetStationElem()->append(element);
    try {
        vtl::smartcomp::Create(element);
        // Reached only if Create accepts the text. An exception that is not a runtime_error passes
        // the catch below and fails the test too.
        FAIL() << "loaded";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("Invalid boolean value: x"), std::string::npos) << failure.what();
    }
}

// Covers the whole design-time cycle: attach, a repeated Execute, and undo.
TEST_F(AttacherDetacherTest, MountedAtAnOffsetTheChildSitsExactlyThereAsOneUndoStep)
{
    Pulses pulses;
    set(attacher, 4, "100 0 0");
    // Setting input 11 statically is the design-time route: the attach is done when the call
    // returns, so no event loop has to run before the checks.
    attacher->setStaticSignalValue(11, 1);
    ASSERT_TRUE(attached());
    EXPECT_EQ(steps(), 1u);
    expectSamePose(relative(), Pose(vtl::rob::PosTemplate<double>(100, 0, 0), {}), "the offset");
    // The parent's pose stands on the left, so the 100 is laid along the parent's turned axes and
    // not along the world's.
    expectSamePose(vtl::physics::GetWorldPose(child->getId()),
                   turned(500, 200, 100, 30) * Pose(vtl::rob::PosTemplate<double>(100, 0, 0), {}), "in the world");
    EXPECT_EQ(pulses.of(attacher->getId()), 1u);

    // A second rising Execute finds the child attached: nothing, no pulse.
    attacher->setStaticSignalValue(11, 1);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(pulses.of(attacher->getId()), 1u);

    // One undo has to take back both the attachment and the move that mounting caused.
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(attached());
    expectSamePose(vtl::physics::GetWorldPose(child->getId()), turned(-300, 100, 0, -45), "back where it was");
}

TEST_F(AttacherDetacherTest, WithoutMountTheChildKeepsItsWorldPoseUnderATurnedParent)
{
    // Read before Execute, since a mount would overwrite the only record of where the child stood.
    const Pose before = vtl::physics::GetWorldPose(child->getId());
    set(attacher, 3, "0");
    EXPECT_FALSE(std::any_cast<bool>(attacher->getPropertyValueImpl(3)));
    attacher->setStaticSignalValue(11, 1);
    ASSERT_TRUE(attached());
    // The parent is turned by 30 and the child by -45, so the pose is kept only if the stored
    // relative pose makes up for both the offset and the turn.
    expectSamePose(vtl::physics::GetWorldPose(child->getId()), before, "kept");
}

// Each case changes one thing and puts it back before the next, so a failure points at a single
// condition.
TEST_F(AttacherDetacherTest, NothingHappensWithoutAChildForItsOwnParentOrForAZeroExecute)
{
    Pulses pulses;
    attacher->setStaticSignalValue(11, 0);
    EXPECT_FALSE(attached());
    set(attacher, 1, std::to_string(child->getId()));
    attacher->setStaticSignalValue(11, 1);
    EXPECT_FALSE(attached()) << "parent is child";
    set(attacher, 1, std::to_string(parent->getId()));
    set(attacher, 2, "0");
    attacher->setStaticSignalValue(11, 1);
    // The same Execute by the run-time route, with the child still 0. This one may queue an edit,
    // so its result cannot be judged straight away.
    attacher->handleSignalValue(11, 1, 0);
    // First the simulation thread finishes, then the GUI thread handles what was queued. Without
    // both, the checks below could pass just because an attach was still waiting.
    DrainSimulation();
    QCoreApplication::processEvents();
    // Looks at all attachments, because with the child property at 0 a wrong attach would not have
    // to involve the fixture's child.
    EXPECT_TRUE(AttachmentManager::inst()->getSourceAttachments().empty());
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(pulses.of(attacher->getId()), 0u);
}

// Runs the detacher in three states: nothing attached, KeepPosition off, and KeepPosition on. The
// undo in between restores the attachment for the last one.
TEST_F(AttacherDetacherTest, DetachingReturnsTheChildOrKeepsItWhereItIsAndAnUnattachedChildIsLeftAlone)
{
    Pulses pulses;
    const Pose before = vtl::physics::GetWorldPose(child->getId());
    // Not attached: nothing, no pulse, and the input's mark does not stay.
    detacher->setStaticSignalValue(11, 1);
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(pulses.of(detacher->getId()), 0u);

    set(attacher, 4, "0 0 250");
    attacher->setStaticSignalValue(11, 1);
    ASSERT_TRUE(attached());
    detacher->setStaticSignalValue(11, 1);
    EXPECT_FALSE(attached());
    EXPECT_EQ(steps(), 2u) << "one step each";
    EXPECT_EQ(pulses.of(detacher->getId()), 1u);
    // With KeepPosition off the child goes back to the pose it had before it was attached, not to
    // the mounted one 250 above the parent's origin.
    expectSamePose(vtl::physics::GetWorldPose(child->getId()), before, "returned");

    // Takes back only the detach, the latest of the two steps, so the child is mounted again.
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(attached());
    // Differs from the earlier pose by the mount, so the last check can tell keeping from
    // returning.
    const Pose mounted = vtl::physics::GetWorldPose(child->getId());
    set(detacher, 2, "1");
    detacher->setStaticSignalValue(11, 1);
    EXPECT_FALSE(attached());
    expectSamePose(vtl::physics::GetWorldPose(child->getId()), mounted, "kept where it was mounted");
}

// The parent may be a moving or mounting frame such as a link or a wrist; a child must be an
// object that can be moved as a whole. The detacher's child follows the same rule as the
// attacher's.
TEST_F(AttacherDetacherTest, ObjectKindsTheirPropertiesTakeAndObjectsTheyUse)
{
    using sdf::ObjectType;
    const struct {
        ObjectType kind;
        bool attacherParent, attacherChild, detacherChild;
    } table[] = {
        {ObjectType::Station, true, true, true},       {ObjectType::Assembly, true, true, true},
        {ObjectType::Part, true, true, true},          {ObjectType::Tool, true, true, true},
        {ObjectType::Device, true, true, true},        {ObjectType::UserComponent, true, true, true},
        {ObjectType::Link, true, false, false},        {ObjectType::Manipulator, true, false, false},
        {ObjectType::ToolFrame, true, false, false},   {ObjectType::DeviceFrame, true, false, false},
        {ObjectType::Wrist, true, false, false},       {ObjectType::Body, false, false, false},
        {ObjectType::StationLogic, false, false, false}, {ObjectType::Frame, false, false, false},
    };
    for (const auto& row : table) {
        // A bare container with an empty element and the kind under test. The check gets nothing
        // else to go by, so each row depends on the kind alone.
        struct Node : sdf::SdfContainer {
            Node(ObjectType kind) : SdfContainer(std::make_shared<sdf::Element>(), kind) {}
        } node(row.kind);
        EXPECT_EQ(attacher->checkPropertyObjectType(1, &node), row.attacherParent) << int(row.kind);
        EXPECT_EQ(attacher->checkPropertyObjectType(2, &node), row.attacherChild) << int(row.kind);
        EXPECT_EQ(detacher->checkPropertyObjectType(1, &node), row.detacherChild) << int(row.kind);
    }
    EXPECT_TRUE(attacher->isObjectUsed(parent->getId()));
    EXPECT_TRUE(attacher->isObjectUsed(child->getId()));
    EXPECT_TRUE(detacher->isObjectUsed(child->getId()));
    // The detacher refers only to the child. It does not count the parent as used, even though an
    // attacher ties the two together.
    EXPECT_FALSE(detacher->isObjectUsed(parent->getId()));
}

TEST_F(AttacherDetacherTest, APickedWorldPointShowsInTheParentsFrame)
{
    auto* origin = part("Origin", Pose(vtl::rob::PosTemplate<double>(1000, 0, 0), {}));
    // The map carries property texts not yet stored: here Parent (1) is Origin while the component
    // still holds Fixture. World x 1000 less Origin's 1000 shows as 0.
    const auto shown = attacher->getDisplayVec3(4, {{1, std::to_string(origin->getId())}}, 1000, 0, 0);
    EXPECT_NEAR(shown.x, 0, 1e-9);
    EXPECT_NEAR(shown.y, 0, 1e-9);
    EXPECT_NEAR(shown.z, 0, 1e-9);
    // With parent "0" there is no frame to convert into, so the point stays in world coordinates.
    // The stored parent is not used as a fallback.
    const auto unchanged = attacher->getDisplayVec3(4, {{1, "0"}}, 1000, 5, 6);
    EXPECT_EQ(unchanged.x, 1000);
    EXPECT_EQ(unchanged.z, 6);
}

// Two threads share the work: signals travel on the simulation thread, while the layout is edited
// on the GUI thread. A wired input can therefore see Executed before the child has moved.
TEST_F(AttacherDetacherTest, InARunTheEditsLandOnTheGuiThreadWhileExecutedReachesAWiredInputAtOnce)
{
    registerProbe();
    auto* probe = build<Probe>("Probe", "Probe_1");
    auto* logic = vtl::smartcomp::StationLogic::inst();
    // Wires the attacher's output 12 to the probe's input 1 under the station logic, which holds
    // the connection.
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), attacher->getId(), 12,
                                      probe->getId(), 1, 0);
    set(attacher, 4, "100 0 0");
    auto* simulation = vtl::simulation::Simulation::inst();
    simulation->signalChange(attacher->getId(), 11, 1);
    DrainSimulation();
    // The pulse came on the simulation thread, before the attach landed.
    EXPECT_EQ(probe->dynamicValues, (std::vector<int>{1, 0}));
    // qWaitFor keeps the event loop running while it polls, which lets the queued attach land. It
    // gives up after 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([this] { return attached(); }, 5000));
    expectSamePose(relative(), Pose(vtl::rob::PosTemplate<double>(100, 0, 0), {}), "the offset");
    EXPECT_EQ(steps(), 0u) << "a run's attach is no undo step";

    set(detacher, 2, "1");
    const Pose mounted = vtl::physics::GetWorldPose(child->getId());
    simulation->signalChange(detacher->getId(), 11, 1);
    DrainSimulation();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !attached(); }, 5000));
    expectSamePose(vtl::physics::GetWorldPose(child->getId()), mounted, "kept");
    // Since the attach added no step, the total of 1 belongs to the detach alone.
    EXPECT_EQ(steps(), 1u) << "the detach is undoable";
}

// Conditions checked when an attach is queued may no longer hold when it lands, so they have to be
// checked again on the GUI thread.
TEST_F(AttacherDetacherTest, AQueuedAttachThatIsNoLongerPossibleIsSkipped)
{
    auto* other = part("Other", turned(0, -800, 0, 90));
    auto* simulation = vtl::simulation::Simulation::inst();
    simulation->signalChange(attacher->getId(), 11, 1);
    // Waits for the simulation thread without letting the GUI thread run
    // the queued attach.
    std::atomic<bool> done{false};
    simulation->addJob([&done] { done = true; });
    // Sleeps instead of using qWait, because qWait would handle events and run the queued attach
    // too early. The loop gives up after 10000 rounds of at least 1 ms each.
    for (int i = 0; i < 10000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done.load());
    EXPECT_FALSE(attached());
    // Before the GUI thread gets to it, the child is taken elsewhere.
    AttachmentManager::inst()->attach(child->getId(), other->getId(), Pose());
    // Now the event loop may run, and the queued attach gets its turn.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(AttachmentManager::inst()->getAttachmentBySource(child->getId())->getTargetId(), other->getId());
    // The pending mark must be cleared even when the attach is skipped; a mark left behind would
    // still name the child as waiting.
    EXPECT_FALSE(plugin::smart::Attacher::Pending().contains(child->getId()));
    AttachmentManager::inst()->detachSource(child->getId(), Pose());
}

TEST_F(AttacherDetacherTest, TheStationLogicIsNeverDeletedAndLoadingBuildsTheStoredComponents)
{
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    // The refusal is told in words, as a failed delete, which the window
    // shows and which rolls a selection's delete back.
    QString told;
    const auto watch = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                        [&told](const QString&, const QString& message) { told = message; });
    EXPECT_FALSE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::StationLogic), logic));
    // The lambda writes to a local string, so the connection must not outlive this test.
    QObject::disconnect(watch);
    EXPECT_EQ(told, QStringLiteral("The station logic cannot be deleted: every smart component of the station "
                                   "belongs to it."));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(logic));
    EXPECT_EQ(steps(), 0u);

    set(attacher, 4, "1 2 3");
    // Kept as a number, because the component is torn down below and only its id can find the one
    // built from the file.
    const unsigned id = attacher->getId();
    vtl::station::Save();
    // A station whose only component element is the station logic builds none.
    {
        // Components go first, then the station, then the layout. The same order is used again
        // before Cell is loaded.
        vtl::smartcomp::ResetSmartComponents();
        vtl::station::Close();
        vtl::layout::ResetLayout();
        vtl::station::Create(folder / "Empty.msln");
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("loadSmartComponents"));
        // The station logic has an element of its own but is not listed as a component, so an
        // empty station yields none.
        EXPECT_TRUE(vtl::smartcomp::GetAllSmartComponents().empty());
    }
    vtl::smartcomp::ResetSmartComponents();
    vtl::station::Close();
    vtl::layout::ResetLayout();
    vtl::station::Load(folder / "Cell.msln");
    // Loading the station brings back only the document. Components appear when the separate
    // loadSmartComponents action runs, which this check pins down.
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("loadSmartComponents"));
    // The lookup is made only for an id known to exist, so a component that was not rebuilt fails
    // the assertion below.
    auto* loaded = sdf::SdfManager::ExistsAs(id) ? sdf::SdfManager::Get<Attacher>(id) : nullptr;
    ASSERT_NE(loaded, nullptr);
    const auto offset = std::any_cast<vtl::rob::Vec3Template<double>>(loaded->getPropertyValueImpl(4));
    EXPECT_EQ(offset.z, 3);
    EXPECT_EQ(vtl::smartcomp::GetAllSmartComponents().size(), 2u) << "the attacher and the detacher";
}

// The pose kept by a detach has to reach the stored element too. If only the live object were
// right, the spray would jump after a reload.
TEST_F(AttacherDetacherTest, ASprayLetGoWhereItWasMountedIsStillThereAfterSavingAndLoading)
{
    auto* spray = build<plugin::smart::Spray>("Spray", "Spray_1");
    ASSERT_NE(spray, nullptr);
    const unsigned id = spray->getId();
    // Nozzle down, 36 mm above the turned fixture, as the attach pane mounts it;
    // then detached and kept where it hangs, as the layout menu does.
    const Pose mount(vtl::rob::PosTemplate<double>(10, -20, 36), vtl::rob::OrientTemplate<double>(0, 1, 0, 0));
    auto* commands = vtl::CommandManager::inst();
    // Pushing runs the command at once. These are the home plug-in's own commands, so no attacher
    // or detacher takes part.
    commands->pushInternal(new plugin::home::AttachCommand(id, parent->getId(), false, mount));
    ASSERT_TRUE(AttachmentManager::inst()->isAttached(id));
    commands->pushInternal(new plugin::home::DetachCommand(id, true));
    ASSERT_FALSE(AttachmentManager::inst()->isAttached(id));
    // Remembered as a world pose, which can still be compared after every object has been rebuilt.
    const Pose placed = vtl::physics::GetWorldPose(id);
    expectSamePose(placed, vtl::physics::GetWorldPose(parent->getId()) * mount, "kept where it was mounted");

    vtl::station::Save();
    // The undo steps refer to objects of the station about to be closed, so the history is emptied
    // first.
    commands->clear();
    vtl::smartcomp::ResetSmartComponents();
    vtl::station::Close();
    vtl::layout::ResetLayout();
    vtl::station::Load(folder / "Cell.msln");
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("loadSmartComponents"));
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<plugin::smart::Spray>(id));
    // The spray hangs below the station logic, which is made when first asked for.
    ASSERT_EQ(sdf::SdfManager::Get<plugin::smart::Spray>(id)->getVisParentId(),
              vtl::smartcomp::StationLogic::inst()->getId());
    // Compared only after the lines above have asked for the station logic, so the spray's parent
    // exists when its world pose is worked out.
    expectSamePose(vtl::physics::GetWorldPose(id), placed, "after loading");
}

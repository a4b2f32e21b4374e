// Creating and deleting smart components as undo steps, and the recent list
// of created types.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/command/SmartComponentCommands.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBroker.h"
#include "common/Paths.h"
#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "station/Uri.h"

#include <QFile>
#include <QLibrary>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <sstream>

namespace smartaddontest {
namespace {

namespace fs = std::filesystem;
using plugin::smart::EditSmartComponentModel;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::Connection;
using vtl::smartcomp::SmartComponent;
using vtl::smartcomp::StationLogic;

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// contents has to check for that.
std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the bytes are written out before the next line reads or deletes the file.
void spit(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

class SmartComponentCommands : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        // The recent list lives in the test's folder, not the user's.
        EditSmartComponentModel::inst()->resetRecent(folder / "recent.txt", 3);
    }
    void TearDown() override
    {
        // Undone first, so the held objects are what the test made by hand;
        // their holders are gone, so they leave without the parent's books.
        auto* commands = vtl::CommandManager::inst();
        while (commands->canUndo())
            commands->undo();
        // Newest first, so contents go before the holder made ahead of them: a part in an assembly
        // leaves before the assembly. Ids no longer registered are skipped.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            if (sdf::SdfManager::ExistsAs(*it))
                vtl::layout::RemoveAsChild(*it);
        // Back to the (test) home's file: the folder goes with the test.
        EditSmartComponentModel::inst()->resetRecent(
            vtl::common::GetHomeDir() / ".config" / "Stavrin" / "recent_smartcomponents.txt", 3);
        SmartStation::TearDown();
    }
    static fs::path inStation(const std::string& name) { return vtl::UriToFilePath("station://" + name); }

    // Returns the id of the new component, or 0 when nothing was made, as under a parent that is
    // no aggregation. The step stays on the undo stack.
    unsigned create(unsigned parent, const QString& type)
    {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"), {parent, type});
    }
    static unsigned logic() { return StationLogic::inst()->getId(); }
    // Tells whether the delete was carried out; a refused one gives false. The action takes the
    // type before the id, the reverse of this helper's order.
    static bool deleted(unsigned id, int type)
    {
        return vtl::ActionManager::inst()->invokeDeleteObjectCommand(type, id);
    }

    // A part under `parent` with one body of the given file type and uri.
    unsigned partIn(unsigned parent, const std::string& fileType, const std::string& uri,
                    const std::string& colorUri = {})
    {
        // Built by hand and not through a command, so the undo stack does not know it; parent 0
        // puts the part at the top level of the station.
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto element = vtl::GetStationElem()->appendObject("part", id, "Part_" + std::to_string(id));
        element->Set("parent", parent);
        auto body = element->appendObject("body", sdf::SdfManager::GenerateNextId(), "Body");
        body->Set("geometry/file_type", fileType);
        body->Set("geometry/uri", uri);
        if (!colorUri.empty())
            body->Set("visual/color_uri", colorUri);
        vtl::layout::CreatePart(element);
        held.push_back(id);
        return id;
    }

    static std::vector<unsigned> wiresOf(unsigned aggregation)
    {
        std::vector<unsigned> ids;
        for (const auto& [id, wire] : sdf::SdfManager::Get<Aggregation>(aggregation)->connectionTable())
            ids.push_back(id);
        // Sorted so that tests can compare with a plain list whatever order the table yields.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Ids of objects made without a command, in order of creation, which TearDown walks backwards.
    std::vector<unsigned> held;
};

TEST_F(SmartComponentCommands, CreateKeepsIdAndNameThroughUndoAndAnnouncesTheFirstCreationOnce)
{
    QSignalSpy first(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::scFirstCreated);
    auto* commands = vtl::CommandManager::inst();
    const unsigned id = create(logic(), QStringLiteral("Attacher"));
    ASSERT_NE(id, 0u);
    auto* made = sdf::SdfManager::Get<SmartComponent>(id);
    EXPECT_EQ(made->getName(), "Attacher_1");
    EXPECT_TRUE(made->isChildOf(logic()));
    // One creation uses up exactly one id here, so the second component can be addressed as id + 1
    // from now on.
    EXPECT_EQ(create(logic(), QStringLiteral("Attacher")), id + 1) << "the next one";
    EXPECT_EQ(sdf::SdfManager::Get(id + 1)->getName(), "Attacher_2");
    commands->undo();
    for (int round = 0; round < 2; ++round) {
        commands->undo();
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
        commands->redo();
        ASSERT_TRUE(sdf::SdfManager::ExistsAs(id));
        EXPECT_EQ(sdf::SdfManager::Get(id)->getName(), "Attacher_1");
        EXPECT_TRUE(sdf::SdfManager::Get<Aggregation>(logic())->getElement()) << "parent kept";
    }
    // Two creations were pushed and two redos followed, yet the count is 2: a redo does not
    // announce. Each signal carries the new id and then its parent's.
    ASSERT_EQ(first.count(), 2) << "once per push, never on a later redo";
    EXPECT_EQ(first.at(0).at(0).toUInt(), id);
    EXPECT_EQ(first.at(0).at(1).toUInt(), logic());
}

TEST_F(SmartComponentCommands, ACreatedTypeIsRecordedButTheUserComponentIsNot)
{
    auto* model = EditSmartComponentModel::inst();
    // The pushed command is discarded: what it made is found in the registry.
    EXPECT_FALSE(vtl::ActionManager::inst()
                     ->invokeAction(QStringLiteral("createSmartComponent"), {logic(), QStringLiteral("Detacher")})
                     .isValid());
    const unsigned user = create(logic(), QStringLiteral("UserComponent"));
    ASSERT_NE(user, 0u);
    EXPECT_TRUE(sdf::SdfManager::Get<SmartComponent>(user)->isUser());
    // The UserComponent was created after the Detacher, so it would stand first if it were
    // recorded.
    EXPECT_EQ(model->recentList(), QStringList{QStringLiteral("Detacher")});
    EXPECT_EQ(slurp(folder / "recent.txt"), "Detacher\n");
    // Not an aggregation: nothing is made, nothing recorded.
    EXPECT_EQ(create(create(logic(), QStringLiteral("Attacher")), QStringLiteral("Detacher")), 0u);
    // The inner call makes an Attacher, and that one is recorded. Had the refused Detacher been
    // recorded as well, it would have moved to the front again.
    EXPECT_EQ(model->recentList(), (QStringList{QStringLiteral("Attacher"), QStringLiteral("Detacher")}));
}

TEST_F(SmartComponentCommands, DeletingAPlainComponentTakesOnlyItsWiresAndUndoBringsThemBack)
{
    auto* attacher = build<SmartComponent>("Attacher", "Attacher_1");
    auto* detacher = build<SmartComponent>("Detacher", "Detacher_1");
    auto* other = build<SmartComponent>("Detacher", "Detacher_2");
    auto* station = sdf::SdfManager::Get<Aggregation>(logic());
    station->setChildXY(detacher->getId(), 40, 70);
    // Wires 1 and 2 both leave the Attacher's signal 12, with indexes 0 and 1; wire 3 is a
    // binding, with index -1. Wires 1 and 3 end at the component to be deleted and go with it;
    // wire 2 stays, and its index drops from 1 to 0.
    Connection::Build(station, 1, attacher->getId(), 12, detacher->getId(), 11, 0);
    Connection::Build(station, 2, attacher->getId(), 12, other->getId(), 11, 1);
    Connection::Build(station, 3, attacher->getId(), 2, detacher->getId(), 1, -1);
    const unsigned id = detacher->getId();
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();

    ASSERT_TRUE(deleted(id, int(sdf::ObjectType::Detacher)));
    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
    EXPECT_EQ(wiresOf(logic()), std::vector<unsigned>{2});
    EXPECT_EQ(station->getConnection(2)->getIndex(), 0u) << "the later connection moves down";
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(attacher->getId()) && sdf::SdfManager::ExistsAs(other->getId()));

    commands->undo();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs(id));
    EXPECT_EQ(wiresOf(logic()), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_TRUE(station->getBinding(3) != nullptr);
    EXPECT_EQ(station->getChildXY(id), std::make_optional(std::pair{40, 70}));
    commands->redo();
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
    EXPECT_EQ(wiresOf(logic()), std::vector<unsigned>{2});
}

TEST_F(SmartComponentCommands, AUserComponentGoesWithNestedContentsAndFilesAndReturnsByteForByte)
{
    const std::string mesh = slurp(fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl");
    // slurp gives an empty string for a missing file, and the comparisons after undo would then
    // prove little.
    ASSERT_FALSE(mesh.empty());
    spit(inStation("Body_a.stl"), mesh);
    spit(inStation("Body_a.xml"), "<colors/>\n");
    // The extra text keeps Body_b different from Body_a, so files restored under each other's
    // names would show.
    spit(inStation("Body_b.stl"), mesh + "inner");

    const unsigned outer = create(logic(), QStringLiteral("UserComponent"));
    const unsigned inner = create(outer, QStringLiteral("UserComponent"));
    const unsigned gate = create(inner, QStringLiteral("Detacher"));
    const unsigned partA = partIn(outer, "stl", "station://Body_a.stl", "station://Body_a.xml");
    const unsigned libraryPart = partIn(outer, "stl", "vtlib://Body_l.stl");
    const unsigned brepPart = partIn(outer, "brep", "station://Body_c.brep");
    // The nested component's own part: it must not outlive its parent.
    const unsigned partB = partIn(inner, "stl", "station://Body_b.stl");
    const unsigned assemblyId = sdf::SdfManager::GenerateNextId();
    {
        auto element = vtl::GetStationElem()->appendObject("assembly", assemblyId, "Assembly_1");
        element->Set("parent", outer);
        vtl::layout::CreateAssembly(element);
        held.push_back(assemblyId);
    }
    sdf::SdfManager::Get<Aggregation>(logic())->setChildXY(outer, 5, 6);
    auto* outerAggregation = sdf::SdfManager::Get<Aggregation>(outer);
    Connection::Build(outerAggregation, 1, inner, 0, gate, 0, -1);
    // Covers both levels of nesting, so the loops below fail if the delete takes direct children
    // only.
    const std::vector<unsigned> everything{outer, inner, gate, partA, libraryPart, brepPart, partB, assemblyId};

    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(deleted(outer, int(sdf::ObjectType::UserComponent)));
    for (const unsigned id : everything)
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_FALSE(fs::exists(inStation("Body_a.stl")));
    EXPECT_FALSE(fs::exists(inStation("Body_a.xml")));
    EXPECT_FALSE(fs::exists(inStation("Body_b.stl")));

    commands->undo();
    for (const unsigned id : everything)
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_EQ(slurp(inStation("Body_a.stl")), mesh);
    EXPECT_EQ(slurp(inStation("Body_a.xml")), "<colors/>\n");
    EXPECT_EQ(slurp(inStation("Body_b.stl")), mesh + "inner");
    // Existence is not enough: nested objects must hang under inner again, not under outer or the
    // station.
    EXPECT_TRUE(sdf::SdfManager::Get(partB)->isChildOf(inner));
    EXPECT_TRUE(sdf::SdfManager::Get(gate)->isChildOf(inner));
    EXPECT_EQ(sdf::SdfManager::Get<Aggregation>(logic())->getChildXY(outer), std::make_optional(std::pair{5, 6}));
    EXPECT_EQ(wiresOf(outer), std::vector<unsigned>{1});
    // A file already gone does not stop the redo: the files go last, at best effort.
    fs::remove(inStation("Body_b.stl"));
    commands->redo();
    for (const unsigned id : everything)
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_FALSE(fs::exists(inStation("Body_a.stl")));
    commands->undo();
    EXPECT_EQ(slurp(inStation("Body_b.stl")), mesh + "inner") << "undo writes back what the delete read";
}

TEST_F(SmartComponentCommands, AnUnreadableFileOrASchemelessMeshRefusesTheDeleteBeforeAnythingChanges)
{
    // The first uri has a scheme but names no file in the station; the second lacks the scheme.
    // Both must be noticed before the command is pushed.
    for (const std::string uri : {"station://missing.stl", "Body_x.stl"}) {
        const unsigned user = create(logic(), QStringLiteral("UserComponent"));
        const unsigned part = partIn(user, "stl", uri);
        auto* commands = vtl::CommandManager::inst();
        const int steps = commands->count();
        EXPECT_FALSE(deleted(user, int(sdf::ObjectType::UserComponent))) << uri;
        EXPECT_EQ(commands->count(), steps) << uri;
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(user) && sdf::SdfManager::ExistsAs(part)) << uri;
    }
}

TEST_F(SmartComponentCommands, BrokerEventsAreRelayedAndEveryPropertyChangeMarksTheComponentUpdated)
{
    auto* model = EditSmartComponentModel::inst();
    QSignalSpy created(model, &EditSmartComponentModel::componentPropertyCreated);
    QSignalSpy updated(model, &EditSmartComponentModel::smartComponentUpdated);
    QSignalSpy valued(model, &EditSmartComponentModel::scPropertyValueChanged);
    // The arguments are the property id and then the component id. One broker event has to give
    // two signals of the model, the relayed one and an update whose first argument is the
    // component.
    vtl::broker::SignalBroker::componentPropertyCreated(11, 42);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toUInt(), 11u);
    EXPECT_EQ(created.at(0).at(1).toUInt(), 42u);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).toUInt(), 42u);
    // Value changes come a turn of the event loop later, whoever sends them.
    vtl::broker::SignalBroker::scPropertyValueChanged(3, 42);
    // Emitted straight on the model, without the broker, and still delayed: neither value change
    // may have arrived before the event loop turns.
    emit model->notifyScPropertyValueChanged(4, 42);
    EXPECT_EQ(valued.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&valued] { return valued.count() == 2; }, 1000));
}

TEST_F(SmartComponentCommands, TheRecentListIsCleanedCappedAndSaved)
{
    auto* model = EditSmartComponentModel::inst();
    const fs::path file = folder / "recent.txt";
    struct Case {
        std::string stored;
        QStringList loaded;
        bool rewritten;
    };
    // With a cap of 3, the first list drops the second A, is full at A, B, C and loses D, so it is
    // saved again. The second has its carriage returns stripped from the names, but the list
    // itself needs no cleaning and the file keeps its bytes.
    const Case cases[] = {
        {"A\nB\nA\nC\nD\n", {"A", "B", "C"}, true},
        {"A\r\nB\r\n", {"A", "B"}, false},
        {"A\nB\nC\n", {"A", "B", "C"}, false},
    };
    for (const auto& [stored, loaded, rewritten] : cases) {
        spit(file, stored);
        model->resetRecent(file, 3);
        EXPECT_EQ(model->recentList(), loaded) << stored;
        EXPECT_EQ(slurp(file) != stored, rewritten) << stored;
    }
    // The last case left A, B, C loaded, so a known name moves to the front and the length stays
    // 3.
    model->addRecent("B");
    EXPECT_EQ(model->recentList(), (QStringList{"B", "A", "C"})) << "moved, not repeated";
    EXPECT_EQ(slurp(file), "B\nA\nC\n");
    // Starts again from a full list in a known order, so that adding D pushes out C at the end.
    spit(file, "A\nB\nC\n");
    model->resetRecent(file, 3);
    model->addRecent("D");
    EXPECT_EQ(model->recentList(), (QStringList{"D", "A", "B"})) << "the oldest goes";
    EXPECT_EQ(slurp(file), "D\nA\nB\n");
    EXPECT_EQ(QSettings().value(QStringLiteral("max_smartcomponent_records")).toInt(), 3)
        << "the first start stored the default cap";

    fs::remove(file);
    QSignalSpy changed(model, &EditSmartComponentModel::recentListChanged);
    model->resetRecent(file, 3);
    EXPECT_TRUE(model->recentList().isEmpty());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(fs::exists(file)) << "a missing file is made empty";
    // The file is still empty at this point; A is added and then pushed out by B, since one name
    // is the most that fits.
    model->resetRecent(file, 0);
    model->addRecent("A");
    model->addRecent("B");
    EXPECT_EQ(model->recentList(), QStringList{"B"}) << "a cap below 1 counts as 1";
}

} // namespace
} // namespace smartaddontest

namespace smartaddontest {
namespace {

TEST_F(SmartComponentCommands, TheEditorNamesLocatesAndPicksObjectsForReferences)
{
    auto* model = EditSmartComponentModel::inst();
    // The layout used below: outer holds inner, gate and sibling; inner holds deep; other holds
    // elsewhere; top lies in the station itself; fixed lies in an assembly at station level.
    const unsigned outer = create(logic(), QStringLiteral("UserComponent"));
    const unsigned inner = create(outer, QStringLiteral("UserComponent"));
    const unsigned gate = create(outer, QStringLiteral("Attacher"));
    const unsigned other = create(logic(), QStringLiteral("UserComponent"));
    const unsigned sibling = partIn(outer, "brep", "station://a.brep");
    const unsigned deep = partIn(inner, "brep", "station://b.brep");
    const unsigned elsewhere = partIn(other, "brep", "station://c.brep");
    const unsigned top = partIn(0, "brep", "station://d.brep");
    const unsigned assemblyId = sdf::SdfManager::GenerateNextId();
    vtl::layout::CreateAssembly(vtl::GetStationElem()->appendObject("assembly", assemblyId, "Fixture"));
    held.push_back(assemblyId);
    const unsigned fixed = partIn(assemblyId, "brep", "station://e.brep");

    EXPECT_EQ(model->getObjectPropertyDisplayName(0), "[Null object]");
    EXPECT_EQ(model->getObjectPropertyDisplayName(outer), "UserComponent_1");
    // Both lookups of 123 expect an unknown id, so make sure that none of the ids issued above
    // happens to be it.
    ASSERT_FALSE(sdf::SdfManager::ExistsAs(123));
    EXPECT_EQ(model->getObjectPropertyDisplayName(123), "Non-existent: id=123");

    // A path lists the names of the holders from the outside in, each with a slash behind it, and
    // leaves out the object. For deep, in inner in outer, that gives
    // UserComponent_1/UserComponent_2/; without a holder, or for an unknown id, it is empty.
    EXPECT_EQ(model->getObjectPath(fixed), "Fixture/");
    EXPECT_EQ(model->getObjectPath(top), "");
    EXPECT_EQ(model->getObjectPath(deep), "UserComponent_1/UserComponent_2/");
    EXPECT_EQ(model->getObjectPath(123), "");
    const unsigned gripper = sdf::SdfManager::GenerateNextId();
    const unsigned finger = sdf::SdfManager::GenerateNextId();
    {
        auto element = vtl::GetStationElem()->appendObject("tool", gripper, "Gripper");
        // The link has an id of its own and is registered when the tool is made from the element,
        // so it has to be appended before CreateTool.
        element->appendObject("link", finger, "Finger");
        vtl::layout::CreateTool(element);
        held.push_back(gripper);
    }
    ASSERT_TRUE(sdf::SdfManager::ExistsAs(finger));
    EXPECT_EQ(model->getObjectPath(finger), "Gripper/") << "a link of a station-level tool";

    // The type's picture, its library form with any status; both ship.
    EXPECT_EQ(model->getTreeViewDelegateImage(gate, {}).toStdString(), "qrc:/images/attacher.svg");
    EXPECT_EQ(model->getTreeViewDelegateImage(gate, QStringLiteral("library")).toStdString(),
              "qrc:/images/attacher_library.svg");
    // The plug-in carries the pictures of every type, the station logic's too.
    QLibrary plugin(QStringLiteral(SMART_PLUGIN_FILE));
    // Qt resources compiled into a library are registered when the library is loaded, so this
    // comes before the file checks.
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    for (const char* type : {"Attacher", "Counter", "Detacher", "LinearMover", "LineSensor", "LogicGate",
                             "PlaneSensor", "PoseMover", "PulseGenerator", "Queue", "RangedLinearMover", "SetParent",
                             "Source", "Spray", "UserComponent", "StationLogic"})
        for (const char* form : {".svg", "_library.svg"}) {
            // File names are the type name in lower case: LinearMover gives
            // :/images/linearmover.svg and :/images/linearmover_library.svg.
            const QString image = QStringLiteral(":/images/") + QString::fromLatin1(type).toLower() + QLatin1String(form);
            EXPECT_TRUE(QFile::exists(image)) << image.toStdString();
        }
    EXPECT_EQ(model->getTreeViewDelegateImage(top, {}), "");

    struct Case {
        unsigned object, component;
        bool allowed;
        const char* what;
    };
    // The cases follow one rule: the object's parent has to be the component itself or an
    // aggregation around it, and an object may not refer to itself. sibling's parent outer
    // encloses both gate and inner, so both may use it; deep's parent inner is allowed to inner
    // but not to gate, which stands beside it. top has no parent and is open to gate.
    const Case cases[] = {
        {gate, gate, false, "itself"},
        {sibling, gate, true, "a child of the enclosing aggregation"},
        {deep, inner, true, "a user component's own child"},
        {sibling, inner, true, "a child of an enclosing aggregation further up"},
        {top, gate, true, "a top-level part"},
        {elsewhere, gate, false, "a part inside another user component"},
        {deep, gate, false, "a part inside a nested component"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model->canReferenceObject(c.object, c.component), c.allowed) << c.what;
}

} // namespace
} // namespace smartaddontest

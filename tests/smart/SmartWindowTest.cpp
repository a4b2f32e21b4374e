// An Attacher and a Detacher in the real main window at design time: on a
// station with a turntable positioner and a part, the Attacher's Execute
// puts the part on the turntable's flange and the Detacher's releases it,
// each as one undo step, seen in the 3D view.
#include "support/CameraFlight.h"
#include "support/MadeComponent.h"
#include "support/MainWindowDriver.h"

#include "plugins/home/command/ImportGeometryCommands.h"

#include "broker/SignalBroker.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QQmlContext>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::NewStation;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using Pose = vtl::rob::PoseTemplate<double>;

// Compares positions only, not rotation, so a small result says nothing about how two poses are
// turned. From (0, 0, 0) to (1100, -100, 0) it gives about 1104.5.
double distance(const Pose& a, const Pose& b)
{
    return std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y, a.pos.z - b.pos.z);
}

// Waits up to 10 s for the 3D scene to hold a visual under this id, and returns false when the
// time runs out. The scene pointer is tested first on each poll, as Get() may still give null. It
// says that the visual exists, not that the camera sees it.
bool shown(unsigned id)
{
    return QTest::qWaitFor([id] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(id); },
                           10000);
}

// Binary mode keeps line ends as they are on disk, so two results can be compared byte for byte. A
// file that can't be opened gives an empty string rather than an error; callers that must tell the
// two apart check that the file exists first.
std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The stream buffer iterator takes every byte, where a formatted read would skip white space;
    // the empty braces are the end-of-stream iterator.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The camera has to be at rest before a screenshot, or the picture would catch it in flight. The
// EXPECT marks the running test as failed but lets it go on.
void viewAll()
{
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
}

// The window is shared by the tests of the suite, while the fixture object is built anew for each
// of them. So whatever a test leaves open has to be cleared in TearDown, not by the object's end.
class SmartWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE),
                                                 QStringLiteral(SIMULATION_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but gtest still calls TearDown, which is
        // why that one tests the window again.
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        // Activation is a request to the window system and takes effect later, so it is waited for
        // instead of read at once. The lambda needs no capture because the window is a static
        // member.
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // The next test starts its station in the window as it first showed:
    // the editors and panes this one opened and its station closed unsaved.
    void TearDown() override
    {
        if (!window)
            return;
        // The reset comes before the lines are taken, so that messages printed while panes and
        // station close count against this test too. Joined into one std::string, they show up
        // readably in the failure text.
        EXPECT_TRUE(korvelle::test::ResetWindow());
        // Developer lines of the panes ("qrc:/..."), none along a user's road.
        EXPECT_EQ(qrcLines.take().join(QLatin1Char('\n')).toStdString(), "");
    }
    korvelle::test::QrcLines qrcLines;

    // Makes a component directly under the station logic, without going through the add action.
    // The id is drawn first because both Build and the broker's notice need it. The result is
    // whatever Build gave, so callers check it for null.
    static vtl::smartcomp::SmartComponent* component(const std::string& type, const std::string& name)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto* made = vtl::smartcomp::Build(type, id, name, vtl::smartcomp::StationLogic::inst()->getId());
        vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
        return made;
    }

    // Null until the suite is set up, and still null afterwards if no window could be opened;
    // SetUp and TearDown both rely on that.
    static inline QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(SmartWindowTest, AtDesignTimeTheAttacherPutsAPartOnTheFlangeAndTheDetacherReleasesItOneStepEach)
{
    static QTemporaryDir work; // outlives the station, which is saved at the end
    ASSERT_TRUE(NewStation(QStringLiteral("SmartCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));

    // The fixture: a turntable from the model library and a part beside it.
    const QString turntable = QString::fromStdString(
        (fs::path(KORVELLE_BIN_DIR) / "library/devices/positioners/Turntable-500.vtlib").string());
    // The action hands back a QVariant. One that holds no number turns into 0, so the check
    // against 0 below also covers an import that returned nothing useful.
    const unsigned device = vtl::ActionManager::inst()
                                ->invokeAction(QStringLiteral("importPositioner"),
                                               {QStringLiteral("Turntable"), turntable, QVector3D(0, 0, 0),
                                                QQuaternion()})
                                .toUInt();
    ASSERT_NE(device, 0u);
    // The turntable's rotating plate carries what is mounted on it.
    unsigned flange = 0;
    // The name alone isn't enough, since links of other devices are in the same table and may
    // share it; only a link below the imported turntable counts. The flange stays 0 when none
    // matches.
    for (const auto& [id, link] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Link))
        if (link->getName() == "Plate" && link->isChildOf(device))
            flange = id;
    ASSERT_NE(flange, 0u);
    auto* commands = vtl::CommandManager::inst();
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(1100, -100, 0), QQuaternion());
    // The part's id is read before the command is handed to the command manager; after that the
    // test works with the id and leaves the command pointer alone.
    const unsigned part = stl->partId();
    commands->pushInternal(stl);
    // Taken before anything is attached: both the Detacher's result and the last undo are measured
    // against this pose.
    const Pose apart = vtl::physics::GetWorldPose(part);

    auto* attacher = component("Attacher", "Attacher_1");
    auto* detacher = component("Detacher", "Detacher_1");
    ASSERT_NE(attacher, nullptr);
    ASSERT_NE(detacher, nullptr);
    // Property values are text, so ids go in as decimal digits: an id of 42 becomes "42". The
    // Attacher takes the flange as property 1 and the part as property 2, whereas the Detacher
    // takes the part as property 1.
    attacher->setPropertyValue(1, std::to_string(flange));
    attacher->setPropertyValue(2, std::to_string(part));
    detacher->setPropertyValue(1, std::to_string(part));
    ASSERT_TRUE(shown(device) && shown(part));
    viewAll();
    Screenshot(QStringLiteral("smart_before_attach"));

    // Execute rises, as the component's I/O would set it.
    const int steps = commands->count();
    // Nothing is waited for between this and the next check, so the attachment has to be made
    // within the call itself. The step count was read after imports and set-up, so it measures the
    // Attacher alone: with 5 steps before, 6 are expected now and 7 after the Detacher.
    attacher->setStaticSignalValue(11, 1);
    ASSERT_TRUE(vtl::layout::AttachmentManager::inst()->isAttached(part));
    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_LT(distance(vtl::physics::GetWorldPose(part), vtl::physics::GetWorldPose(flange)), 1e-6)
        << "mounted on the flange";
    Settle(10);
    Screenshot(QStringLiteral("smart_attached"));

    detacher->setStaticSignalValue(11, 1);
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(part));
    EXPECT_EQ(commands->count(), steps + 2);
    // Releasing is more than cutting the link: a part left lying at the flange would fail here, as
    // it has to return to its pose from before the attachment.
    EXPECT_LT(distance(vtl::physics::GetWorldPose(part), apart), 1e-6) << "back where it was";
    Settle(10);
    Screenshot(QStringLiteral("smart_detached"));

    // One undo each, from the Undo key.
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000)) << "the window takes the focus";
    // Undo runs backwards through the steps, so the first press takes back the Detacher's and the
    // part is on the flange again. Unlike the signal calls above, a key press is followed by a
    // wait for its effect.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([part] { return vtl::layout::AttachmentManager::inst()->isAttached(part); }, 3000));
    EXPECT_LT(distance(vtl::physics::GetWorldPose(part), vtl::physics::GetWorldPose(flange)), 1e-6);
    Settle(10);
    Screenshot(QStringLiteral("smart_detach_undone"));
    // The second press takes back the Attacher's step, which must restore the part's pose as well
    // as free it.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([part] { return !vtl::layout::AttachmentManager::inst()->isAttached(part); }, 3000));
    EXPECT_LT(distance(vtl::physics::GetWorldPose(part), apart), 1e-6);
}

namespace {

// The row of the layout tree that shows `text`.
QQuickItem* treeRow(const QString& text)
{
    // The object name narrows the search to the labels of the tree. The open editor's title shows
    // the component's name too and could otherwise be found in place of the row.
    return FindShown(text, QStringLiteral("nodeText"));
}

bool expanded(const QString& text)
{
    return korvelle::test::ExpandTreeRow(text);
}

// Gives the id of the first component with exactly this name, or 0 if there is none, so it can be
// polled while a click is still taking effect.
unsigned componentNamed(const std::string& name)
{
    for (const auto* component : vtl::smartcomp::GetAllSmartComponents())
        if (component->getName() == name)
            return component->getId();
    return 0;
}

} // namespace

TEST_F(SmartWindowTest, CreateSmartComponentAddsAUserComponentAndOpensItsEditorAndDeleteIsUndone)
{
    static QTemporaryDir work;
    ASSERT_TRUE(NewStation(QStringLiteral("UserCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();

    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSmartComponent")));
    // A click returns no id, so the new component is recognised by the name it is expected to get.
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("UserComponent_1") != 0; }, 5000));
    const unsigned id = componentNamed("UserComponent_1");
    auto* made = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    EXPECT_TRUE(made->isUser());
    EXPECT_TRUE(made->isChildOf(vtl::smartcomp::StationLogic::inst()->getId()));
    EXPECT_EQ(commands->count(), steps + 1);
    QQuickItem* title = FindByObjectName(QStringLiteral("editSmartComponentTitle"));
    ASSERT_NE(title, nullptr) << "the editor opened";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("UserComponent_1"));
    // A context property that was never set gives an empty QVariant, which turns into a null
    // pointer and fails the check.
    EXPECT_TRUE(qmlContext(title)->contextProperty(QStringLiteral("editSmartComponentModel")).value<QObject*>())
        << "the editor's change feed is published";
    // Components inside it, made as the editor's add menu does.
    auto add = [id](const char* type) {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {id, QString::fromLatin1(type)});
    };
    const unsigned inner = add("LogicGate");
    const unsigned mover = add("LinearMover");
    ASSERT_NE(inner, 0u);
    ASSERT_NE(mover, 0u);
    // Only a top-level user component opens an editor.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    auto* editors = core->property("editors").value<QAbstractItemModel*>();
    ASSERT_NE(editors, nullptr);
    const auto editorOf = [editors](const QString& title) {
        int row = -1;
        // The model's method is called by name through Qt's meta-object system. If the call fails,
        // the row stays at -1, the same as for no such editor; the check below for a row of at
        // least 0 shows that the lookup works before later checks count on -1.
        QMetaObject::invokeMethod(editors, "indexOfTitle", Q_RETURN_ARG(int, row), Q_ARG(QString, title));
        return row;
    };
    EXPECT_GE(editorOf(QStringLiteral("UserComponent_1")), 0);
    const int openEditors = editors->rowCount();
    const unsigned nested = add("UserComponent");
    ASSERT_NE(nested, 0u);
    EXPECT_EQ(sdf::SdfManager::Get(nested)->getName(), "UserComponent_2");
    EXPECT_EQ(editorOf(QStringLiteral("UserComponent_2")), -1) << "a nested user component opens no editor";
    // The title lookup would miss an editor opened under another title; the unchanged row count
    // rules that out.
    EXPECT_EQ(editors->rowCount(), openEditors);
    // The gate's output drives the mover, both placed on the design canvas,
    // which stores card positions at once.
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    auto* user = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    // The three positions differ, so cards that were swapped or reset by the later undo would be
    // noticed.
    user->setChildXY(inner, 0, 40);
    user->setChildXY(mover, 360, 40);
    sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(logic)->setChildXY(id, 120, 80);
    // The order is source component and signal, target component and signal, then the component
    // that holds the wire: signal 13 of the gate to signal 11 of the mover.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("createConnection"), {inner, 13u, mover, 11u, id});
    ASSERT_EQ(user->connections().size(), 1u);
    // Kept as an id because the connection object does not outlast the delete; after the undo the
    // wire is looked up again by this number. The size check above also guards front(), which must
    // not be called on an empty list.
    const unsigned wire = user->connections().front()->getId();

    // A crate of an STL body in the station's folder, taken into the
    // component as a loaded station brings it.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(300, 0, 0), QQuaternion());
    const unsigned crate = stl->partId();
    commands->pushInternal(stl);
    ASSERT_TRUE(shown(crate));
    // The crate's own visual goes first, since the component's visual is then built with the crate
    // in it. The parent is set on the crate and the child on the component, so that both sides
    // agree before the broker tells listeners of the move from 0 to the component.
    vtl::visual::Scene::Get()->removeVisual(crate);
    sdf::SdfManager::Get<sdf::SdfNode>(crate)->setVisAndObjParentWithSdf(id);
    user->addObjChildWithSdf(crate);
    vtl::visual::Scene::Get()->buildVisual(made);
    vtl::broker::SignalBroker::layoutObjectMoved(crate, 0, id);
    vtl::broker::SignalBroker::smartComponentUpdated(id);
    const auto body = sdf::SdfManager::Get(crate)->getElement()->get("body");
    // The paths are worked out while the crate still exists, because its element can't be asked
    // once the component is deleted.
    const std::vector<fs::path> files{vtl::UriToFilePath(body->get("geometry/uri", "")),
                                      vtl::UriToFilePath(body->get("visual/color_uri", ""))};
    // Runs parallel to the file list: entry i holds the content of file i before the delete, for
    // comparison after the undo.
    std::vector<std::string> bytes;
    for (const auto& file : files) {
        ASSERT_TRUE(fs::exists(file)) << file;
        bytes.push_back(slurp(file));
    }

    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(10);
    ASSERT_TRUE(expanded(QStringLiteral("UserComponent_1"))) << "the tree shows the new component";
    EXPECT_NE(treeRow(QStringLiteral("LogicGate_1")), nullptr);
    EXPECT_NE(treeRow(QStringLiteral("LinearMover_1")), nullptr);
    EXPECT_NE(treeRow(QStringLiteral("crate_1")), nullptr) << "the part shows inside the component";
    Screenshot(QStringLiteral("smart_user_component_created"));

    // Expanding may have rebuilt the row's delegate.
    QQuickItem* row = treeRow(QStringLiteral("UserComponent_1"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row));
    Settle(4);
    // The key acts on the selected row, hence the click and the short settling before it.
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([id] { return !sdf::SdfManager::ExistsAs(id); }, 3000));
    // Only the outer component's id was waited for. Its children are checked without a further
    // wait, so they have to be gone by the same time.
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(inner) || sdf::SdfManager::ExistsAs(mover) ||
                 sdf::SdfManager::ExistsAs(nested));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(crate)) << "the part goes with its component";
    for (const auto& file : files)
        EXPECT_FALSE(fs::exists(file)) << file;
    Settle(10);
    // Looks once instead of waiting for the row to appear, as absence is the expected result; the
    // settling before it gives the tree time to drop the rows.
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("UserComponent_1"), QStringLiteral("nodeText")), nullptr);
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("crate_1"), QStringLiteral("nodeText")), nullptr);
    EXPECT_EQ(editorOf(QStringLiteral("UserComponent_1")), -1) << "the deleted component's editor closes";
    Screenshot(QStringLiteral("smart_user_component_deleted"));

    // The toolbar's Undo: a click needs no keyboard focus, which windows of
    // other tests on the same display may take.
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Undo")));
    ASSERT_TRUE(QTest::qWaitFor([id] { return sdf::SdfManager::ExistsAs(id); }, 3000));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(inner) && sdf::SdfManager::ExistsAs(mover) &&
                sdf::SdfManager::ExistsAs(nested));
    EXPECT_EQ(sdf::SdfManager::Get(id)->getName(), "UserComponent_1");
    // One undo: everything under its former ids and grid positions.
    ASSERT_TRUE(sdf::SdfManager::ExistsAs(crate));
    EXPECT_TRUE(sdf::SdfManager::Get(crate)->isChildOf(id));
    // A file that did not come back reads as empty and so differs from its saved bytes, unless
    // those were empty too.
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(slurp(files[i]), bytes[i]) << files[i];
    // Fetched again by id, as the pointer from before the delete must not be used for the restored
    // component.
    user = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    ASSERT_NE(user->getConnection(wire), nullptr);
    EXPECT_TRUE(user->getConnection(wire)->matchSrc(inner, 13));
    EXPECT_TRUE(user->getConnection(wire)->matchDst(mover, 11));
    // The position is optional, and comparing with a filled optional tells a missing entry from a
    // stored one. That matters here, where the stored x is 0.
    EXPECT_EQ(user->getChildXY(inner), std::make_optional(std::pair{0, 40}));
    EXPECT_EQ(user->getChildXY(mover), std::make_optional(std::pair{360, 40}));
    // A component's own place on the canvas is kept by its parent, here the station logic, which
    // was not deleted itself; its entry for the component has to be back as well.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(logic)->getChildXY(id),
              std::make_optional(std::pair{120, 80}));
    ASSERT_TRUE(shown(crate));
    viewAll();
    Settle(10);
    ASSERT_TRUE(expanded(QStringLiteral("UserComponent_1"))) << "back in the tree";
    for (const char* name : {"LogicGate_1", "LinearMover_1", "UserComponent_2", "crate_1"})
        EXPECT_NE(treeRow(QString::fromLatin1(name)), nullptr) << name;
    Screenshot(QStringLiteral("smart_user_component_restored"));
    // Its editor closed with it; the tree row's menu opens it again.
    row = treeRow(QStringLiteral("UserComponent_1"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Edit Component")));
    // Besides testing the menu, this makes sure an editor is open again, so that the empty editor
    // list after the station closes means something.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorOf(QStringLiteral("UserComponent_1")) >= 0; }, 3000));
    Settle(10);
    // The design canvas draws the cards where they were, wired as before.
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Design")));
    Settle(10);
    Screenshot(QStringLiteral("smart_user_component_restored_design"));

    // A closed station takes its editors with it.
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    Settle(4);
    // The list belongs to the Core plug-in rather than to the station, so it can still be asked
    // after the station is closed.
    EXPECT_EQ(editors->rowCount(), 0);
}

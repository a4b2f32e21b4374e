/*
 * Loads a small station, written as XML, into a LayoutModel and checks the tree rows, the answers
 * to queries and the calls made on the scene. The fixture builds the station, reopens it, creates
 * the model with a recording scene and announces the station through the broker, which fills the
 * tree. From there the tests drive the model by direct calls or by broker signals and read the
 * result back through the tree storage. Expected row orders and scene calls depend on the exact
 * objects and ids that SetUp writes, so a new object there can change several tests.
 */
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/LayoutScene.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include "layout/LayoutFixture.h"

#include "broker/SignalBroker.h"
#include "layout/Part.h"
#include "layout/Layout.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/SmartComponentApi.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using vtl::gui::LayoutModel;
using vtl::gui::TreeItem;
using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;

// Records the scene work the model asks for.
struct RecordingScene : vtl::gui::LayoutScene
{
    // Points at the fixture's vector and does not own it. The model owns the scene, so the vector
    // has to outlive the model.
    std::vector<std::string>* calls;
    explicit RecordingScene(std::vector<std::string>* calls) : calls(calls) {}
    void addPart(unsigned id) override { calls->push_back("addPart " + std::to_string(id)); }
    void addAssembly(unsigned id) override { calls->push_back("addAssembly " + std::to_string(id)); }
    void removeWorkEnvelopeVisual(unsigned id) override { calls->push_back("removeEnvelope " + std::to_string(id)); }
    void setPointCloudUnselectedVisible(unsigned id, bool visible) override
    {
        calls->push_back("cloud " + std::to_string(id) + (visible ? " shown" : " hidden"));
    }
};

// Strings are joined without XML escaping, so names must be plain text. A parent of 0 puts the
// part at the top level, and bodies is ready-made XML that goes inside the part element.
std::string partXml(unsigned id, const std::string& name, unsigned parent, const std::string& bodies,
                    const std::string& pose = {})
{
    return "<part id=\"" + std::to_string(id) + "\"><name>" + name + "</name><parent>" + std::to_string(parent) +
           "</parent>" + pose + bodies + "</part>";
}

std::string bodyXml(unsigned id, const std::string& name)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>" + name + "</name></body>";
}

// The pose is seven numbers, the position first and then a quaternion with its scalar part first,
// so "0 0 0 1 0 0 0" is the identity. An anchor of 0 means the frame is anchored to nothing.
std::string frameXml(unsigned id, const std::string& name, const std::string& pose, unsigned anchor = 0)
{
    return "<frame id=\"" + std::to_string(id) + "\"><name>" + name + "</name><pose>" + pose + "</pose><anchor>" +
           std::to_string(anchor) + "</anchor></frame>";
}

// Two robots (49 with the tool 80 on its wrist 70; 149 from a library whose
// file is gone), an assembly 40 of the parts 20 and 22, a free part 30 with
// two bodies, a frame, a hidden part 35 and frames for the pose and anchor
// questions.
class LayoutModelTest : public layouttest::LayoutStationTest
{
protected:
    void SetUp() override
    {
        LayoutStationTest::SetUp();
        // The base SetUp has to run first, because dir comes from it. Only the path is made here;
        // the file stays absent until the library test writes it.
        missingLibrary = (dir / "gone.vtlib").string();
        addXml(frameXml(10, "Frame_1", "0 0 0 1 0 0 0") +
               layouttest::robotXml(50) +
               layouttest::robotXml(150, "<document_type>SystemLibrary</document_type><uri>file://" +
                                             missingLibrary + "</uri>") +
               "<tool id=\"80\"><name>Gun</name>" + layouttest::linkXml(81) + "</tool>"
               "<attachment id=\"95\"><source_id>80</source_id><target_id>70</target_id>"
               "<pose>0 0 10 1 0 0 0</pose></attachment>"
               "<assembly id=\"40\"><name>Group</name><child>20</child><child>22</child></assembly>" +
               partXml(20, "Box", 40, bodyXml(21, "Lid")) + partXml(22, "Plate", 40, bodyXml(23, "Top")) +
               partXml(30, "Free", 0, bodyXml(31, "A") + bodyXml(32, "B")) +
               partXml(35, "Hidden", 0, bodyXml(36, "H")) +
               frameXml(11, "Near", "0.009 0 0 1 0 0 0", 21) + frameXml(12, "Far", "0.01 0 0 1 0 0 0") +
               frameXml(13, "Turned", "0 0 0 0.9995 0.001 0 0"));
        // Part 35 is listed as hidden before the station is reopened, so that the tree finds the
        // state while loading and does not learn it from a signal.
        station->touch("visibility")->append("objectid")->Set(35u);
        reopen();
        // The station's own name differs from the text the panes show for it.
        model = std::make_unique<LayoutModel>();
        // The scene is in place before the tree is filled. Tests that compare sceneCalls with a
        // full list rely on loading making no scene calls of its own.
        model->setScene(std::make_unique<RecordingScene>(&sceneCalls));
        // The model must already exist here, since this signal is what makes it load the rows. The
        // load is finished when the call returns, so a test can read the tree at once.
        vtl::broker::SignalBroker::stationLoaded();
    }

    void TearDown() override
    {
        // The model goes first, while the station and the components its rows stand for still
        // exist.
        model.reset();
        // Loading the tree made the station logic; the program lets it go as
        // the station closes, and a later station reuses its id.
        vtl::smartcomp::ResetSmartComponents();
        LayoutStationTest::TearDown();
    }

    // Gives null when the id has no row. The storage owns the item, so look it up again after a
    // step that may have removed it.
    TreeItem* item(unsigned id) { return model->storage().findById(id); }

    // Lists direct children only, in row order. The parent must not be null.
    QStringList rows(const TreeItem* parent)
    {
        QStringList texts;
        for (int row = 0; row < parent->childCount(); ++row)
            texts << parent->child(row)->getText();
        return texts;
    }

    QStringList topLevel() { return rows(model->storage().root()); }

    std::string missingLibrary;
    // Declared before model, so it is destroyed after the scene that writes to it.
    std::vector<std::string> sceneCalls;
    std::unique_ptr<LayoutModel> model;
};

TEST_F(LayoutModelTest, LoadedStation_ShowsItsObjectsInLayoutOrder)
{
    // The tester checks the model's consistency whenever the model signals a change, and in Fatal
    // mode a broken insert or removal ends the program at that point.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Rows are grouped by kind and do not follow the XML, which has the tool before the assembly
    // and three of the frames last. The station is itself the first row and not the parent of the
    // others. Box and Plate are missing because they sit under Group.
    EXPECT_EQ(topLevel(), (QStringList{"Cell", "Frame_1", "Near", "Far", "Turned", "Robot", "Robot", "Group", "Free",
                                       "Hidden", "Gun"}));
    EXPECT_EQ(model->getType(1), TreeItemType::Station);
    EXPECT_EQ(model->getType(49), TreeItemType::Manipulator);
    EXPECT_EQ(model->getType(80), TreeItemType::Tool);
    EXPECT_EQ(rows(item(40)), (QStringList{"Box", "Plate"}));
    EXPECT_EQ(rows(item(20)), (QStringList{"Lid"}));
    EXPECT_EQ(rows(item(30)), (QStringList{"A", "B"}));
    EXPECT_EQ(model->getType(31), TreeItemType::Body);

    // The tool on the wrist shows as a reference under its robot.
    const TreeItem* robot = item(49);
    // Seven links and one reference. This is an ASSERT because child(7) is dereferenced below.
    ASSERT_EQ(robot->childCount(), 8);
    EXPECT_EQ(robot->child(0)->getText(), "Link_50");
    EXPECT_EQ(model->getType(50), TreeItemType::Link);
    const TreeItem* reference = robot->child(7);
    EXPECT_EQ(reference->getText(), "<Gun>");
    EXPECT_EQ(reference->getItemType(), int(TreeItemType::AttachmentReference));
    // The reference has id 0 and carries the tool's id only in this role. A lookup of 80 therefore
    // still finds the tool's own row at the top level.
    EXPECT_EQ(reference->data(TreeModel::SourceIdRole).toUInt(), 80u);
    EXPECT_EQ(reference->getId(), 0u);

    EXPECT_FALSE(item(35)->isVisible());
    EXPECT_TRUE(item(30)->isVisible());
    EXPECT_EQ(item(149)->getStatus(), "library");
    EXPECT_EQ(item(49)->getStatus(), "");
    EXPECT_EQ(item(40)->getStatus(), "");

    model->clearModel();
    EXPECT_TRUE(topLevel().isEmpty());
    model->loadStation();
    EXPECT_EQ(topLevel().size(), 11) << "a reopened station fills the tree again";
}

TEST_F(LayoutModelTest, Attachments_AddAndRemoveTheirReferences)
{
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const TreeItem* robot = item(49);
    // Pairs the text of each reference with role 264, which holds the id of the attached object,
    // as in "<Gun>/80".
    const auto references = [&] {
        QStringList texts;
        for (int row = 0; row < robot->childCount(); ++row)
            if (robot->child(row)->getItemType() == int(TreeItemType::AttachmentReference))
                texts << robot->child(row)->getText() + "/" + robot->child(row)->data(264).toString();
        return texts;
    };
    // The target may be a link or the robot itself. Both 70 and 49 lead to the row of robot 49, so
    // with the loaded tool the list becomes Gun, Free, Gun.
    model->addAttachment(30, 70);
    model->addAttachment(80, 49);
    EXPECT_EQ(references(), (QStringList{"<Gun>/80", "<Free>/30", "<Gun>/80"}));
    // 31 is a body of part 30, not the attached part itself, so nothing matches.
    model->deleteAttachment(31, 70, 0);
    EXPECT_EQ(references().size(), 3) << "another source leaves them";
    // Two rows match source 80. The first one found is taken out, which turns Gun, Free, Gun into
    // Free, Gun.
    model->deleteAttachment(80, 70, 0);
    EXPECT_EQ(references(), (QStringList{"<Free>/30", "<Gun>/80"})) << "only the upper one goes";

    // Without a row for either end nothing is added.
    model->addAttachment(999, 49);
    model->addAttachment(30, 999);
    EXPECT_EQ(references().size(), 2);
}

TEST_F(LayoutModelTest, BrokerEvents_FromWorkerThreads_ChangeTheTreeOnTheGuiThread)
{
    std::vector<QThread*> threads;
    // Connected below without a context object, so it runs directly in the thread that emits the
    // signal. The recorded thread is thus the one that changed the model.
    const auto record = [&] { threads.push_back(QThread::currentThread()); };
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, record);
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, record);
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged, record);

    std::thread worker([] {
        vtl::broker::SignalBroker::layoutObjectRemoved(35, 0);
        vtl::broker::SignalBroker::visibilityChanged(30, false);
        vtl::broker::SignalBroker::addAttachment(30, 70, vtl::rob::Pose());
        vtl::broker::SignalBroker::layoutObjectMoved(20, 40, 999);
    });
    worker.join();
    // All four events have been sent once the worker is joined, but they wait in the queue of the
    // GUI thread, whose event loop has not run yet.
    EXPECT_TRUE(threads.empty()) << "nothing runs on the worker";
    // Waiting processes the queued events. The four of them produce at least six model signals,
    // and the checks below need the last one, the move, to have been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return threads.size() >= 6; }, 5000));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());

    EXPECT_EQ(item(35), nullptr);
    // Body 36 went together with its part 35.
    EXPECT_FALSE(model->containsItem(36));
    EXPECT_FALSE(item(30)->isVisible());
    EXPECT_EQ(item(49)->child(item(49)->childCount() - 1)->getText(), "<Free>");
    EXPECT_EQ(topLevel().last(), "Box") << "a move to an object without a row goes to the end of the top level";
    EXPECT_EQ(rows(item(20)), (QStringList{"Lid"}));

    // The model's own move request takes the same road.
    emit model->notifyMoveItemToParent(20, 40);
    // Emitted on the GUI thread, so the move is done without waiting. Box left the group earlier
    // and now returns behind Plate.
    EXPECT_EQ(rows(item(40)), (QStringList{"Plate", "Box"}));
}

// An object taken out of the layout and put back (a robot redefined, a
// deletion undone) is a later addition: it goes to the end of its parent's
// children, at the top level or in its assembly.
TEST_F(LayoutModelTest, AnObjectPutBackGoesToTheEndOfItsParent)
{
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const unsigned id : {49u, 30u, 10u}) {
        vtl::broker::SignalBroker::layoutObjectRemoved(id, 0);
        ASSERT_EQ(item(id), nullptr);
        vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
        ASSERT_NE(item(id), nullptr) << id;
        // Comparing texts is enough even though 149 is also called Robot: Gun was the last row
        // before, so a Robot row at the end must be the one just added.
        EXPECT_EQ(topLevel().last(), item(id)->getText()) << id;
    }
    // Seven and not eight, because the reference to the tool is not made again when the robot is
    // added.
    EXPECT_EQ(item(49)->childCount(), 7) << "its links come back with it";

    vtl::broker::SignalBroker::layoutObjectRemoved(20, 0);
    // The parent passed is 0, yet Box lands in the group: the model takes the parent from the
    // object and not from this argument.
    vtl::broker::SignalBroker::layoutObjectAdded(20, 0);
    EXPECT_EQ(rows(item(40)), (QStringList{"Plate", "Box"}));
}

TEST_F(LayoutModelTest, Queries_AnswerForObjectsAndNeverThrow)
{
    EXPECT_EQ(model->getObjectName(1), "Station");
    EXPECT_EQ(item(1)->getText(), "Cell");
    EXPECT_EQ(model->getObjectName(30), "Free");
    EXPECT_EQ(model->getObjectName(999), "");
    // The full name runs from the topmost ancestor down: body 21 lies in part 20, which lies in
    // assembly 40.
    EXPECT_EQ(model->getObjectFullName(21), "Group - Box - Lid");
    EXPECT_EQ(model->getObjectFullName(30), "Free");
    EXPECT_EQ(model->getObjectFullName(999), "");

    EXPECT_TRUE(model->isPoseIdentity(11, TreeItemType::Frame)) << "0.009 from the origin";
    EXPECT_FALSE(model->isPoseIdentity(12, TreeItemType::Frame)) << "0.01 from the origin";
    // Frame 13 sits exactly at the origin, so its rotation alone makes the answer false.
    EXPECT_FALSE(model->isPoseIdentity(13, TreeItemType::Frame)) << "turned by 0.001";
    // The type argument decides as well: the same frame 12 fails as a Frame and passes as a
    // Station.
    EXPECT_TRUE(model->isPoseIdentity(12, TreeItemType::Station));
    EXPECT_FALSE(model->isPoseIdentity(999, TreeItemType::Frame));

    // Frame 11 is anchored to body 21. The search goes down through the children, so it is found
    // from part 20 and also from assembly 40 above it.
    EXPECT_TRUE(model->hasAnchoredFrame(20, TreeItemType::Part)) << "a frame anchored to its body";
    EXPECT_TRUE(model->hasAnchoredFrame(40, TreeItemType::Assembly));
    EXPECT_FALSE(model->hasAnchoredFrame(20, TreeItemType::Manipulator));
    EXPECT_FALSE(model->hasAnchoredFrame(30, TreeItemType::Part));
    EXPECT_FALSE(model->hasAnchoredWobj(20, TreeItemType::Part));

    EXPECT_TRUE(model->isConnectedToLibrary(149));
    // The object itself does not count as its own parent, although 149 is connected to a library.
    EXPECT_FALSE(model->isAnyParentConnectedToLibrary(149));
    EXPECT_TRUE(model->isAnyChildConnectedToLibrary(149));
    EXPECT_FALSE(model->isConnectedToLibrary(0));
    EXPECT_TRUE(model->isStandaloneMechanism(49));
    EXPECT_TRUE(model->containsJoint(49));
    EXPECT_FALSE(model->containsJoint(80));
    EXPECT_FALSE(model->isStandaloneMechanism(30));
    EXPECT_FALSE(model->isUserComponent(30));
    EXPECT_FALSE(model->hasChildSmartComponent(30, 0));
    EXPECT_TRUE(model->isDetectable(30));
    EXPECT_FALSE(model->isDetectable(999));

    // Work envelopes: only a robot in the set touches the scene.
    model->removeRobotShowingWorkEnvelope(49);
    model->addRobotShowingWorkEnvelope(49);
    EXPECT_TRUE(model->isRobotShowingWorkEnvelope(49));
    model->removeRobotShowingWorkEnvelope(49);
    EXPECT_FALSE(model->isRobotShowingWorkEnvelope(49));
    model->setPointCloudUnselectedVisible(5, false);
    // Removal was asked for twice but reached the scene once, since 49 was not in the set the
    // first time. Adding the robot made no scene call.
    EXPECT_EQ(sceneCalls, (std::vector<std::string>{"removeEnvelope 49", "cloud 5 hidden"}));
}

TEST_F(LayoutModelTest, LibraryFile_MissingReportsEveryTime)
{
    layouttest::BrokerRecorder recorder;
    std::vector<std::string> supplements;
    // The second of the four arguments is kept; it carries the path or URI that was looked for.
    QObject::connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportEvent,
                     model.get(), [&](std::string, std::string first, std::string, std::string) {
                         supplements.push_back(first);
                     });
    // Asked twice on purpose: an earlier report must not silence the next one.
    EXPECT_FALSE(model->libModelExists(149));
    EXPECT_FALSE(model->libModelExists(149));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"20002", "20002"}));
    EXPECT_EQ(supplements, (std::vector<std::string>{missingLibrary, missingLibrary}));

    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next query. Its content is no real library, which shows that existence is what counts.
    std::ofstream(missingLibrary) << "archive";
    EXPECT_TRUE(model->libModelExists(149));
    EXPECT_EQ(recorder.events.size(), 2u);

    // A URI that names no file is reported as it stands; no object, no event.
    sdf::SdfManager::Get(149)->getElement()->Set("uri", std::string("nowhere://model"));
    EXPECT_FALSE(model->libModelExists(149));
    EXPECT_EQ(supplements.back(), "nowhere://model");
    EXPECT_FALSE(model->libModelExists(999));
    // Two reports for the missing file and one for the unusable URI; the unknown id 999 added
    // none.
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(LayoutModelTest, ImportedGeometry_AddsRowsAndSceneWork)
{
    // A part and an assembly the tree does not show yet come in; others are skipped.
    model->controller().removeItem(*model, 30);
    // Only the rows are dropped. The objects stay in the layout, which is how the import can find
    // them again by id.
    model->controller().removeItem(*model, 40);
    model->importGeometries({30, 40, 49, 999});
    EXPECT_EQ(rows(item(30)), (QStringList{"A", "B"}));
    EXPECT_EQ(rows(item(40)), (QStringList{"Box", "Plate"}));
    // One call for each imported object: the parts inside assembly 40 get their rows back but no
    // addPart of their own.
    EXPECT_EQ(sceneCalls, (std::vector<std::string>{"addPart 30", "addAssembly 40"}));

    // Objects announced by the layout are added under their parents.
    model->controller().removeItem(*model, 31);
    vtl::broker::SignalBroker::layoutObjectAdded(31, 30);
    // A was the first body before its row was removed; added again, it goes behind B.
    EXPECT_EQ(rows(item(30)), (QStringList{"B", "A"}));
    vtl::broker::SignalBroker::layoutObjectAdded(999, 30);
    vtl::broker::SignalBroker::layoutObjectAdded(30, 0);
    EXPECT_EQ(rows(item(30)), (QStringList{"B", "A"})) << "an object already shown is not shown twice";
}

// The smallest component of the user kind. The object type given to the base is what sets it apart
// from Counter, and execute can stay empty because only the held objects matter here.
class UserComponent : public vtl::smartcomp::Aggregation
{
public:
    explicit UserComponent(std::shared_ptr<sdf::Element> element)
        : Aggregation(std::move(element), sdf::ObjectType::UserComponent)
    {
    }
    void execute(std::int64_t) override {}
};

// Stands for a built-in component: same base, but its own object type, so the tree shows it
// without its contents.
class Counter : public vtl::smartcomp::Aggregation
{
public:
    explicit Counter(std::shared_ptr<sdf::Element> element) : Aggregation(std::move(element), sdf::ObjectType::Counter) {}
    void execute(std::int64_t) override {}
};

TEST_F(LayoutModelTest, SmartComponents_UserOnesShowWhatTheyHold)
{
    // Appends the element straight to the open station's data. The parent id is stored with it, so
    // 91 already names 90 as its parent.
    const auto element = [&](unsigned id, const char* name, unsigned parent) {
        auto made = station->append("smart_component");
        made->setId(id);
        made->Set("name", std::string(name));
        made->Set("parent", parent);
        return made;
    };
    // A user component holding the free part and a built-in counter that
    // holds the hidden part.
    auto* feeder = own(new UserComponent(element(90, "Feeder", 0)));
    auto* counter = own(new Counter(element(91, "Counter", 90)));
    // Both components are registered by hand because they were made after the station was loaded;
    // lookups by id need them there.
    sdf::SdfManager::Add<sdf::SdfObject>(feeder);
    sdf::SdfManager::Add<sdf::SdfObject>(counter);
    feeder->addObjChild(30u);
    feeder->addObjChild(91u);
    counter->addObjChild(35u);
    // Holding is recorded on both sides, as a child in the component and as a parent in the
    // object. The lines above set only the first.
    sdf::SdfManager::Get(30)->setObjParent(90);
    sdf::SdfManager::Get(35)->setObjParent(91);
    // Both parts got top-level rows when the station was loaded. Those rows have to go first, so
    // that a row seen later can only come from adding the component.
    model->controller().removeItem(*model, 30);
    model->controller().removeItem(*model, 35);

    model->addSmartComponent(feeder);
    EXPECT_EQ(topLevel().last(), "Feeder");
    EXPECT_EQ(model->getType(90), TreeItemType::SmartComponent);
    EXPECT_EQ(rows(item(90)), (QStringList{"Free", "Counter"}));
    EXPECT_EQ(rows(item(30)), (QStringList{"A", "B"}));
    EXPECT_EQ(rows(item(91)), QStringList()) << "a built-in component shows nothing it holds";
    EXPECT_FALSE(model->containsItem(35));

    EXPECT_TRUE(model->isUserComponent(90));
    EXPECT_FALSE(model->isUserComponent(91));
    EXPECT_TRUE(model->isSmartComponentTopLevel(90));
    EXPECT_FALSE(model->isSmartComponentTopLevel(91));
    EXPECT_TRUE(model->hasChildSmartComponent(90, 91));
    EXPECT_FALSE(model->hasChildSmartComponent(90, 30)) << "a part is no component";
    EXPECT_FALSE(model->hasChildSmartComponent(30, 91)) << "a part holds no components";
    // Looks through nested components: 35 is held by the counter 91, which is held by 90. The
    // reverse fails below, as 30 belongs to the feeder and not to the counter.
    EXPECT_TRUE(model->scHasChild(90, 35));
    EXPECT_FALSE(model->scHasChild(91, 30));
}

} // namespace

// The operation pane's controller: opening on a kind, the tabs and their
// models, and generating the operation in one undo step; the process menu
// bar's filter and "vtl.editOperation".
#include "ModelSupport.h"

#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"
#include "plugins/process/model/EditOperationParentModel.h"
#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/OperationBarModel.h"
#include "plugins/process/model/OperationCommonSettingsModel.h"
#include "plugins/process/model/OperationPaneModel.h"
#include "plugins/process/model/PaneSignals.h"
#include "plugins/process/model/PathGenerationModel.h"
#include "plugins/process/model/ProcessMenuBarModel.h"

#include "cam/ExtPoint.h"
#include "geometry/MfgVectors.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "sdformat/Element.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/MfgShape.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <stdexcept>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>

namespace {

using plugin::process::MfgModel;
using plugin::process::OperationBarModel;
using plugin::process::OperationPaneModel;
using processtest::ModelTest;
using Shapes = std::vector<std::shared_ptr<vtl::task::MfgShape>>;

// A manufacturing page that hands over the shapes it is given.
class FakeMfgModel : public MfgModel
{
public:
    // Hands out copies of the shared pointers, so the same shapes serve several runs of the pane.
    Shapes createMfgShapes() override { return shapes; }
    // Null is an accepted answer, as the successful runs below show. With failParams set the
    // exception has to be caught inside run(), which then returns false.
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override
    {
        if (failParams)
            throw std::runtime_error("no parameters");
        return nullptr;
    }
    // Emits even when the value is unchanged, so listeners hear about every write.
    void setGenerateFeatureOperation(bool on) override
    {
        featureOperation = on;
        emit generateFeatureOperationChanged();
    }

    Shapes shapes;
    bool failParams = false;
};

// A straight polyline along x at height y, tool pointing down.
std::shared_ptr<vtl::task::MfgShape> line(double y, int points = 4)
{
    // With the default of four points x runs 900, 910, 920, 930.
    std::vector<cadcam::ExtPoint> list;
    for (int i = 0; i < points; ++i)
        list.push_back({900.0 + 10 * i, y, 300, 0, 0, -1});
    return std::make_shared<vtl::task::PolylineMfgShape>(vtl::task::MfgShape::Plain, std::move(list), 0);
}

// The pane, noting which generator it asked and with which zig-zag.
class RecordingPane : public OperationPaneModel
{
public:
    // One entry for each generator call, in order. A run refused before any poses were made leaves
    // no entry.
    std::vector<std::string> calls;

protected:
    // Both overrides only note the call and pass it on to the base class, so the poses are the
    // real ones and the tests still exercise the pane's own generation.
    PoseLists featurePoses(const Shapes& shapes, const vtl::process::PathGenParams& pathGen) override
    {
        calls.push_back("feature");
        return OperationPaneModel::featurePoses(shapes, pathGen);
    }
    PoseLists curvePoses(const Shapes& shapes, const vtl::process::PathGenParams& pathGen,
                         const vtl::process::EntryAndExitParams& entryExit,
                         const vtl::process::ApproachRetractParams& approachRetract, bool zigZag) override
    {
        calls.push_back(zigZag ? "curve zigzag" : "curve");
        return OperationPaneModel::curvePoses(shapes, pathGen, entryExit, approachRetract, zigZag);
    }
};

// One open pane with its pages, wired as the frame wires them: each page's
// model is handed over as its tab arrives.
struct Pages
{
    // Connected in the constructor body, when all members exist. The lambda keeps the address of
    // this object, so a Pages must stay where it was built.
    Pages()
    {
        // The connection is direct: the model is handed over while the row is being inserted, and
        // all pages are wired by the time the emit of paneOpened returns. Only the first inserted
        // row is looked at, so the bar has to add its tabs one by one.
        QObject::connect(pane.barModel(), &OperationBarModel::rowsInserted, [this](const QModelIndex&, int row) {
            switch (pane.barModel()->index(row).data(OperationBarModel::TypeRole).toInt()) {
            case OperationPaneModel::CommonSettings:
                pane.setCommonSettings(&common);
                break;
            case OperationPaneModel::MfgGen:
                // Set before the model is handed over, in the middle of the pane's opening. The
                // pane's own title can therefore come before or after it, which is what the title
                // test looks at.
                if (!pageTitle.isEmpty())
                    plugin::process::SetActionDialogTitle(pageTitle);
                pane.setMfgModel(&mfg);
                break;
            case OperationPaneModel::PathGen:
                pane.setPathGenModel(&pathGen);
                break;
            case OperationPaneModel::ApproachRetract:
                pane.setApproachRetractModel(&approach);
                break;
            case OperationPaneModel::EntryExit:
                pane.setEntryAndExit(&entryExit);
                break;
            }
        });
    }

    // The title the manufacturing page gives the dialog while it loads, if any.
    QString pageTitle;
    // The models are plain members and the pane only gets their addresses, so it must never delete
    // them.
    plugin::process::OperationCommonSettingsModel common;
    FakeMfgModel mfg;
    plugin::process::PathGenerationModel pathGen;
    plugin::process::AddApproachRetractInstModel approach;
    plugin::process::AddEntryAndExitPaneModel entryExit;
    // Declared last so that it is destroyed first. The pane points to the models above, and they
    // have to outlive it.
    RecordingPane pane;
};

// The hub the panes listen to; the main window's when there is one.
std::unique_ptr<vtl::gui::SignalAssistant> assistantIfNone()
{
    // Null means that a hub already exists. Callers keep the result only for its lifetime and
    // reach the hub through Get() in either case.
    return vtl::gui::SignalAssistant::Get() ? nullptr : std::make_unique<vtl::gui::SignalAssistant>();
}

// A straight edge path along x at height y, the tool pointing down.
std::shared_ptr<vtl::task::MfgShape> edgeLine(double y)
{
    // An edge of length 60, from x = 900 to 960. Unlike line(), this takes the way over real
    // geometry and gives an EdgeMfgShape.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(900, y, 300), gp_Pnt(960, y, 300)).Edge();
    vtl::geometry::MfgVectors chain;
    chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, -1), 4);
    return std::make_shared<vtl::task::EdgeMfgShape>(chain, 0);
}

class OperationPaneTest : public ModelTest
{
protected:

    // Opens the fixture's pane by the hub signal and returns the dialog titles set meanwhile, in
    // order. It takes effect only once per test, because a pane serves a single opening.
    QStringList open(int kind, unsigned id = 0)
    {
        QStringList titles;
        auto* assistant = vtl::gui::SignalAssistant::Get();
        auto connection = QObject::connect(assistant, &vtl::gui::SignalAssistant::setActionDialogTitle,
                                           [&](const QString& title) { titles << title; });
        emit assistant->paneOpened({kind, id});
        // The lambda refers to the local list, so it is disconnected before the function returns.
        QObject::disconnect(connection);
        // The page's task chooser takes the first task for a new operation.
        if (common.taskId() == 0 && pane->commonSettings())
            common.setTaskId(task->getId());
        return titles;
    }

    QStringList tabs() const
    {
        QStringList names;
        for (int row = 0; row < pane->barModel()->rowCount(); ++row)
            names << pane->barModel()->index(row).data(OperationBarModel::NameRole).toString();
        return names;
    }

    // An undone step still counts until the next push replaces it, so the number does not fall on
    // undo().
    static int steps() { return vtl::CommandManager::inst()->count(); }

    // Initialised before the pages and destroyed after them: the panes find the hub through Get()
    // when they are built and must not outlive it.
    std::unique_ptr<vtl::gui::SignalAssistant> ownAssistant = assistantIfNone();
    std::unique_ptr<Pages> pages = std::make_unique<Pages>();
    // This pointer and the references below are shortcuts into *pages, so they have to be declared
    // after it.
    RecordingPane* pane = &pages->pane;
    plugin::process::OperationCommonSettingsModel& common = pages->common;
    FakeMfgModel& mfg = pages->mfg;
    plugin::process::PathGenerationModel& pathGen = pages->pathGen;
};

TEST_F(OperationPaneTest, OpeningAKindListsItsTabsReservesAnIdAndServesOnce)
{
    EXPECT_EQ(open(3), QStringList{"Create Single Face Isocurve Operation"});
    EXPECT_EQ(tabs(), (QStringList{"Common Settings", "Mfg", "Path Generation", "Entry & Exit", "Approach & Retract"}));
    EXPECT_EQ(pane->barModel()->index(1).data(OperationBarModel::UrlRole).toString(),
              "qrc:/process/SingleSurfaceIsoCurveMfgPane.qml");
    EXPECT_EQ(pane->barModel()->index(3).data(OperationBarModel::TypeRole).toInt(), OperationPaneModel::EntryExit);
    // Only rows 0 to 4 exist. A row past the end gives an invalid index and with it an invalid
    // value, not an error.
    EXPECT_FALSE(pane->barModel()->index(7).data(OperationBarModel::NameRole).isValid());
    EXPECT_FALSE(pane->editMode());
    // The id is fixed at opening, long before the object exists. run() later creates the operation
    // under exactly this id.
    const unsigned reserved = pane->operationId();
    EXPECT_NE(reserved, 0u);
    EXPECT_FALSE(sdf::SdfManager::Exists(reserved)) << "reserved, not made";
    EXPECT_TRUE(pane->hasTask());
    EXPECT_EQ(common.taskId(), task->getId());

    // Zig-zag in the manufacturing page switches alternating paths.
    mfg.setIsZigZag(true);
    EXPECT_TRUE(pathGen.isAlternating());
    mfg.setIsZigZag(false);
    EXPECT_FALSE(pathGen.isAlternating());

    // A later opening, of this pane or another, changes nothing.
    EXPECT_TRUE(open(2, 77).isEmpty());
    // Neither the kind 2 nor the id 77 is taken over: the pane keeps its own reserved id and its
    // five tabs.
    EXPECT_EQ(pane->operationId(), reserved);
    EXPECT_EQ(tabs().size(), 5);
}

TEST_F(OperationPaneTest, AKindOutsideTheTwelveShowsOnlyCommonSettings)
{
    // 0 and 13 lie just outside the valid range 1 to 12 on either side, and -1 covers negative
    // values.
    for (const int kind : {0, 13, -1}) {
        SCOPED_TRACE(kind);
        // A fresh pane for each kind, since one that has been opened ignores further openings. The
        // fixture's pane hears the signal too, but has no title for these kinds either.
        OperationPaneModel other;
        QObject::connect(other.barModel(), &OperationBarModel::rowsInserted,
                         [&] { other.setCommonSettings(&common); });
        QStringList titles;
        auto connection = QObject::connect(vtl::gui::SignalAssistant::Get(),
                                           &vtl::gui::SignalAssistant::setActionDialogTitle,
                                           [&](const QString& title) { titles << title; });
        emit vtl::gui::SignalAssistant::Get()->paneOpened({kind, 0});
        QObject::disconnect(connection);
        EXPECT_TRUE(titles.isEmpty());
        ASSERT_EQ(other.barModel()->rowCount(), 1);
        EXPECT_EQ(other.barModel()->index(0).data(OperationBarModel::NameRole).toString(), "Common Settings");
        EXPECT_EQ(other.mfgModel(), nullptr);
        // Without a manufacturing model there is nothing to generate from, so run() has to refuse
        // instead of using a null page.
        EXPECT_FALSE(other.run(false));
    }
}

TEST_F(OperationPaneTest, HasTaskFollowsTheCommonSettingsAndAlwaysNotifies)
{
    open(2);
    QSignalSpy spy(pane, &OperationPaneModel::hasTaskChanged);
    common.setTaskId(task->getId());
    EXPECT_EQ(spy.count(), 1) << "also when unchanged";
    EXPECT_TRUE(pane->hasTask());
    // Sent by hand while the model still holds its task. That hasTask() turns false shows that the
    // pane goes by the id in the signal and does not ask the model again.
    emit common.taskIdChanged(0);
    EXPECT_FALSE(pane->hasTask());
}

TEST_F(OperationPaneTest, GenerateMakesTheReservedOperationInOneStep)
{
    open(2);
    const unsigned reserved = pane->operationId();
    // The shape list is still empty. The refusal leaves no step on the stack and does not use up
    // the pane, which generates normally below.
    EXPECT_FALSE(pane->run(false)) << "no shapes";
    EXPECT_EQ(steps(), 0);

    mfg.shapes = {edgeLine(0), edgeLine(20)};
    // Unmerged, each shape becomes an operation of its own, so the two edges give the two children
    // counted below.
    pathGen.setShouldMergePaths(false);
    EXPECT_TRUE(pane->run(false));
    // Null means that no override cursor is left. Each way out of run() has to restore what it
    // set, or the whole application would keep the busy cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(steps(), 1);
    auto* operation = sdf::SdfManager::Get<vtl::task::ProcessOperation>(reserved);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(QString::fromStdString(operation->getName()), common.opName());
    for (const char* child : {"path_gen", "approach_retract", "entry_exit"})
        EXPECT_TRUE(operation->getElement()->exists(child)) << child;
    ASSERT_EQ(operation->getObjChildren().size(), 2u);
    // One undo removes the operation together with its children, which frees the reserved id for
    // the second run.
    undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(reserved));
    mfg.setIsZigZag(true);
    ASSERT_TRUE(pane->run(false));
    // Three runs but two entries: the first one, without shapes, never reached a generator.
    EXPECT_EQ(pane->calls, (std::vector<std::string>{"curve", "curve zigzag"}));
}

TEST_F(OperationPaneTest, FeatureFlagTakesTheFeatureGenerator)
{
    open(2);
    // The shape has no edge chain, only a feature, so the targets can come from nothing but the
    // circle.
    auto circle = std::make_shared<vtl::task::EdgeMfgShape>();
    circle->setFeatureShape(std::make_shared<vtl::task::Circle>(20.0));
    mfg.shapes = {circle};
    mfg.setGenerateFeatureOperation(true);
    EXPECT_TRUE(pane->run(false));
    EXPECT_EQ(pane->calls, std::vector<std::string>{"feature"});
    auto* operation = sdf::SdfManager::Get<vtl::task::ProcessOperation>(pane->operationId());
    ASSERT_EQ(operation->getObjChildren().size(), 1u);
    const unsigned child = operation->getObjChildren()[0];
    EXPECT_TRUE(sdf::SdfManager::IsA(child, sdf::ObjectType::FeatureOperation));
    // The child is named after its feature shape, with a running number behind it.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::Operation>(child)->getName(), "CircleOperation_1");
    // The circle's own targets, without approach or retract moves.
    EXPECT_GT(sdf::SdfManager::Get<vtl::task::PathOperation>(child)->getPath()->size(), 0u);
}

TEST_F(OperationPaneTest, MissingTaskOrTargetsAreRefusedBeforeAnyPush)
{
    open(2);
    struct Case
    {
        const char* what;
        Shapes shapes;
        bool noTask;
    };
    // In the second case the first shape is good and the second is null. One shape without targets
    // is enough to refuse the whole run, so no operation with only part of its paths is made.
    const Case cases[] = {
        {"no task", {line(0)}, true},
        {"a shape without targets", {line(0), nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mfg.shapes = c.shapes;
        if (c.noTask)
            common.setProperty("taskId", 0u);
        EXPECT_FALSE(pane->run(false));
        EXPECT_EQ(steps(), 0);
        EXPECT_FALSE(sdf::SdfManager::Exists(pane->operationId()));
        // Checked after a refusal too, since an early return must not leave the busy cursor
        // behind.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The model is shared by all cases, so the task is put back before the next one.
        common.setTaskId(task->getId());
    }
}

// A page may name the dialog for a new operation while it loads, as the
// curve offset page does: an edited operation's dialog keeps its edit title.
TEST_F(OperationPaneTest, AnEditedOperationKeepsItsTitleOverThePagesOwn)
{
    open(7);
    mfg.shapes = {line(0)};
    ASSERT_TRUE(pane->run(false));
    const unsigned id = pane->operationId();
    // 0 opens the pane for a new operation, the other id for editing the one just made.
    for (const unsigned opened : {0u, id}) {
        SCOPED_TRACE(opened);
        // Needs its own set of pages on each pass. The fixture's pane has already served its
        // opening and adds no titles here.
        Pages again;
        again.pageTitle = QStringLiteral("Create Curve Offset Operation");
        QStringList titles;
        auto connection = QObject::connect(vtl::gui::SignalAssistant::Get(),
                                           &vtl::gui::SignalAssistant::setActionDialogTitle,
                                           [&](const QString& title) { titles << title; });
        emit vtl::gui::SignalAssistant::Get()->paneOpened({7, opened});
        QObject::disconnect(connection);
        ASSERT_FALSE(titles.isEmpty());
        // The last title is the one the dialog shows. The page says "Create" on both passes, so
        // for the edited operation the pane has to set its title again after the page was loaded.
        EXPECT_EQ(titles.last().toStdString(), opened ? "Edit Curve Offset Operation" : "Create Curve Offset Operation");
    }
}

TEST_F(OperationPaneTest, ModifyIsOneStepAndAFailureLeavesTheOperation)
{
    open(2);
    mfg.shapes = {line(0)};
    ASSERT_TRUE(pane->run(false));
    const unsigned id = pane->operationId();
    const std::string oldName = sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getName();
    // Kept beside the name because the edit changes both. Comparing them after undo shows that the
    // path came back as well, not just the name.
    const std::size_t oldPathSize = sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getPath()->size();

    // Editing takes a second pane, as the first one stays bound to its own opening.
    Pages edit;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({2, id});
    EXPECT_TRUE(edit.pane.editMode());
    EXPECT_EQ(edit.pane.operationId(), id);
    EXPECT_EQ(edit.common.opName().toStdString(), oldName);
    // One shape more than the original had, so the new operation differs in its path as well as
    // its name.
    edit.mfg.shapes = {line(0), line(20)};
    edit.common.setProperty("opName", QStringLiteral("Renamed"));
    const int count = steps();
    ASSERT_TRUE(edit.pane.run(true));
    // Replacing the operation takes several changes, yet they have to reach the stack as a single
    // step, or one undo would leave the operation half replaced.
    EXPECT_EQ(steps(), count + 1);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getName(), "Renamed");
    undo();
    ASSERT_TRUE(sdf::SdfManager::Exists(id)) << "the old operation under its id";
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getName(), oldName);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getPath()->size(), oldPathSize);
    // Goes forward and back once more, so old and new operation change places under the same id
    // repeatedly. It ends with the old one in place and the step undone, which the checks below
    // start from.
    redo();
    undo();

    // A parent that went away fails the re-creation: nothing was pushed, the
    // operation is still there and the cursor is back.
    auto* compound = create(task->getElement(), "Compound");
    // The parent is chosen while it exists and removed afterwards, so the chooser is left with an
    // id that no longer leads to an object.
    edit.common.parentEditModel()->choose(compound->getId());
    vtl::task::RemoveOperation(compound->getId());
    EXPECT_FALSE(edit.pane.run(true));
    // The extra step is the undone one from above, which still counts.
    EXPECT_EQ(steps(), count + 1);
    EXPECT_TRUE(sdf::SdfManager::Exists(id));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A failing page: no macro stays open, the next push is a step of its own.
    edit.common.parentEditModel()->clearParent();
    // Now the exception comes from the page itself, while run() is collecting its input.
    edit.mfg.failParams = true;
    EXPECT_FALSE(edit.pane.run(true));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    edit.mfg.failParams = false;
    // The same pane works again as soon as the page does, so a failed run leaves no state behind
    // that blocks the next.
    ASSERT_TRUE(edit.pane.run(true));
    // The push drops the undone step and adds its own: count + 1 - 1 + 1.
    EXPECT_EQ(steps(), count + 1) << "the undone step was replaced";
    undo();
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ProcessOperation>(id)->getName(), oldName);
}

// --- the menu bar ---

TEST(ProcessMenuBar, AlphaOnlyInDevelopmentMode)
{
    // The menu model takes its rows from the "Process" tool group. The group is added only if it
    // is not there yet, since the description is shared by the whole process.
    vtl::gui::ToolGroupDesc::Init();
    if (!vtl::gui::ToolGroupDesc::Get()->hasToolGroup("Process"))
        vtl::gui::ToolGroupDesc::Get()->initToolGroup("Process", "Process", false);
    struct Case
    {
        const char* value;
        bool alpha;
    };
    // Both spellings of "on" switch the mode on. Any other text, an empty value and an unset
    // variable, given here as nullptr, leave it off.
    const Case cases[] = {{"on", true}, {"On", true}, {nullptr, false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            qputenv("VTL_DEVEL_MODE", c.value);
        else
            qunsetenv("VTL_DEVEL_MODE");
        // Built after the variable is set and anew for each case, so it does not matter whether
        // the model reads the variable at construction or later.
        plugin::process::ProcessMenuBarModel model;
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data(Qt::UserRole + 1).toString();
        EXPECT_EQ(names.contains("Alpha"), c.alpha);
        EXPECT_TRUE(names.contains("Face Area Operation"));
    }
    // The environment belongs to the whole process. The variable is cleared for the second half,
    // which needs the mode off, and for tests that run later.
    qunsetenv("VTL_DEVEL_MODE");

    // Only "Alpha" itself is a development tool.
    QStandardItemModel tools;
    // The filter compares the full name and its case, so of the four rows only the first is hidden
    // and the others keep their order.
    for (const char* name : {"Alpha", "alpha", "ALPHA", "Alpha Operation"}) {
        auto* row = new QStandardItem;
        row->setData(QString::fromLatin1(name), Qt::UserRole + 1);
        // The model takes ownership of the appended item, so nothing is deleted here.
        tools.appendRow(row);
    }
    plugin::process::ProcessMenuBarModel model;
    model.setSourceModel(&tools);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(Qt::UserRole + 1).toString();
    EXPECT_EQ(names, (QStringList{"alpha", "ALPHA", "Alpha Operation"}));
}

class EditOperationTest : public ModelTest
{
protected:
    // The argument list "vtl.editOperation" opens the pane with; empty when
    // it opens nothing.
    QVariantList edit(unsigned id)
    {
        QVariantList opened;
        // The command opens the pane through this signal before invoke() returns, so the arguments
        // are complete when the connection is cut. If the signal is not sent, the list stays empty
        // and the url check does not run.
        auto connection = QObject::connect(vtl::gui::SignalAssistant::Get(),
                                           &vtl::gui::SignalAssistant::openActionDialog1,
                                           [&](const QString& qml, const QVariantList& args) {
                                               EXPECT_EQ(qml, "qrc:/process/OperationPane.qml");
                                               opened = args;
                                           });
        invoke("vtl.editOperation", {id});
        QObject::disconnect(connection);
        return opened;
    }
    // Makes a process operation without parameters and adds empty child elements in the given
    // order. Their names alone have to be enough to find the kind.
    unsigned withChildren(std::initializer_list<const char*> children)
    {
        const unsigned id = store(nullptr);
        for (const char* child : children)
            sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->touch(child);
        return id;
    }

    // Declared before the menu so that the hub exists first and is destroyed last.
    std::unique_ptr<vtl::gui::SignalAssistant> ownAssistant = assistantIfNone();
    plugin::process::ProcessMenuBarModel menu;
};

TEST_F(EditOperationTest, KindComesFromTheFirstParameterChild)
{
    // The arrays behind the initializer lists live as long as the table because it is initialised
    // as an aggregate. A list assigned to the member later would be left dangling.
    struct Case
    {
        std::initializer_list<const char*> children;
        int kind;
    };
    // The first case gives 3 although process_edgeoperation stands in front, so that child does
    // not settle the kind. In the third, process_radialcoverage wins over process_curveoperation,
    // which alone would give 2.
    const Case cases[] = {
        {{"process_edgeoperation", "process_singleiso"}, 3},
        {{"process_curveoperation"}, 2},
        {{"process_radialcoverage", "process_curveoperation"}, 5},
        {{"process_layeredadditive"}, 10},
    };
    for (const Case& c : cases) {
        const unsigned id = withChildren(c.children);
        SCOPED_TRACE(c.kind);
        // Kind first, then id: the same pair that paneOpened carries in the pane tests above.
        EXPECT_EQ(edit(id), (QVariantList{c.kind, id}));
    }
    // An operation whose kind cannot be told must open no pane at all, rather than one with a
    // wrong set of tabs. The same holds for the two operation types below, which are not process
    // operations.
    EXPECT_TRUE(edit(withChildren({})).isEmpty()) << "no kind's child";
    EXPECT_TRUE(edit(generic()->getId()).isEmpty()) << "a generic operation";
    EXPECT_TRUE(edit(create(task->getElement(), "Compound")->getId()).isEmpty()) << "a compound operation";
}

} // namespace

// The mechanism definition and its link and joint panes' models on a station
// of plain parts: the checks before compiling, the element compiling writes,
// the bookkeeping of ids, indices and flags, and the panes' conversions.
#include "ModelingFixture.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/model/CreateCrankModel.h"
#include "plugins/modeling/model/CreateDependencyModel.h"
#include "plugins/modeling/model/CreateJointModel.h"
#include "plugins/modeling/model/CreateMechanismFrameModel.h"
#include "plugins/modeling/model/CreateLinkModel.h"
#include "plugins/modeling/model/CreateMechanismModel.h"
#include "plugins/modeling/model/GeometrySelectionModel.h"
#include "plugins/modeling/model/LinkageLayoutModel.h"

#include "support/StationXml.h"

#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "physics/CouplingFormula.h"
#include "physics/World.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/ToolData.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <utility>

namespace mechanism_definition_test {
namespace {

using namespace modelingtest;
using plugin::modeling::CreateDependencyModel;
using plugin::modeling::CreateJointModel;
using plugin::modeling::CreateMechanismFrameModel;
using plugin::modeling::CreateMechanismTooldataModel;
using plugin::modeling::CreateLinkModel;
using plugin::modeling::CreateMechanismModel;
using plugin::modeling::Dependency;
using plugin::modeling::FrameData;
using plugin::modeling::Joint;
using plugin::modeling::KinematicConfig;
using plugin::modeling::Link;
using Vec3 = vtl::rob::Vec3Template<double>;
using Pos = vtl::rob::PosTemplate<double>;

// Parts 300 to 315 stand at the top level; the base part 300 at (1000, 0, 500).
// Assembly 330 holds the part 331.
constexpr unsigned kBasePart = 300;
// It has a parent, which makes it the geometry that the definition and the link pane must refuse.
constexpr unsigned kNested = 331;

// A parent of 0 means a top-level part, and no parent element is written for it.
std::string partXml(unsigned id, const std::string& pose, unsigned parent = 0)
{
    return "<part id=\"" + std::to_string(id) + "\"><name>P" + std::to_string(id) + "</name>" + pose +
           (parent ? "<parent>" + std::to_string(parent) + "</parent>" : std::string()) + "</part>";
}

// Gives the tests a new definition on a station of plain parts. Ids follow a pattern that the
// tests rely on: link 1000 + n is made of part 300 + n, and joint 2000 + k is named J_k. The tests
// fill the definition through addLink, addJoint and chain, or through the models of the panes, and
// then read its public records or the element it builds.
class DefinitionTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        std::string xml = partXml(kBasePart, korvelle::test::PoseXml(1000, 0, 500));
        // Part n stands at x = n, so a position in an expectation tells which part it came from.
        for (unsigned id = 301; id <= 315; ++id)
            xml += partXml(id, korvelle::test::PoseXml(id, 0, 0));
        xml += "<assembly id=\"330\"><name>Outer</name><child>331</child></assembly>" + partXml(kNested, "", 330);
        korvelle::test::AppendToStation(xml);
        // The parts were appended as plain elements. Resetting the layout and asking for it again
        // makes it read them, which is why the result of inst() is not used.
        vtl::layout::ResetLayout();
        vtl::layout::Layout::inst();
        // The global name manager is replaced before the definition is made, and the former one is
        // kept for TearDown.
        previousNames = std::exchange(vtl::gui::gNameManager, &names);
        model = std::make_unique<CreateMechanismModel>();
        model->initData();
    }

    void TearDown() override
    {
        // The definition goes first, while the name manager and the station still stand: ending
        // one that has taken a mechanism apart can put that mechanism back.
        model.reset();
        vtl::gui::gNameManager = previousNames;
        StationTest::TearDown();
    }

    // Link id = 1000 + n, made of part 300 + n; link 1000 is the base.
    unsigned addLink(unsigned n)
    {
        Link link;
        link.name = QStringLiteral("L%1").arg(n);
        // Parts exist up to 315, so n may run from 0 to 15.
        link.geometryIds = {kBasePart + n};
        link.isBaseLink = n == 0;
        model->createLink(1000 + n, link);
        return 1000 + n;
    }

    // Both links must be in the definition already, as createJoint throws for a link it does not
    // hold. The id must be above 2000, because the number in the name is the id less 2000. An
    // inactive joint may be stored with another index than the one passed, since createJoint
    // numbers such joints itself.
    unsigned addJoint(unsigned id, unsigned parent, unsigned child, unsigned index, bool active = true,
                      Vec3 dir = Vec3(0, 0, 1), const std::string& type = "revolute")
    {
        Joint joint;
        joint.name = QStringLiteral("J_%1").arg(id - 2000);
        joint.parentLinkId = parent;
        joint.childLinkId = child;
        joint.index = index;
        joint.isActive = active;
        joint.dir = dir;
        joint.type = type;
        model->createJoint(id, joint);
        return id;
    }

public:
    // Public because sixAxes(), which stands outside the class, names this type.
    struct Axis {
        unsigned index;
        bool active;
        Vec3 dir;
        std::string type = "revolute";
    };
protected:
    // A chain base - L1 - ... - Ln, joint 2000 + k between L(k-1) and Lk.
    void chain(const std::vector<Axis>& axes)
    {
        addLink(0);
        for (unsigned k = 1; k <= axes.size(); ++k) {
            // The child link has to exist before the joint that hangs it on the link of the pass
            // before.
            addLink(k);
            const Axis& a = axes[k - 1];
            addJoint(2000 + k, 1000 + k - 1, 1000 + k, a.index, a.active, a.dir, a.type);
        }
    }

    // Stands in for the global name manager during a test, so names given in one test do not count
    // in the next.
    vtl::gui::NameManager names;
    vtl::gui::NameManager* previousNames = nullptr;
    // Tests replace it to start afresh or reset it to close the definition. TearDown accepts an
    // empty pointer.
    std::unique_ptr<CreateMechanismModel> model;
};

const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// The axis directions that the check accepts for RRRRRR, returned as a new list which a case may
// cut or alter.
std::vector<DefinitionTest::Axis> sixAxes()
{
    return {{1, true, Z}, {2, true, Y}, {3, true, Y}, {4, true, X}, {5, true, Y}, {6, true, X}};
}

TEST_F(DefinitionTest, RobotChecksReportTheFirstProblem)
{
    struct Case {
        const char* what;
        // Changes the six good axes before the chain is built from them, so a fault is there from
        // the start and does not come from a later edit.
        std::function<void(std::vector<Axis>&)> change;
        KinematicConfig config;
        QString expected;
    };
    // The messages show the order of the checks. With indices 1 2 4 and a prismatic second joint
    // the type is reported, so types come before indices. Three joints numbered 1 2 4 are also too
    // few, yet the gap is reported, so the gap comes before the count. For the direction, a
    // sideways part of 0.004 still passes and 0.006 does not.
    const Case cases[] = {
        {"six axes z y y x y x", [](auto&) {}, KinematicConfig::RRRRRR, "none"},
        {"indices 1 2 4", [](auto& a) { a.resize(3); a[2].index = 4; }, KinematicConfig::RRRRRR,
         "The index of active joint is not consecutive"},
        {"indices 1 to 5", [](auto& a) { a.resize(5); }, KinematicConfig::RRRRRR,
         "The number of active joints is not correct"},
        {"a prismatic joint before the index checks",
         [](auto& a) { a.resize(3); a[2].index = 4; a[1].type = "prismatic"; }, KinematicConfig::RRRRRR,
         "The type of J_2 is not correct"},
        {"RRRRRR_P without index 7", [](auto&) {}, KinematicConfig::RRRRRR_P, "The Old J3 is not defined"},
        {"RRRRRR_P with an inactive index 7", [](auto& a) { a.push_back({7, false, Y}); },
         KinematicConfig::RRRRRR_P, "none"},
        {"index 1 nearly z", [](auto& a) { a[0].dir = Vec3(0, 0.004, 0.99999); }, KinematicConfig::RRRRRR, "none"},
        {"index 1 off z", [](auto& a) { a[0].dir = Vec3(0, 0.006, 1); }, KinematicConfig::RRRRRR,
         "The direction of the axis of J_1 is not [0, 0, 1]"},
        {"index 4 along y", [](auto& a) { a[3].dir = Y; }, KinematicConfig::RRRRRR,
         "The direction of the axis of J_4 is not [1, 0, 0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ids 1000 and 2001 onwards are used again in each case, which needs an empty
        // definition.
        model = std::make_unique<CreateMechanismModel>();
        model->initData();
        std::vector<Axis> axes = sixAxes();
        c.change(axes);
        chain(axes);
        model->setKinematicConfig(c.config);
        EXPECT_EQ(model->checkForCompilation(), c.expected);
    }
}

TEST_F(DefinitionTest, LoopsMountingChainsAndUsedGeometryAreRefused)
{
    // Base L0 and L1 to L3; J_1 hangs below the loop that J_2 and J_3 close.
    for (unsigned n = 0; n <= 3; ++n)
        addLink(n);
    // Going up from L3 leads to L2, L1, L2 and so on without reaching L0. The walk starts outside
    // the loop, so comparing with the starting link alone would not end it.
    addJoint(2001, 1002, 1003, 1);
    addJoint(2002, 1001, 1002, 2);
    addJoint(2003, 1002, 1001, 3);
    EXPECT_EQ(model->checkForCompilation(), "Joints have formed a closed loop");

    // A device whose mounting frame hangs below an inactive joint.
    model = std::make_unique<CreateMechanismModel>();
    model->initData();
    // The type is set before the frame is added, because a change of type throws the frames away.
    model->setMechanismType(CreateMechanismModel::kDevice);
    // J_1 is active and J_2 is not, so L1 can be reached from the base through active joints and
    // L2 cannot.
    chain({{1, true, Z}, {0, false, Z}});
    FrameData frame;
    frame.name = "Mount";
    frame.parentLinkId = 1002;
    model->createFrame(3001, frame);
    EXPECT_EQ(model->checkForCompilation(), "none") << "a frame that is not a mounting frame is not checked";
    // The same frame is now checked: the way from L2 to the base passes the inactive J_2.
    frame.mounting = true;
    model->modifyFrame(3001, frame);
    EXPECT_EQ(model->checkForCompilation(),
              "The inactive joint is not allowed between the mounting frame and the base");
    // From L1 the way to the base holds J_1 alone, which is active.
    frame.parentLinkId = 1001;
    model->modifyFrame(3001, frame);
    EXPECT_EQ(model->checkForCompilation(), "none");

    // Geometry inside an assembly belongs to it already.
    Link nested;
    nested.name = "L9";
    nested.geometryIds = {kNested};
    model->createLink(1009, nested);
    // The part's parent is the assembly 330, and the message names the part, not the link that
    // asks for it.
    EXPECT_EQ(model->checkForCompilation(), "P331 is already used by other components");
    EXPECT_FALSE(model->canRestoreOld);
}

TEST_F(DefinitionTest, CompiledElementIsInTheBaseFrameWithHomePoseAndCoupling)
{
    // Index 4 is left out on purpose, so that the joint with index 5 is the fourth in the chain.
    // buildElement is called here without checkForCompilation, which would refuse the gap.
    chain({{1, true, Z}, {2, true, Y}, {3, true, Y}, {5, true, Y}, {0, false, X}});
    ASSERT_TRUE(model->baseFramePose.isApprox(pose(1000, 0, 500))) << "the base part's pose";
    // A copy is changed and handed back through modifyJoint, so that the definition can update
    // what depends on the record.
    Joint first = model->joints.at(2001);
    // Taken into the base frame, z is 900.004 - 500 = 400.004, which the element holds as 400.
    first.pos = Pos(1000, 0, 900.004);
    model->modifyJoint(2001, first);
    Joint fifth = model->joints.at(2004);
    // The range includes zero, so the start value of 30 checked below comes from the index and not
    // from a limit.
    fifth.minLimit = -120;
    fifth.maxLimit = 120;
    model->modifyJoint(2004, fifth);

    Dependency coupling;
    coupling.jointId = 2005;
    coupling.useFactor = false;
    // The leads are given out of order on purpose. The element lists them by index as 2 and 3, and
    // the variables follow that order: J_2 becomes a1 and J_3 becomes a2.
    coupling.leadJointIds = {2003, 2002};
    coupling.formula = "2*J_2 + J_3";
    model->createDependency(4001, coupling);

    auto element = model->buildElement();
    EXPECT_EQ(element->label(), "manipulator");
    EXPECT_EQ(element->parent(), nullptr) << "detached until the command adds it";
    // Sorting the elements by id lets the checks below look joints up without relying on the order
    // in which they were written.
    std::map<unsigned, std::shared_ptr<sdf::Element>> jointElems;
    for (const auto& j : element->children("joint"))
        jointElems[j->getId()] = j;
    ASSERT_EQ(jointElems.size(), 5u);
    EXPECT_TRUE(jointElems[2001]->asPose("pose").isApprox(pose(0, 0, 400)));
    EXPECT_DOUBLE_EQ(jointElems[2001]->asPose("pose").pos.z, 400.0) << "rounded to two decimals";
    EXPECT_DOUBLE_EQ(jointElems[2004]->asDouble("value"), 30.0) << "index 5 of a six-axis robot";
    EXPECT_DOUBLE_EQ(jointElems[2002]->asDouble("value"), 0.0);
    // The inactive joint was passed index 0 and got the first index for inactive joints.
    EXPECT_EQ(jointElems[2005]->asUInt("index"), 100u);

    std::vector<std::pair<unsigned, double>> home;
    // The states refer to joints by index, so the fourth joint appears as 5. The inactive joint,
    // with index 100, must not appear.
    for (const auto& state : element->get("mechanism_poses/home_pose")->children("joint_state"))
        home.emplace_back(state->asUInt("joint_index"), state->asDouble("value"));
    EXPECT_EQ(home, (std::vector<std::pair<unsigned, double>>{{1, 0}, {2, 0}, {3, 0}, {5, 30}}))
        << "active joints only";

    auto dependency = element->get("dependency");
    ASSERT_NE(dependency, nullptr);
    // The coupling too names its joints by index: 100 is the inactive joint 2005.
    EXPECT_EQ(dependency->asUInt("joint"), 100u);
    std::vector<unsigned> leads;
    for (const auto& lead : dependency->children("lead_joint"))
        leads.push_back(lead->Get<unsigned>());
    EXPECT_EQ(leads, (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(dependency->asString("formula"), "2*a1 + a2");

    // Limits wholly above or below zero start the joint at the near limit.
    for (auto [lower, upper, expected] : {std::tuple(10.0, 120.0, 10.0), std::tuple(-120.0, -10.0, -10.0)}) {
        fifth.minLimit = lower;
        fifth.maxLimit = upper;
        // The record still has index 5 and 30 lies between 10 and 120, yet the result is 10. A
        // range without zero therefore outweighs the start value that goes with the index.
        EXPECT_DOUBLE_EQ(model->initialJointValue(fifth), expected);
    }
}

TEST(LeadJointSubstitution, ReplacesWholeIdentifiersInOnePass)
{
    using plugin::modeling::SubstituteLeadJoints;
    // A lead joint named like a variable another lead joint becomes is never
    // replaced twice, and a longer name that contains a lead's name stays.
    const QHash<QString, QString> variables{{"j_2", "a1"}, {"a1", "a2"}};
    EXPECT_EQ(SubstituteLeadJoints("a1 + 2*j_2 - j_20", variables), "a2 + 2*a1 - j_20");
    // The key is in lower case and the formula is not, so names are matched without regard to
    // case. A word that is no key, such as sin, passes through unchanged.
    EXPECT_EQ(SubstituteLeadJoints("sin(J_2)", {{"j_2", "a1"}}), "sin(a1)");
}

TEST_F(DefinitionTest, IdsIndicesAndFlagsFollowTheEdits)
{
    EXPECT_EQ(model->getMechanismName(), "MyMechanism_1");
    EXPECT_EQ(model->getKinematicConfig(), KinematicConfig::RRRRRR);
    // An empty definition does not count as finished, though it already has a name and a
    // configuration.
    EXPECT_FALSE(model->allComponentsCreated());

    addLink(0);
    addLink(1);
    addLink(2);
    EXPECT_TRUE(model->linksOK);
    Joint inactive;
    inactive.isActive = false;
    inactive.parentLinkId = 1000;
    inactive.childLinkId = 1001;
    model->createJoint(2001, inactive);
    EXPECT_EQ(inactive.index, 100u) << "written back into the caller's record";
    EXPECT_FALSE(model->jointsOK) << "no active joint yet";
    inactive.childLinkId = 1002;
    inactive.parentLinkId = 1001;
    // The record still carries the 100 written back by the first call, so it is cleared to show
    // that a new index is given.
    inactive.index = 0;
    model->createJoint(2002, inactive);
    EXPECT_EQ(inactive.index, 101u);
    // A plain inactive joint edited again keeps its index.
    Joint again = model->joints.at(2002);
    // With 0 in the record, the index can be kept only if modifyJoint takes it from the stored
    // joint.
    again.index = 0;
    model->modifyJoint(2002, again);
    EXPECT_EQ(model->joints.at(2002).index, 101u);

    addLink(3);
    addJoint(2003, 1002, 1003, 3);
    // The next index is one above the 3 just used, although 1 and 2 are still free.
    EXPECT_EQ(model->getNextActiveJointIndex(), 4u);
    EXPECT_TRUE(model->jointsOK);
    addLink(4);
    addJoint(2004, 1003, 1004, 2);
    // Removing the joint offers its index 2 again, ahead of the 4 offered before. The child link
    // must also forget the joint, and 0 stands for no parent joint.
    EXPECT_TRUE(model->removeJointItem(2004));
    EXPECT_EQ(model->getNextActiveJointIndex(), 2u);
    EXPECT_EQ(model->links.at(1004).parentJointId, 0u);

    // Joint 2001 was created first, and 2002 and 2003 are still there.
    EXPECT_FALSE(model->removeJointItem(2001)) << "the first joint while others exist";
    // L1 is the child of joint 2001 and the parent of 2002. A refused removal must leave the link
    // in place.
    EXPECT_FALSE(model->removeLinkItem(1001)) << "a joint uses it";
    EXPECT_EQ(model->links.count(1001), 1u);

    Dependency coupling;
    coupling.jointId = 2002;
    coupling.leadJointIds = {2003};
    model->createDependency(4001, coupling);
    // The second coupling turns the roles round: joint 2003 leads in 4001 and is led in 4002, so
    // removing it has to take both away.
    coupling.jointId = 2003;
    coupling.leadJointIds = {2001};
    model->createDependency(4002, coupling);
    EXPECT_TRUE(model->removeJointItem(2003));
    EXPECT_TRUE(model->dependencies.empty()) << "as dependent and as lead joint";

    FrameData frame;
    frame.name = "F";
    // L4 lost its joint above, so nothing but this frame refers to it. A frame does not keep its
    // link from being removed.
    frame.parentLinkId = 1004;
    model->createFrame(3001, frame);
    EXPECT_TRUE(model->framesOK);
    EXPECT_TRUE(model->removeLinkItem(1004));
    EXPECT_TRUE(model->frameDataMap.empty()) << "its frames go with it";
    EXPECT_FALSE(model->framesOK);

    frame.parentLinkId = 1001;
    model->createFrame(3002, frame);
    // A change of type drops the frames, as they belong to the former type, and decides anew
    // whether some are required: a device can do without them, a tool cannot.
    model->setMechanismType(CreateMechanismModel::kDevice);
    EXPECT_TRUE(model->frameDataMap.empty());
    EXPECT_TRUE(model->framesOK) << "device frames are optional";
    model->setMechanismType(CreateMechanismModel::kTool);
    EXPECT_FALSE(model->framesOK);
    EXPECT_EQ(model->getKinematicConfig(), KinematicConfig::None);

    // L4 was removed above, so L0 to L3 and the four new links make eight.
    for (unsigned n = 4; n <= 7; ++n)
        addLink(n);
    EXPECT_EQ(model->links.size(), 8u);
    EXPECT_EQ(model->linkColor(1007), QColor(0, 255, 255)) << "the eighth link starts the palette again";
    EXPECT_EQ(model->linkColor(1001), QColor(222, 184, 135));

    // The joints made without a name leave J_1 free. The check ignores case and covers joints and
    // links together, as the two lines at the end show.
    EXPECT_TRUE(model->isNameDuplicate("j_1", 0, 0) == false);
    Joint named = model->joints.at(2001);
    named.name = "J_1";
    model->modifyJoint(2001, named);
    EXPECT_TRUE(model->isNameDuplicate("j_1", 0, 0));
    EXPECT_TRUE(model->isNameDuplicate("l0", 0, 0));
}

TEST_F(DefinitionTest, TheOldJ3KeepsIndexSevenAndAJointTurnedInactiveTakesTheNextInactiveIndex)
{
    // In this configuration index 7 is set aside for an inactive joint, which must be kept out of
    // the numbering from 100.
    model->setKinematicConfig(KinematicConfig::RRRRRR_P);
    addLink(0);
    addLink(1);
    addLink(2);
    addJoint(2001, 1000, 1001, 1);
    Joint oldJ3;
    oldJ3.name = "J3_old";
    oldJ3.parentLinkId = 1001;
    oldJ3.childLinkId = 1002;
    oldJ3.isActive = false;
    oldJ3.index = 7;
    model->createJoint(2002, oldJ3);
    EXPECT_EQ(model->joints.at(2002).index, 7u) << "not numbered as an inactive joint";

    Joint renamed = model->joints.at(2002);
    renamed.name = "OldJ3";
    // The edit changes nothing but the name. An inactive joint passing through modifyJoint must
    // not be numbered again here.
    model->modifyJoint(2002, renamed);
    EXPECT_EQ(renamed.index, 7u);
    EXPECT_EQ(model->joints.at(2002).index, 7u);
    EXPECT_EQ(model->joints.at(2002).name, "OldJ3");

    // This is the first joint to take an inactive index, since the other one holds 7; it therefore
    // gets 100 and the counter moves on to 101.
    Joint turned = model->joints.at(2001);
    turned.isActive = false;
    model->modifyJoint(2001, turned);
    EXPECT_EQ(turned.index, 100u) << "written back into the caller's record";
    EXPECT_EQ(model->joints.at(2001).index, 100u);
    EXPECT_EQ(model->nextInactiveJointIndex, 101u);
    // Unlike a removed joint, one turned inactive does not have its old index offered again.
    EXPECT_EQ(model->getNextActiveJointIndex(), 2u) << "left as it was";
}

TEST_F(DefinitionTest, TheBaseFrameFollowsTheBaseLinksNewFirstObject)
{
    addLink(0);
    EXPECT_LT(model->baseFramePose.pos.squaredDistance(Pos(1000, 0, 500)), 1e-9);
    Link edited = model->links.at(1000);
    // The base frame is the pose of the base link's first object. Part 305 stands at (305, 0, 0),
    // far from part 300, so a frame taken before the new list is stored would show.
    edited.geometryIds = {305};
    model->modifyLink(1000, edited);
    EXPECT_LT(model->baseFramePose.pos.squaredDistance(Pos(305, 0, 0)), 1e-9) << "not the replaced first object";
    EXPECT_EQ(model->getBaseLinkId(), 1000u);
}

// The base link's row says so once, however the base link came about.
TEST_F(DefinitionTest, TheBaseLinksRowIsMarkedOnceWhenCreatedEditedAndMoved)
{
    // The rows of the tree carry the link ids, so a row is found by the id of its link.
    const auto text = [&](unsigned id) { return model->tree()->storage().getItem(id)->getText(); };
    addLink(0);
    addLink(1);
    EXPECT_EQ(text(1000), "L0 (BaseLink)");
    EXPECT_EQ(text(1001), "L1");
    // The copied record holds the plain name. The mark belongs to the row's text, otherwise each
    // edit would add another one.
    Link base = model->links.at(1000);
    base.name = QStringLiteral("Foot");
    model->modifyLink(1000, base);
    EXPECT_EQ(text(1000), "Foot (BaseLink)");
    base.isBaseLink = false;
    // Taking the flag away must also take the mark off the row.
    model->modifyLink(1000, base);
    EXPECT_EQ(text(1000), "Foot");
    model->setBaseLinkId(1001);
    EXPECT_EQ(text(1001), "L1 (BaseLink)");
    // The record goes back unchanged, which would double the mark if it were added to the text
    // already shown.
    Link moved = model->links.at(1001);
    model->modifyLink(1001, moved);
    EXPECT_EQ(text(1001), "L1 (BaseLink)");
}

TEST_F(DefinitionTest, JointPaneShowsNominalLimitsAndPutsAJoggedLinkBack)
{
    addLink(0);
    addLink(1);
    addLink(2);
    CreateJointModel pane;
    // An id of 0 opens the pane for a new joint; the id of a stored joint opens it for editing.
    pane.initData(0, model.get());
    EXPECT_EQ(pane.getName(), "J_1");
    EXPECT_EQ(pane.getIndex(), 1u);
    EXPECT_EQ(pane.getParentLinkId(), 1000u) << "the first joint starts at the base link";
    EXPECT_FALSE(pane.property("isParentLinkEnabled").toBool());

    // With the axis reversed and the zero at 10, a shown limit is -(limit + 10). So 170 becomes
    // -180 and -170 becomes 160, and the two ends change places.
    pane.setReversed(true);
    pane.setNominalZero(10);
    pane.setMinLimit(-170);
    pane.setMaxLimit(170);
    EXPECT_EQ(pane.shownLimits(), (QVariantList{-180.0, 160.0}));
    // The way back undoes both steps: -180 gives 170, which must be stored as the maximum, and 160
    // gives -170 as the minimum.
    pane.storeLimits(-180, 160);
    EXPECT_DOUBLE_EQ(pane.getMinLimit(), -170);
    EXPECT_DOUBLE_EQ(pane.getMaxLimit(), 170);

    // Axis along world x through the child part, given in the base frame.
    pane.setChildLinkId(1002);
    // Added to the base pose (1000, 0, 500) this is (302, 0, 0), the place of part 302. A turn
    // about this axis changes the orientation and leaves x at 302.
    pane.setPos(QVector3D(-698, 0, -500));
    pane.setDir(QVector3D(1, 0, 0));
    const Pose before = vtl::physics::GetWorldPose(302);
    // Takes the snapshot of the child link that jogging starts from and that the reset puts back.
    pane.getChildLinkPose(1002);
    pane.jogPreviewedJoint(90, CreateJointModel::JointType::Revolute);
    const Pose turned = vtl::physics::GetWorldPose(302);
    EXPECT_FALSE(turned.isApprox(before));
    EXPECT_NEAR(turned.pos.x, 302, 1e-9) << "on the axis";
    EXPECT_TRUE(vtl::physics::GetWorldPose(301).isApprox(pose(301, 0, 0))) << "only the child link moves";
    pane.resetChildLinkPose();
    const Pose back = vtl::physics::GetWorldPose(302);
    // Compared exactly: the reset has to restore the kept pose, as turning back by 90 degrees
    // could leave rounding errors.
    EXPECT_EQ(back.pos.x, before.pos.x);
    EXPECT_EQ(back.pos.y, before.pos.y);
    EXPECT_EQ(back.pos.z, before.pos.z);
    EXPECT_EQ(back.orient.q1, before.orient.q1);
    // The reset has also dropped the snapshot, so a jog without a new getChildLinkPose must do
    // nothing.
    pane.jogPreviewedJoint(45, CreateJointModel::JointType::Revolute);
    EXPECT_TRUE(vtl::physics::GetWorldPose(302).isApprox(before)) << "no snapshot, nothing moves";

    pane.createJoint();
    ASSERT_EQ(model->joints.size(), 1u);
    const Joint& stored = model->joints.begin()->second;
    // The pane held (-698, 0, -500) in the base frame. The tolerance is wide because QVector3D
    // stores single precision.
    EXPECT_NEAR(stored.pos.x, 302, 1e-3) << "handed back in world coordinates";
    EXPECT_NEAR(stored.pos.z, 0, 1e-3);

    // The child link of another joint names that joint; the edited joint's
    // own child does not count.
    CreateJointModel second;
    second.initData(0, model.get());
    EXPECT_EQ(second.getParentLinkId(), 1002u) << "the last joint's child";
    const unsigned first = model->joints.begin()->first;
    // A pane for another joint learns here that link 1002 is already taken as a child, and by
    // which joint.
    EXPECT_EQ(second.getLinkParentJoint(1002), first);
    EXPECT_EQ(second.jointName(first), "J_1");
    CreateJointModel edit;
    edit.initData(first, model.get());
    // For the joint being edited the answer is its own id, so comparing with getJointId tells its
    // own child from a taken one.
    EXPECT_EQ(edit.getLinkParentJoint(1002), edit.getJointId());

    // Inactive joints get distinct indices from the definition.
    addLink(3);
    // No parent is set, so the pane's own choice is used. The links 1001 and 1003 are not yet the
    // child of a joint.
    for (unsigned child : {1001u, 1003u}) {
        CreateJointModel follower;
        follower.initData(0, model.get());
        follower.setChildLinkId(child);
        follower.setIsActive(false);
        follower.createJoint();
    }
    std::set<unsigned> indices;
    for (const auto& [id, joint] : model->joints)
        indices.insert(joint.index);
    // Three joints and three values: a set would be smaller if two joints shared an index.
    EXPECT_EQ(indices, (std::set<unsigned>{1, 100, 101}));

    // A joint between links the definition does not hold changes nothing.
    Joint stray;
    // The parent link exists and the child does not. The call has to throw before it stores
    // anything, so the count stays at three.
    stray.parentLinkId = 1001;
    stray.childLinkId = 4242;
    EXPECT_THROW(model->createJoint(0, stray), std::invalid_argument);
    EXPECT_EQ(model->joints.size(), 3u);
}

TEST_F(DefinitionTest, PanesOutlivingTheirDefinitionChangeNothing)
{
    addLink(0);
    addLink(1);
    CreateJointModel joint;
    joint.initData(0, model.get());
    CreateLinkModel link;
    link.initData(0, model.get());
    // Both panes were opened on this definition and are still alive. The calls below must notice
    // that it is gone and return without using it.
    model.reset();
    joint.createJoint();
    joint.getChildLinkPose(1001);
    joint.jogPreviewedJoint(10, CreateJointModel::JointType::Revolute);
    link.createLink();
    // Without a definition no index counts as used.
    EXPECT_FALSE(joint.isIndexUsed(1));
    EXPECT_TRUE(vtl::physics::GetWorldPose(301).isApprox(pose(301, 0, 0)));
}

TEST_F(DefinitionTest, LinkPaneRefusesUsedAndDependentGeometry)
{
    vtl::gui::TreeSelectionModel hub;
    // The global selection hub is replaced by a local one and must be put back before this test
    // ends.
    auto* previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
    // There is no scene to pass the selection on to, so the callback does nothing.
    hub.setSceneSelection([](const std::vector<unsigned>&) {});
    vtl::gui::TreeModel tree;
    // The tree holds one part that may be selected and one that may not.
    for (unsigned id : {301u, kNested})
        tree.appendItem(tree.storage().root(), QString::number(id), vtl::gui::TreeItemType::Part, id);
    QItemSelectionModel selection(&tree);
    hub.addSelectionModelMap(&tree, &selection);
    hub.setSourceModel(&tree);
    auto select = [&](unsigned id) {
        const QModelIndex index = tree.indexFromVisualId(id);
        // Clearing first leaves a single row selected, the one that the next check is about.
        selection.select(index, QItemSelectionModel::ClearAndSelect);
    };

    addLink(0);
    addLink(1);
    CreateLinkModel pane;
    pane.initData(0, model.get());
    EXPECT_EQ(pane.getName(), "L_1") << "L0 and L1 do not take the form L_n";
    EXPECT_FALSE(pane.getIsBaseLink()) << "a base link exists";
    auto* list = pane.getGeometryList();

    select(kNested);
    EXPECT_EQ(list->checkSelection(kNested),
              "P331 cannot be selected.Only independent parts and assemblies are allowed for selection.");
    select(301);
    // Part 301 is acceptable in itself though L1 uses it. Use by another link is a separate
    // question, answered by the warning below.
    EXPECT_EQ(list->checkSelection(301), "");
    EXPECT_EQ(pane.getGeometrySelectionWarning(301), "P301 is already in L1");
    EXPECT_EQ(list->checkSelection(9999), "No valid geometry selected");

    list->addGeometry(305);
    list->addGeometry(306);
    list->addGeometry(305);
    EXPECT_EQ(list->geometryCount(), 2u) << "an id is listed once";
    // The argument is a row, not an id: row 0 holds 305. Row 5 does not exist and is ignored, so
    // 306 is left and 305 is added behind it.
    list->removeGeometry(0);
    list->removeGeometry(5);
    list->addGeometry(305);
    EXPECT_EQ(list->ids(), (QList<unsigned>{306, 305})) << "added again at the end";
    pane.createLink();
    EXPECT_EQ(model->links.size(), 3u);
    EXPECT_TRUE(model->isNameDuplicate("l_1", 0, 0));

    // The tree and the selection are locals, so the hub lets go of them, and the global pointer
    // must not be left on the local hub.
    hub.removeSelectionModelMap(&tree);
    vtl::gui::gTreeSelectionModel = previousHub;
}

TEST_F(DefinitionTest, FramesAndToolDataStartWithTheirNamesLinksAndLoad)
{
    chain({{1, true, Z}});
    CreateMechanismFrameModel wrist;
    wrist.initData(0, model.get());
    EXPECT_EQ(wrist.getName(), "wrist");
    // The chain has two links, L0 and L1, and L0 is the base.
    ASSERT_EQ(wrist.getLinks().size(), 1) << "a robot's base link is not offered";
    EXPECT_EQ(wrist.getLinks().front()->property("id").toUInt(), 1001u);
    EXPECT_EQ(wrist.getParentLinkId(), 1001u);
    wrist.setFramePose(QVector3D(0, 0, 100), QQuaternion());
    wrist.createFrame();
    EXPECT_EQ(model->wristSize(), 1u);
    EXPECT_TRUE(model->frameDataMap.begin()->second.pose.isApprox(pose(0, 0, 100)));

    // The wrist goes with the change of type, so the numbering of the device frames starts at 1.
    model->setMechanismType(CreateMechanismModel::kDevice);
    for (const char* expected : {"Frame_1", "Frame_2"}) {
        CreateMechanismFrameModel device;
        device.initData(0, model.get());
        EXPECT_EQ(device.getName(), expected);
        EXPECT_EQ(device.getLinks().size(), 2) << "every link of a device";
        // Storing the frame takes its name, which makes the next pane suggest Frame_2.
        device.createFrame();
    }

    model->setMechanismType(CreateMechanismModel::kTool);
    CreateMechanismTooldataModel tooldata;
    tooldata.initData(0, model.get());
    EXPECT_DOUBLE_EQ(tooldata.getMass(), 1.0);
    tooldata.setMass(2.5);
    tooldata.setCog(QVector3D(0, 0, 50));
    tooldata.createFrame();
    // The two device frames went with the change to a tool, so the tool data are alone in the map.
    ASSERT_EQ(model->frameDataMap.size(), 1u);
    const auto element = model->buildElement();
    const auto value = element->get("tooldata")->asToolData("value");
    EXPECT_TRUE(value.robhold);
    EXPECT_DOUBLE_EQ(value.tload.mass, 2.5);
    EXPECT_DOUBLE_EQ(value.tload.cog.z, 50);
}

TEST_F(DefinitionTest, DependencyLeadJointsAreTheWholeNamesOfTheFormula)
{
    std::vector<Axis> axes;
    // Twelve joints are needed so that J_1 is also the beginning of other names, J_10 and J_12.
    for (unsigned k = 1; k <= 12; ++k)
        axes.push_back({k, true, Z});
    chain(axes);
    CreateDependencyModel pane;
    pane.initData(0, model.get());
    EXPECT_TRUE(pane.getUseFactor());
    EXPECT_DOUBLE_EQ(pane.getFactor(), 0.0);
    pane.setJointId(2003);
    pane.setUseFactor(false);
    pane.setFormula("2*J_1+J_10");
    // Nobody has set lead joints: creating the dependency takes them from the formula.
    pane.createDependency();
    ASSERT_EQ(model->dependencies.size(), 1u);
    EXPECT_EQ(model->dependencies.begin()->second.leadJointIds, (QSet<unsigned>{2001, 2010}));

    CreateDependencyModel other;
    other.initData(0, model.get());
    // Joint 2003 is already led by the stored dependency, and a joint may be led by one alone.
    EXPECT_TRUE(other.isJointUsedInOtherDependency(2003));
    other.setJointId(2004);
    other.setUseFactor(false);
    other.setFormula("J_12 / 2");
    // Reads the leads without storing the dependency, so the record can be looked at first.
    other.takeLeadJointsFromFormula();
    EXPECT_EQ(other.record().leadJointIds, (QSet<unsigned>{2012})) << "J_1 is not inside J_12";

    CreateDependencyModel edit;
    edit.initData(model->dependencies.begin()->first, model.get());
    EXPECT_FALSE(edit.isJointUsedInOtherDependency(2003)) << "its own joint";
}

// A device (or tool) made from a definition, for editing.
class EditingTest : public DefinitionTest
{
protected:
    void TearDown() override
    {
        model.reset();
        DefinitionTest::TearDown();
    }

    std::shared_ptr<sdf::Element> station(const std::string& xml, const char* tag)
    {
        korvelle::test::AppendToStation(xml);
        // The element is looked up by its tag alone, so the station may hold no other mechanism of
        // that kind at this point.
        auto element = vtl::GetStationElem()->get(tag);
        // CreateMechanism is given a detached element, like the one that buildElement returns.
        element->removeFromParent();
        plugin::modeling::MechanismManager::CreateMechanism(element);
        return element;
    }
};

TEST_F(EditingTest, ADeviceEditedAndClosedComesBackAsTwoUndoCommands)
{
    model->setMechanismType(CreateMechanismModel::kDevice);
    chain({{1, true, Z}, {2, true, Y}});
    model->compileMechanism();
    // The id is kept, as the device is to come back under it after each edit.
    const unsigned device = model->mechanismId;
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Device>(device));
    auto* commands = vtl::CommandManager::inst();
    ASSERT_EQ(commands->count(), 1);

    model = std::make_unique<CreateMechanismModel>();
    // Opening an existing device takes it apart through a command of its own, which makes the
    // second entry after the one that built it.
    model->initData(device);
    EXPECT_FALSE(sdf::SdfManager::Exists(device)) << "taken apart while it is edited";
    EXPECT_EQ(commands->count(), 2);
    EXPECT_EQ(model->getMechanismType(), CreateMechanismModel::kDevice);
    EXPECT_EQ(model->baseLinkId, 1000u);
    EXPECT_EQ(model->links.size(), 3u);
    EXPECT_EQ(model->joints.count(2002), 1u) << "ids kept";
    EXPECT_TRUE(model->framesOK) << "a device without frames";
    EXPECT_TRUE(model->allComponentsCreated());
    EXPECT_EQ(model->checkForClosePane(), "none");

    model.reset();  // the pane closes
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Device>(device));
    EXPECT_EQ(commands->count(), 3);
    // The part hangs below its link again, and the link has the id it had before.
    EXPECT_EQ(sdf::SdfManager::Get(kBasePart + 1)->getObjParentId(), 1001u);

    // The dismantling undone while the pane is open: closing builds nothing twice.
    model = std::make_unique<CreateMechanismModel>();
    model->initData(device);
    // The undo brings the device back behind the definition's back. Closing must see that it
    // exists and not build a second one with the same ids.
    commands->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists(device));
    EXPECT_NO_THROW(model.reset());
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Device>(device));

    // Geometry gone while editing: the reason is given and nothing is rebuilt.
    model = std::make_unique<CreateMechanismModel>();
    model->initData(device);
    // The record is changed directly to stand for a part that was deleted: no object has the id
    // 9999.
    model->links.at(1002).geometryIds = {9999};
    EXPECT_EQ(model->checkForClosePane(), "L2 contains deleted objects");
    model.reset();
    // A rebuild would lack the geometry of L2, so the device stays dismantled.
    EXPECT_FALSE(sdf::SdfManager::Exists(device));
}

TEST_F(EditingTest, FormulasToolDataAndUndescribedChildrenReadBack)
{
    // Joints 1 to 11 in a chain; the eleventh follows the first and the tenth.
    std::string device = "<device id=\"600\"><name>Dev</name><pose>0 0 0 1 0 0 0</pose>";
    // Links 650 to 661 take the parts 301 to 312; joint 670 + k connects link 650 + k - 1 with
    // link 650 + k.
    for (unsigned k = 0; k <= 11; ++k)
        device += "<link id=\"" + std::to_string(650 + k) + "\"><name>K" + std::to_string(k) + "</name><child>" +
                  std::to_string(kBasePart + 1 + k) + "</child></link>";
    for (unsigned k = 1; k <= 11; ++k)
        device += "<joint id=\"" + std::to_string(670 + k) + "\"><name>J_" + std::to_string(k) + "</name><index>" +
                  std::to_string(k) + "</index><parent>" + std::to_string(650 + k - 1) + "</parent><child>" +
                  std::to_string(650 + k) + "</child></joint>";
    device += "<dependency id=\"620\"><joint>11</joint><use_factor>false</use_factor>";
    // Ten leads are needed to bring a10 into the formula, a name that begins with a1.
    for (unsigned k = 1; k <= 10; ++k)
        device += "<lead_joint>" + std::to_string(k) + "</lead_joint>";
    device += "<formula>a1*2+a10</formula></dependency></device>";
    station(device, "device");
    model->initData(600);
    ASSERT_EQ(model->dependencies.count(620), 1u);
    EXPECT_EQ(model->dependencies.at(620).formula, "J_1*2+J_10") << "a1 does not match inside a10";
    // Compiling turns the joint names back into variables by the order of the leads, so reading
    // and writing must number them alike.
    model->compileMechanism();
    auto formula = sdf::SdfManager::Get(600)->getElement()->get("dependency")->asString("formula");
    EXPECT_EQ(formula, "a1*2+a10") << "written back as it was read";
    vtl::CommandManager::inst()->clear();

    // A tool without joints: its base link is its only link, its tool data
    // belong to it.
    station("<tool id=\"700\"><name>T</name><pose>0 0 0 1 0 0 0</pose>"
            "<link id=\"701\"><name>Body</name><child>314</child></link>"
            "<tooldata id=\"702\"><name>tip</name><value>true 0 0 80 1 0 0 0 2 0 0 0 1 0 0 0 0 0 0</value></tooldata>"
            "</tool>",
            "tool");
    model = std::make_unique<CreateMechanismModel>();
    model->initData(700);
    EXPECT_EQ(model->baseLinkId, 701u);
    ASSERT_EQ(model->frameDataMap.count(702), 1u);
    // The tool data name no parent link in the element, so they are given to the base link.
    EXPECT_EQ(model->frameDataMap.at(702).parentLinkId, 701u);
    EXPECT_DOUBLE_EQ(model->frameDataMap.at(702).load.mass, 2.0);
}

TEST_F(EditingTest, ARecompiledRobotKeepsWhatItsRecordsDoNotDescribe)
{
    station("<manipulator id=\"800\"><name>R</name><vendor>acme</vendor><pose>0 0 0 1 0 0 0</pose>"
            "<kinematic_configuration>RRRRRR</kinematic_configuration>"
            "<user_file><file_name>notes.txt</file_name></user_file>"
            "<link id=\"801\"><name>R0</name><child>313</child></link>"
            "<link id=\"802\"><name>R1</name><child>314</child></link>"
            "<link id=\"803\"><name>R2</name><child>315</child></link>"
            "<wrist id=\"820\"><name>wrist</name><parent>803</parent><pose>0 0 100 1 0 0 0</pose></wrist>"
            "<joint id=\"811\"><name>A1</name><index>1</index><parent>801</parent><child>802</child></joint>"
            "<joint id=\"812\"><name>A2</name><index>2</index><parent>802</parent><child>803</child></joint>"
            "<mechanism_poses><home_pose><joint_state><joint_index>1</joint_index><value>15</value></joint_state>"
            "<joint_state><joint_index>2</joint_index><value>25</value></joint_state></home_pose>"
            "<common_pose><name>ready</name><joint_state><joint_index>1</joint_index><value>5</value></joint_state>"
            "</common_pose><common_pose><name>far</name><joint_state><joint_index>2</joint_index><value>9</value>"
            "</joint_state></common_pose></mechanism_poses></manipulator>",
            "manipulator");
    // The recorder is made after the robot, so it starts with the taking apart.
    LayoutEvents events;
    model->initData(800);
    EXPECT_FALSE(sdf::SdfManager::Exists(800));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0) << "robots are taken apart outside the undo stack";
    // Queued work has to run before the events are looked at, or a save waiting in the queue would
    // be missed.
    QCoreApplication::processEvents();
    for (const std::string& event : events.take())
        EXPECT_NE(event, "saveStation") << "never saved while it is out";
    // With joint 812 gone index 2 no longer exists. The pose far refers to that index alone and is
    // dropped, while ready uses index 1 and stays.
    EXPECT_TRUE(model->removeJointItem(812));
    model->compileMechanism();
    for (const std::string& event : events.take())
        EXPECT_NE(event, "saveStation") << "not before the controller is back";
    // The save may come once the queued work has been run, and a single time.
    QCoreApplication::processEvents();
    EXPECT_EQ(events.take(), (std::vector<std::string>{"saveStation"})) << "after the queued controller";
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(800);
    ASSERT_NE(robot, nullptr);
    auto element = robot->getElement();
    // The vendor and the user file have no field in the definition, so they must be carried over
    // from the old element.
    EXPECT_EQ(element->asString("vendor"), "acme");
    EXPECT_EQ(element->get("user_file")->asString("file_name"), "notes.txt");
    std::vector<std::string> poses;
    for (const auto& p : element->get("mechanism_poses")->children("common_pose"))
        poses.push_back(p->asString("name"));
    EXPECT_EQ(poses, (std::vector<std::string>{"ready"})) << "a pose of a removed joint is dropped";
    auto home = element->get("mechanism_poses/home_pose")->children("joint_state");
    // Ends the test if there is no joint state, since the next line reads the first one.
    ASSERT_NE(home.begin(), home.end());
    EXPECT_DOUBLE_EQ((*home.begin())->asDouble("value"), 15.0) << "the old home value of a remaining joint";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
}

// ---- four-bar crank

using plugin::modeling::CreateCrankModel;
using LinkSlotType = CreateCrankModel::LinkType;
using JointSlotType = CreateCrankModel::JointType;

TEST(FourBarGeometry, LengthsAnglesAndRefusedPoints)
{
    // The four points in order are 100, 316.228, 200 and 300 apart, the last distance leading back
    // to the first point. Two of these sides stand upright, which gives 1.5708, and the one from
    // (0, 100) to (300, 200) rises by atan(100 / 300) = 0.321751.
    const auto bar = plugin::modeling::FourBar::FromPoints(Pos(0, 0, 0), Pos(0, 100, 0), Pos(300, 200, 0),
                                                           Pos(300, 0, 0), "InputJoint", "OutputJoint");
    EXPECT_DOUBLE_EQ(bar.a, 100);
    EXPECT_NEAR(bar.b, 316.228, 1e-3);
    EXPECT_DOUBLE_EQ(bar.c, 200);
    EXPECT_DOUBLE_EQ(bar.d, 300);
    EXPECT_NEAR(bar.theta2, 1.5708, 1e-4);
    EXPECT_NEAR(bar.theta4, 1.5708, 1e-4);
    EXPECT_NEAR(bar.theta3, 0.321751, 1e-6);
    EXPECT_FALSE(bar.couplerFormula.contains("OutputJoint")) << "the input joint is the coupler's only lead";
    EXPECT_FALSE(bar.outputFormula.contains("nan"));
    // Coincident neighbours make no linkage rather than a formula of "nan".
    EXPECT_THROW(plugin::modeling::FourBar::FromPoints(Pos(0, 0, 0), Pos(0, 0, 0), Pos(300, 200, 0), Pos(300, 0, 0),
                                                       "InputJoint", "OutputJoint"),
                 std::invalid_argument);
}

TEST(LinkageLayout, FourHundredByThreeHundred)
{
    plugin::modeling::LinkageLayoutModel layout;
    EXPECT_FALSE(layout.fixedLinkSize.isValid()) << "nothing drawn before the first layout";
    // The joints come first and the links follow from them. The fixed link is 300 - 100 = 200
    // long, the input link 225 - 75 = 150 and the output link 225 - 30 = 195. Each of these starts
    // 15 along and 5 across from a joint's position, as in (100 + 15, 225 + 5).
    layout.calculate(400, 300, CreateCrankModel::CrankType::RRRR);
    EXPECT_EQ(layout.inputJointPos, QPointF(300, 225));
    EXPECT_EQ(layout.inputCouplerJointPos, QPointF(300, 75));
    EXPECT_EQ(layout.couplerOutputJointPos, QPointF(100, 30));
    EXPECT_EQ(layout.outputJointPos, QPointF(100, 225));
    EXPECT_EQ(layout.fixedLinkSize, QSizeF(200, 20));
    EXPECT_EQ(layout.fixedLinkPos, QPointF(115, 230));
    EXPECT_EQ(layout.inputLinkSize, QSizeF(20, 150));
    EXPECT_EQ(layout.inputLinkPos, QPointF(305, 90));
    EXPECT_EQ(layout.outputLinkSize, QSizeF(20, 195));
    EXPECT_EQ(layout.outputLinkPos, QPointF(105, 45));
    // The coupler spans 200 across and 45 down, so its length is sqrt(200² + 45²) = 205. Its slope
    // of atan(45 / 200) = 12.68 degrees is given as 12.68 - 360 = -347.32.
    EXPECT_NEAR(layout.couplerLinkSize.width(), 205, 0.5);
    EXPECT_EQ(layout.couplerLinkPos, QPointF(115, 35));
    EXPECT_NEAR(layout.couplerLinkRotation, -347.32, 0.01);
}

TEST_F(DefinitionTest, CrankReplacesTheDefinitionWithAFourBarThatTheKinematicWorldFollows)
{
    // A small definition is made first, to show what the crank keeps of it and what it replaces.
    model->setMechanismType(CreateMechanismModel::kDevice);
    addLink(0);
    addLink(1);
    addJoint(2001, 1000, 1001, 1);
    CreateCrankModel crank;
    crank.init(model.get());

    // The fixed link is the existing L0; the others are picked parts.
    crank.setCurrentLinkType(LinkSlotType::Fixed);
    crank.setSelectedId(1000);
    // Puts the selected link of the definition into the slot. The other slots get new links made
    // from picked parts.
    crank.setLink(LinkSlotType::Fixed);
    crank.setCurrentLinkType(LinkSlotType::Input);
    // The part is refused by way of its link: L0 is made of part 300 and already fills the fixed
    // slot.
    EXPECT_EQ(crank.getGeometrySelectionWarning(int(kBasePart)), "P300 already used by fixed link");
    EXPECT_EQ(crank.getLinkSelectionWarning(1000), "L0 already assigned as fixed link");
    const std::pair<LinkSlotType, unsigned> picked[] = {
        {LinkSlotType::Input, 305}, {LinkSlotType::Coupler, 306}, {LinkSlotType::Output, 307}};
    for (auto [type, part] : picked) {
        crank.setCurrentLinkType(type);
        crank.getGeometryList()->addGeometry(part);
        crank.createLink(type);
    }
    const unsigned first = crank.linkSlot(LinkSlotType::Output).id;
    // The second call replaces the link in the slot, so four links in all are expected in the end
    // and not five.
    crank.createLink(LinkSlotType::Output);
    EXPECT_NE(crank.linkSlot(LinkSlotType::Output).id, first) << "a new id on every call";

    // Points given in the base frame (the fixed part's pose).
    const std::pair<JointSlotType, QVector3D> axes[] = {{JointSlotType::FixedInput, {0, 0, 0}},
                                                        {JointSlotType::InputCoupler, {0, 100, 0}},
                                                        {JointSlotType::CouplerOutput, {300, 200, 0}},
                                                        {JointSlotType::OutputFixed, {300, 0, 0}}};
    for (auto [type, point] : axes)
        crank.createJoint(type, point, QVector3D(0, 0, 1));
    // Until this call the links and axes are held by the crank; now they take the place of the
    // earlier joint and of L1.
    ASSERT_TRUE(crank.create());

    EXPECT_EQ(model->links.size(), 4u);
    // Four joints between four links would close a loop, which the check refuses. Three are
    // stored, and two couplings make the others follow the input joint.
    EXPECT_EQ(model->joints.size(), 3u);
    EXPECT_EQ(model->dependencies.size(), 2u);
    EXPECT_EQ(model->joints.count(2001), 0u) << "the earlier joint is gone";
    EXPECT_EQ(model->links.at(1000).name, "FixedLink") << "the existing link keeps its id";
    EXPECT_EQ(model->baseLinkId, 1000u);
    EXPECT_EQ(model->checkForCompilation(), "none");

    // The compiled couplings, evaluated as the kinematic world does.
    const auto element = model->buildElement();
    // The map sorts by joint index, so the first entry is the coupler and the last is the output.
    std::map<unsigned, std::string> formulas;
    for (const auto& dependency : element->children("dependency")) {
        EXPECT_EQ(std::distance(dependency->children("lead_joint").begin(), dependency->children("lead_joint").end()),
                  1) << "the input joint alone";
        formulas[dependency->asUInt("joint")] = dependency->asString("formula");
    }
    ASSERT_EQ(formulas.size(), 2u);
    const std::string output = formulas.rbegin()->second;   // the output joint has the higher index
    const std::string coupler = formulas.begin()->second;
    // The points as given are the zero position, so an input of 0 must yield 0 for both joints, up
    // to rounding.
    EXPECT_NEAR(vtl::physics::EvaluateCouplingFormula(output, {0.0}), 0, 2e-6);
    EXPECT_NEAR(vtl::physics::EvaluateCouplingFormula(coupler, {0.0}), 0, 2e-6);
    // Near this position the output turns half as fast as the input, as its link is 200 long
    // against 100, so 0.1 gives about 0.05.
    EXPECT_NEAR(vtl::physics::EvaluateCouplingFormula(output, {0.1}), 0.05035, 1e-4);
    // The coupler hardly turns in space at first. Measured against the input link, which turns by
    // 0.1, its joint therefore runs back by nearly the same amount.
    EXPECT_NEAR(vtl::physics::EvaluateCouplingFormula(coupler, {0.1}), -0.09918, 1e-4);
}

}  // namespace
} // namespace mechanism_definition_test

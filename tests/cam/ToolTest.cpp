/*
 * Checks how a tool's parts stack along z, which lengths its constructors refuse, what a copy
 * shares with its source and which visitor entry a tool reaches. Stub solids that carry nothing
 * but a bounding box take the place of arbor and holder geometry, so the expected boxes follow
 * from plain addition. The shared arbor and holder boxes, 40 and 60 high, feed the tools either
 * through MakeTool or directly. Refusals are compared by their message, which MessageOf takes from
 * the call it runs.
 */
#include "cadcam/Tool.h"
#include "cadcam/ToolVisitor.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using cadcam::ArborDefinition;
using cadcam::HolderDefinition;
using cadcam::SphereMill;
using cadcam::Tool;
using cadcam::TypedRevolvedTool;
using Box = cadcam::G3dBoundingBox<double>;
using P3 = cadcam::TPoint3d<double>;

namespace {

// Reports exactly the box it was given and ignores visitors, so a result can depend on a solid
// only through GetBoundingBox3d.
class BoxSolid : public cadcam::SolidDefinition<double>
{
public:
    explicit BoxSolid(const Box& box_) : box(box_) {}
    void AcceptVisitor(cadcam::SolidDefinitionVisitorGetter<double>&) const override {}
    Box GetBoundingBox3d() const override { return box; }

private:
    Box box;
};

Box MakeBox(P3 a, P3 b)
{
    return Box::FromPoints(a, b);
}

std::shared_ptr<BoxSolid> Solid(const Box& box)
{
    return std::make_shared<BoxSolid>(box);
}

// Diameter 10, flute 20, shoulder 30 with the given arbor and holder boxes.
TypedRevolvedTool MakeTool(const Box& arbor, const Box& holder)
{
    // The constructor wants the holder before the arbor, the reverse of this helper's parameters.
    // Both are built from plain boxes, so a mix-up in the helper's arguments would still compile.
    return TypedRevolvedTool(10.0, HolderDefinition<double>(Solid(holder)), 20.0,
                             ArborDefinition<double>(Solid(arbor)), 30.0);
}

// Both boxes start at their own z = 0, and the tool lifts them: with a shoulder length of 30 the
// arbor spans 30 to 70 and the holder 70 to 130.
const Box arborBox = MakeBox(P3(-8, -8, 0), P3(8, 8, 40));
const Box holderBox = MakeBox(P3(-20, -20, 0), P3(20, 20, 60));

// The cast lets the table write combinations as plain numbers and also try bit 16, which selects
// no part.
Tool::ToolPartFlags Selection(int bits)
{
    return static_cast<Tool::ToolPartFlags>(bits);
}

void ExpectBox(const Box& box, P3 min, P3 max)
{
    // A fatal assertion leaves only this helper, not the calling test; here it keeps the corners
    // of an uninitialized box from being read.
    ASSERT_TRUE(box.IsInitialized());
    EXPECT_EQ(box.GetMin(), min);
    EXPECT_EQ(box.GetMax(), max);
}

struct StackCase
{
    std::string name;
    Box arbor;
    int selection;
    // No value means that the box must stay uninitialized and the length must be 0.
    std::optional<std::pair<P3, P3>> expected;
};

} // namespace

TEST(Tool, PartBoxesStackFromTheTipUpward)
{
    const TypedRevolvedTool tool = MakeTool(arborBox, holderBox);
    // Selection 6 joins the shoulder (20 to 30) with the arbor (30 to 70), so the box spans z 20
    // to 70 and takes the arbor's wider x and y. Without an arbor box the holder rests directly on
    // the shoulder, 30 to 90. An arbor reaching down to -5 is lifted by the same 30, not moved up
    // to touch the shoulder, and starts at 25.
    const std::vector<StackCase> cases = {
        {"cutting part", arborBox, 1, {{P3(-5, -5, 0), P3(5, 5, 20)}}},
        {"shoulder", arborBox, 2, {{P3(-5, -5, 20), P3(5, 5, 30)}}},
        {"cutting part and shoulder", arborBox, 3, {{P3(-5, -5, 0), P3(5, 5, 30)}}},
        {"arbor lifted by cutting part and shoulder", arborBox, 4, {{P3(-8, -8, 30), P3(8, 8, 70)}}},
        {"holder on top of all", arborBox, 8, {{P3(-20, -20, 70), P3(20, 20, 130)}}},
        {"everything", arborBox, 15, {{P3(-20, -20, 0), P3(20, 20, 130)}}},
        {"shoulder and arbor", arborBox, 6, {{P3(-8, -8, 20), P3(8, 8, 70)}}},
        {"nothing selected", arborBox, 0, std::nullopt},
        {"only bits above the holder", arborBox, 16, std::nullopt},
        {"empty arbor does not enter", Box(), 4, std::nullopt},
        {"empty arbor does not lift the holder", Box(), 8, {{P3(-20, -20, 30), P3(20, 20, 90)}}},
        {"empty arbor with holder", Box(), 12, {{P3(-20, -20, 30), P3(20, 20, 90)}}},
        {"arbor below its own zero keeps its offset", MakeBox(P3(-8, -8, -5), P3(8, 8, 40)), 4,
         {{P3(-8, -8, 25), P3(8, 8, 70)}}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedRevolvedTool t = MakeTool(c.arbor, holderBox);
        const Box box = t.GetToolPartBoundingBox(Selection(c.selection));
        if (c.expected) {
            ExpectBox(box, c.expected->first, c.expected->second);
            // The length is the z extent of the selected box, not its top: selection 6 gives 70 -
            // 20 = 50.
            EXPECT_EQ(t.GetToolPartLength(Selection(c.selection)), c.expected->second.GetZ() - c.expected->first.GetZ());
        } else {
            EXPECT_FALSE(box.IsInitialized());
            EXPECT_EQ(t.GetToolPartLength(Selection(c.selection)), 0);
        }
    }
    // All four parts together: 20 + 10 + 40 + 60.
    EXPECT_EQ(tool.GetToolPartLength(Tool::CuttingPart | Tool::NonCuttingPart | Tool::Arbor | Tool::Holder), 130);
}

TEST(Tool, ConstructorsValidateTheirLengthsInOrder)
{
    struct Case
    {
        double diameter, flute, shoulder;
        std::string message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second row breaks two rules at once and must report the diameter, which fixes the order
    // of the checks. A shoulder 5e-7 shorter than the flute gets past the flute check and is
    // refused by a later one, while 1e-5 shorter already fails as a flute length. Equal lengths
    // and a zero diameter are accepted, and NaN is refused in all three places.
    const std::vector<Case> cases = {
        {0, 20, 30, "no exception"},
        {-0.001, 0, 0, "INVALID_TOOL_DIAMETER"},
        {10, 0, 30, "INVALID_FLUTE_LENGTH"},
        {10, 10, 9.9999995, "SHOULDER_DEFINITION_PROPERTY"},
        {10, 10, 9.99999, "INVALID_FLUTE_LENGTH"},
        {10, 20, 20, "no exception"},
        {nan, 20, 30, "INVALID_TOOL_DIAMETER"},
        {10, nan, 30, "INVALID_FLUTE_LENGTH"},
        {10, 20, nan, "INVALID_SHOULDER_LENGTH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " " + std::to_string(c.shoulder));
        EXPECT_EQ(MessageOf([&] {
                      TypedRevolvedTool(c.diameter, HolderDefinition<double>(Solid(holderBox)), c.flute,
                                        ArborDefinition<double>(Solid(arborBox)), c.shoulder);
                  }),
                  c.message);
    }
    const TypedRevolvedTool tool = MakeTool(arborBox, holderBox);
    // 19 is less than the tool's flute length of 20.
    EXPECT_EQ(MessageOf([&] { tool.ValidateShoulderLength(19); }), "INVALID_SHOULDER_LENGTH");
    EXPECT_EQ(tool.GetShoulderDefinition().GetDiameter(), 10);
    EXPECT_EQ(tool.GetShoulderDefinition().GetHeight(), 20);
}

TEST(Tool, SphereMillTakesTheShoulderLengthBeforeTheFluteLength)
{
    // Shoulder and flute are neighbouring doubles here, so swapping them compiles without a
    // warning; TypedRevolvedTool takes the flute first and the shoulder last.
    const SphereMill mill(10.0, HolderDefinition<double>(Solid(holderBox)), 30.0, 20.0,
                          ArborDefinition<double>(Solid(arborBox)));
    EXPECT_EQ(mill.GetFluteLength(), 20);
    EXPECT_EQ(mill.GetShoulderLength(), 30);
    EXPECT_EQ(mill.GetToolPartLength(Tool::Holder), 60);
}

TEST(Tool, CopyKeepsTheSolidsAfterTheSourceIsGone)
{
    std::weak_ptr<BoxSolid> arborSolid;
    std::optional<SphereMill> copy;
    {
        auto solid = Solid(arborBox);
        // A weak pointer watches the solid without owning it, so it cannot keep the solid alive by
        // itself.
        arborSolid = solid;
        const SphereMill source(10.0, HolderDefinition<double>(Solid(holderBox)), 30.0, 20.0,
                                ArborDefinition<double>(solid));
        copy.emplace(source);
    }
    // The local pointer and the source tool are both destroyed by now, so the solid can live on
    // only through the copy. The next check shows that the copy holds the same object, not a
    // clone.
    ASSERT_FALSE(arborSolid.expired());
    EXPECT_EQ(copy->GetArbor().GetSolid(), arborSolid.lock());
    ExpectBox(copy->GetToolPartBoundingBox(Tool::Holder), P3(-20, -20, 70), P3(20, 20, 130));
}

namespace {

// A tool that is not a revolved one, with just enough overrides to be instantiated.
class OtherTool : public Tool
{
public:
    const HolderDefinition<double>& GetHolder() const override { return holder; }
    const ArborDefinition<double>& GetArbor() const override { return arbor; }
    void AcceptVirtual(cadcam::ToolBranchVisitor&) const override {}
    void AcceptVirtual(cadcam::ToolVisitor&) const override {}
    Box GetToolPartBoundingBox(ToolPartFlags) const override { return {}; }

private:
    HolderDefinition<double> holder;
    ArborDefinition<double> arbor;
};

// Overrides both entries, so the recorded strings show which overload a tool picked and in what
// order the calls came.
struct Recorder : cadcam::ToolVisitor
{
    void Visit(const SphereMill&) override { visits.push_back("sphere mill"); }
    void Visit(const cadcam::RevolvedTool&) override { visits.push_back("revolved"); }
    std::vector<std::string> visits;
};

struct BranchRecorder : cadcam::ToolBranchVisitor
{
    void Visit(const cadcam::RevolvedTool&) override { ++revolvedBranch; }
    int revolvedBranch = 0;
};

} // namespace

TEST(Tool, RevolvedToolDiameterOnlyForRevolvedTools)
{
    const auto mill = std::make_shared<SphereMill>(12.0, HolderDefinition<double>(Solid(holderBox)), 30.0, 20.0,
                                                   ArborDefinition<double>(Solid(arborBox)));
    EXPECT_EQ(cadcam::GetRevolvedToolDiameter(mill), 12);
    EXPECT_EQ(MessageOf([] { cadcam::GetRevolvedToolDiameter(std::make_shared<OtherTool>()); }), "not rev tool");
    // A null pointer gives the same message as a tool of the wrong kind, not a separate error.
    EXPECT_EQ(MessageOf([] { cadcam::GetRevolvedToolDiameter(nullptr); }), "not rev tool");
}

TEST(Tool, VisitorsReachTheEntryOfTheToolKind)
{
    const SphereMill mill(10.0, HolderDefinition<double>(Solid(holderBox)), 30.0, 20.0,
                          ArborDefinition<double>(Solid(arborBox)));
    const TypedRevolvedTool typed = MakeTool(arborBox, holderBox);
    // Calling through the base type makes virtual dispatch, not the static type, choose the entry.
    const Tool& millAsTool = mill;
    const Tool& typedAsTool = typed;

    Recorder recorder;
    millAsTool.AcceptVirtual(recorder);
    typedAsTool.AcceptVirtual(recorder);
    // SphereMill has an entry of its own, while TypedRevolvedTool arrives at the general
    // RevolvedTool one. The branch visitor below makes no such distinction and counts both tools
    // in one entry.
    EXPECT_EQ(recorder.visits, (std::vector<std::string>{"sphere mill", "revolved"}));

    BranchRecorder branch;
    millAsTool.AcceptVirtual(branch);
    typedAsTool.AcceptVirtual(branch);
    EXPECT_EQ(branch.revolvedBranch, 2);

    // Visitors that override nothing fall back to the inherited Visit, which throws. A visitor
    // therefore has to override the entry of any kind it can meet.
    struct Plain : cadcam::ToolVisitor
    {
    } plain;
    struct PlainBranch : cadcam::ToolBranchVisitor
    {
    } plainBranch;
    EXPECT_EQ(MessageOf([&] { millAsTool.AcceptVirtual(plain); }), "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
    EXPECT_EQ(MessageOf([&] { typedAsTool.AcceptVirtual(plain); }), "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
    EXPECT_EQ(MessageOf([&] { millAsTool.AcceptVirtual(plainBranch); }),
              "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
}

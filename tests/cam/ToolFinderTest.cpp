/*
 * Checks how a tool's concrete kind is found through visitors instead of casts. A tool's
 * AcceptVirtual calls Visit with an object of a matching type, ToolFinder turns that call into
 * numeric codes written through three pointers, and ToolTypeFinder runs this on construction and
 * keeps the codes. ToolCaster relies on a visiting checker to decide whether a tool may be handled
 * as a revolved one. OtherBranchTool supplies the counterexample for both.
 */
#include "cadcam/Tool.h"
#include "cadcam/ToolCaster.h"
#include "cadcam/ToolFinder.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

using cadcam::ArborDefinition;
using cadcam::HolderDefinition;
using cadcam::SphereMill;
using cadcam::Tool;
using cadcam::ToolCaster;
using cadcam::ToolTypeFinder;

namespace {

std::shared_ptr<SphereMill> MakeSphereMill()
{
    return std::make_shared<SphereMill>(10.0, HolderDefinition<double>(), 30.0, 20.0, ArborDefinition<double>());
}

// A tool of a family other than the revolved one.
class OtherBranchTool : public Tool
{
public:
    const HolderDefinition<double>& GetHolder() const override { return holder; }
    const ArborDefinition<double>& GetArbor() const override { return arbor; }
    void AcceptVirtual(cadcam::ToolBranchVisitor& visitor) const override
    {
        visitor.Visit(cadcam::PlaceholderToolBranch<3>());
    }
    // This placeholder decides what the finder reports: visiting it yields type 48 and category 5,
    // as the first test checks.
    void AcceptVirtual(cadcam::ToolVisitor& visitor) const override { visitor.Visit(cadcam::PlaceholderTool<1>()); }
    cadcam::G3dBoundingBox<double> GetToolPartBoundingBox(ToolPartFlags) const override { return {}; }

private:
    HolderDefinition<double> holder;
    ArborDefinition<double> arbor;
};

} // namespace

TEST(ToolTypeFinder, SphereMillIsTypeElevenOfCategoryZero)
{
    const ToolTypeFinder found(MakeSphereMill());
    EXPECT_TRUE(found.HasTool());
    EXPECT_EQ(found.GetToolType(), 11);
    EXPECT_EQ(found.GetCategory(), 0);
    EXPECT_EQ(found.GetFlag(), 1);
    EXPECT_TRUE(cadcam::IsCategoryZeroTool(MakeSphereMill()));

    const ToolTypeFinder other(std::make_shared<OtherBranchTool>());
    EXPECT_EQ(other.GetToolType(), 48);
    EXPECT_EQ(other.GetCategory(), 5);
    EXPECT_FALSE(cadcam::IsCategoryZeroTool(std::make_shared<OtherBranchTool>()));
}

TEST(ToolTypeFinder, AbstractToolsAndMissingToolsHaveNoCategory)
{
    const auto typed = std::make_shared<cadcam::TypedRevolvedTool>(10.0, HolderDefinition<double>(), 20.0,
                                                                   ArborDefinition<double>(), 30.0);
    // The braces matter: ToolTypeFinder(typed); would declare a new variable named typed instead
    // of building a finder. The visit takes place in the constructor, so building the finder is
    // already enough to throw.
    EXPECT_EQ(MessageOf([&] { ToolTypeFinder{typed}; }), "Unable to visit abstract class");
    EXPECT_EQ(MessageOf([&] { cadcam::IsCategoryZeroTool(typed); }), "Unable to visit abstract class");

    // A finder without a tool can be built, and the error comes only when its category is asked
    // for.
    EXPECT_EQ(MessageOf([] { ToolTypeFinder().GetCategory(); }), "No tool provided yet.");
    EXPECT_EQ(MessageOf([] { cadcam::IsCategoryZeroTool(nullptr); }), "No tool provided yet.");
}

TEST(ToolTypeFinder, FinderCodesByVisit)
{
    // Starting at -1 makes a code that the visit did not write stand out.
    std::int32_t type = -1, category = -1, flag = -1;
    // The finder writes straight into these three variables, so they have to outlive it.
    cadcam::ToolFinder finder(&type, &category, &flag);
    cadcam::ToolVisitor& visitor = finder;

    visitor.Visit(cadcam::PlaceholderTool<3>());
    EXPECT_EQ((std::array{type, category, flag}), (std::array<std::int32_t, 3>{45, 20, 0}));
    // The same finder is reused, and each visit overwrites the codes of the one before: category
    // 20 becomes 0.
    visitor.Visit(cadcam::PlaceholderTool<17>());
    EXPECT_EQ((std::array{type, category, flag}), (std::array<std::int32_t, 3>{30, 0, 0}));
    visitor.Visit(cadcam::PlaceholderTool<36>());
    EXPECT_EQ(type, 8);
    visitor.Visit(cadcam::PlaceholderTool<41>());
    EXPECT_EQ(type, 7);
    visitor.Visit(cadcam::PlaceholderTool<38>());
    // Placeholders 36 and 38 share type 8, so the type does not identify the placeholder. The
    // visit of 41 in between ensures that this 8 was written anew.
    EXPECT_EQ(type, 8);
    EXPECT_EQ(MessageOf([&] { visitor.Visit(cadcam::PlaceholderTool<15>()); }), "todo");
}

TEST(ToolTypeFinder, CopiesKeepTheirAnswerAfterTheSourceIsGone)
{
    std::optional<ToolTypeFinder> copy;
    ToolTypeFinder assigned;
    {
        // The source ends with this block. A copy that still referred to it would read destroyed
        // memory in the checks below.
        const ToolTypeFinder source(MakeSphereMill());
        copy.emplace(source);
        assigned = source;
    }
    EXPECT_EQ(copy->GetToolType(), 11);
    EXPECT_EQ(assigned.GetCategory(), 0);
    // The copy's finder writes into the copy, not into the gone source.
    *copy = ToolTypeFinder(std::make_shared<OtherBranchTool>());
    EXPECT_EQ(copy->GetToolType(), 48);
}

TEST(ToolCaster, RevolvedToolsShareOwnershipOtherFamiliesAreRefused)
{
    const std::shared_ptr<Tool> mill = MakeSphereMill();
    const std::shared_ptr<cadcam::RevolvedTool> revolved = ToolCaster::CastToRevolvedTool(mill);
    // The casts give the address of the RevolvedTool part of the original mill, which proves that
    // no second tool was created.
    EXPECT_EQ(revolved.get(), static_cast<const cadcam::RevolvedTool*>(static_cast<const SphereMill*>(mill.get())));
    // Two owners, mill and revolved, share one count, so either can keep the tool alive alone.
    EXPECT_EQ(mill.use_count(), 2);
    EXPECT_EQ(revolved->GetToolDiameter(), 10);

    ToolCaster::Casting2RevolvedChecker checker(1);
    mill->AcceptVirtual(checker);
    EXPECT_FALSE(checker.IsIllegal());

    const std::shared_ptr<Tool> other = std::make_shared<OtherBranchTool>();
    EXPECT_EQ(MessageOf([&] { ToolCaster::CastToRevolvedTool(other); }), "Casting2RevolvedChecker: Illegal casting");
    EXPECT_EQ(MessageOf([] { ToolCaster::CastToRevolvedTool(nullptr); }), "Casting2RevolvedChecker: Illegal casting");

    // Built with 0, the checker does not throw on a wrong family. It just records it, so the
    // caller has to ask IsIllegal after the visit.
    ToolCaster::Casting2RevolvedChecker quiet(0);
    EXPECT_EQ(MessageOf([&] { other->AcceptVirtual(quiet); }), "no exception");
    EXPECT_TRUE(quiet.IsIllegal());
}

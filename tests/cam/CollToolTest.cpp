/*
 * Checks how a tool definition becomes the spheres and cylinders used for collision, from single
 * solids up to the complete tool. A mill accepts the conversion factory, which writes primitives
 * through pointers into separate parts for holder, arbor, ball, flute and shoulder. CollTool
 * builds on that result: it joins the ball to the flute, makes neighbouring parts overlap slightly
 * and adds an extender above the topmost one. Results are compared as text from Describe and
 * failures by their exception message, so both the number format and the message wording are part
 * of what is tested.
 */
#include "cadcam/G2dLine.h"
#include "cadcam/ProfileValidation.h"
#include "cadcam/RevolvedSolidDefinition.h"
#include "cadcam/SolidDefinitionTypeFinder.h"
#include "cadcam/Tool.h"
#include "camcore/CollTool.h"
#include "camcore/Tool2PrimitiveConversion.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using cadcam::ArborDefinition;
using cadcam::HolderDefinition;
using cadcam::SphereMill;
using cc::CollTool;
using cc::CollToolInfo;
using cc::CollToolPartInfo;
using cc::ToolPartPrimitives;
using P2 = cadcam::TPoint2d<double>;

namespace {

// A solid that dispatches to the visitor's base visit.
class BaseSolid : public cadcam::SolidDefinition<double>
{
public:
    void AcceptVisitor(cadcam::SolidDefinitionVisitorGetter<double>& visitor) const override
    {
        // The cast selects the visitor's overload for the base type, which the visitors below
        // answer with an exception or with type 0.
        visitor.Visit(static_cast<const cadcam::SolidDefinition<double>&>(*this));
    }
    cadcam::G3dBoundingBox<double> GetBoundingBox3d() const override { return {}; }
};

// Joins consecutive points, so n points give n - 1 lines and the outline is not closed: the four
// rectangle corners used below give three sides, without the one along the axis. No points give an
// empty contour.
std::shared_ptr<cadcam::RevolvedSolidDefinition<double>> Revolved(const std::vector<P2>& points)
{
    cadcam::G2dContour<double> contour;
    for (std::size_t i = 1; i < points.size(); ++i)
        contour.Add(std::make_shared<cadcam::G2dLine<double>>(points[i - 1], points[i]));
    return std::make_shared<cadcam::RevolvedSolidDefinition<double>>(contour);
}

// Diameter 10, flute 30, shoulder 50, default shoulder (diameter 10, height 30).
SphereMill Mill(std::shared_ptr<cadcam::SolidDefinition<double>> holder = nullptr,
                std::shared_ptr<cadcam::SolidDefinition<double>> arbor = nullptr, double diameter = 10,
                double flute = 30)
{
    // The shoulder length, fixed at 50, comes before the flute length. Null holder and arbor
    // solids are accepted and leave those parts without primitives.
    return SphereMill(diameter, HolderDefinition<double>(std::move(holder)), 50.0, flute,
                      ArborDefinition<double>(std::move(arbor)));
}

// Only the z offset can be set here. The tolerance is the same 0.01 that Targets uses.
CollToolPartInfo Part(bool active, double offsetZ = 0)
{
    CollToolPartInfo part;
    part.tolerance = 0.01;
    part.active = active;
    part.offset[2] = offsetZ;
    return part;
}

CollToolInfo AllActive(double extenderLength = 100)
{
    return CollToolInfo(Part(true), Part(true), Part(true), Part(true), Part(true), extenderLength, true);
}

// "kind bottom..top r" for each primitive of each vector of a part.
std::vector<std::string> Describe(const ToolPartPrimitives& part)
{
    std::vector<std::string> out;
    for (const cc::PrimitiveVector& v : part.GetVectors())
        for (const cc::CollPrimitiveGeo* p : v.GetPrimitives()) {
            cc::CollPrimitiveRadiusVisitor radius;
            p->Accept(radius);
            cc::CollPrimitiveTypeTeller teller;
            p->Accept(teller);
            char text[96];
            // Seven decimals make the 2e-6 overlap visible, as in 29.9999980 for a cylinder
            // lowered from 30. The bottom radius is enough for spheres and cylinders, as their top
            // radius is the same. Any type other than 1 is printed as a cylinder.
            std::snprintf(text, sizeof text, "%s %.7f..%.7f r%g", teller.type == 1 ? "sphere" : "cylinder",
                          p->GetBottom(), p->GetTop(), radius.GetBottomRadius());
            out.push_back(text);
        }
    return out;
}

// Owns the parts the factory writes to through plain pointers, so it must outlive the factory.
// Tests that compare the contents use a fresh one for each tool, to keep results apart.
struct Targets
{
    ToolPartPrimitives holder{0.01, true}, arbor{0.01, true}, ball{0.01, true}, flute{0.01, true},
        shoulder{0.01, true};
};

} // namespace

// Runs each kind of solid through the validator, the converter and the type finder. The validator
// and converter need separate columns because they disagree on the mesh: it is accepted by the
// first and refused by the second. Only the empty revolved profile passes both.
TEST(ToolConversion, SolidKindsAgainstTheThreeVisitors)
{
    struct Row
    {
        std::shared_ptr<cadcam::SolidDefinition<double>> solid;
        std::string validator, converter;
        int type;
    };
    const std::vector<Row> rows = {
        {std::make_shared<cadcam::WireSolidDefinition<double>>(), "not implemented", "not implemented", 5},
        {std::make_shared<cadcam::ContourTurningSolidDefinition<double>>(), "not implemented", "not implemented", 6},
        {std::make_shared<cadcam::TurningSolidDefinition<double>>(), "not implemented", "not implemented", 4},
        {std::make_shared<cadcam::MeshSolidDefinition<double>>(), "no exception", "not implemented", 3},
        {std::make_shared<cadcam::ExtrudedSolidDefinition<double>>(), "not implemented", "not implemented", 2},
        {Revolved({}), "no exception", "no exception", 1},
        {std::make_shared<BaseSolid>(), "Visit called for base class", "base class", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // New visitors for each row, so that a failed visit cannot influence the next solid.
        cc::Tool2PrimitiveConversionFactory::ToolPartValidator validator;
        EXPECT_EQ(MessageOf([&] { row.solid->AcceptVisitor(validator); }), row.validator);
        cc::Solid2PrimitiveConverter converter(0.01, 0);
        EXPECT_EQ(MessageOf([&] { row.solid->AcceptVisitor(converter); }), row.converter);
        cadcam::SolidDefinitionTypeFinder finder;
        row.solid->AcceptVisitor(finder);
        EXPECT_EQ(finder.GetType(), row.type);
    }
    // A revolved profile with points is validated but not converted.
    const auto rectangle = Revolved({P2(0, 0), P2(5, 0), P2(5, 10), P2(0, 10)});
    cc::Tool2PrimitiveConversionFactory::ToolPartValidator validator;
    EXPECT_NO_THROW(rectangle->AcceptVisitor(validator));
    cc::Solid2PrimitiveConverter converter(0.01, 0);
    // The same converter is used again after this exception, so a failed visit must not prevent a
    // later one from succeeding.
    EXPECT_EQ(MessageOf([&] { rectangle->AcceptVisitor(converter); }), "todo");
    // An empty profile converts to an empty vector.
    Revolved({})->AcceptVisitor(converter);
    // An empty result is still a vector, not a null pointer; the assertion stops the test before a
    // null could be dereferenced.
    ASSERT_TRUE(converter.GetPrimitive());
    EXPECT_TRUE(converter.GetPrimitive()->IsEmpty());
}

TEST(ToolConversion, ProfileWalkSkipsFlatPiecesAndNamesCylindersAndCones)
{
    // Records each callback as a row of numbers, led by 1 for a cylinder or 2 for a cone, so that
    // one comparison covers the kind, the arguments and the call order.
    struct Recorder : cadcam::ProfileToShapeIf<double>
    {
        void AddCylinder(const double& r, const double& h, const double& z) override
        {
            calls.push_back({1, r, h, z});
        }
        void AddCone(const double& r0, const double& r1, const double& h, const double& z) override
        {
            calls.push_back({2, r0, r1, h, z});
        }
        std::vector<std::vector<double>> calls;
    } recorder;
    cadcam::G2dPolyLine<double> profile;
    for (const P2& p : {P2(0, 0), P2(5, 0), P2(5, 10), P2(3, 12)})
        profile.AddPoint(p);
    recorder.ProcessProfile(profile);
    // The first coordinate is the radius and the second the height. (0, 0) to (5, 0) gains no
    // height and makes no call. (5, 0) to (5, 10) keeps its radius: a cylinder of height 10 from
    // 0. (5, 10) to (3, 12) narrows from 5 to 3: a cone of height 2 from 10.
    EXPECT_EQ(recorder.calls, (std::vector<std::vector<double>>{{1, 5, 10, 0}, {2, 5, 3, 2, 10}}));
}

TEST(ToolConversion, SphereMillBecomesBallFluteAndShoulder)
{
    Targets t;
    cc::Tool2PrimitiveConversionFactory factory(&t.holder, &t.arbor, &t.ball, &t.flute, &t.shoulder);
    Mill().AcceptVirtual(factory);
    EXPECT_EQ(Describe(t.ball), (std::vector<std::string>{"sphere 0.0000000..10.0000000 r5"}));
    // The flute starts at the ball's centre, 10 / 2 = 5, and not at its top, so the cylinder
    // covers the upper half of the ball and no notch is left where the two meet.
    EXPECT_EQ(Describe(t.flute), (std::vector<std::string>{"cylinder 5.0000000..30.0000000 r5"}));
    EXPECT_EQ(Describe(t.shoulder), (std::vector<std::string>{"cylinder 30.0000000..50.0000000 r5"}));
    EXPECT_TRUE(t.holder.GetVectors().empty());
    EXPECT_TRUE(t.arbor.GetVectors().empty());

    // Flute no longer than the radius: no flute cylinder; diameter 0: no
    // ball and a flute cylinder of radius 0 from the tip.
    Targets shortFlute;
    cc::Tool2PrimitiveConversionFactory f2(&shortFlute.holder, &shortFlute.arbor, &shortFlute.ball,
                                           &shortFlute.flute, &shortFlute.shoulder);
    // Equality counts as too short: a flute of 5 on a radius of 5 would leave a cylinder of height
    // 0.
    Mill(nullptr, nullptr, 10, 5).AcceptVirtual(f2);
    EXPECT_TRUE(shortFlute.flute.GetVectors().empty());
    Targets needle;
    cc::Tool2PrimitiveConversionFactory f3(&needle.holder, &needle.arbor, &needle.ball, &needle.flute,
                                           &needle.shoulder);
    Mill(nullptr, nullptr, 0, 30).AcceptVirtual(f3);
    EXPECT_TRUE(needle.ball.GetVectors().empty());
    EXPECT_EQ(Describe(needle.flute), (std::vector<std::string>{"cylinder 0.0000000..30.0000000 r0"}));
}

TEST(ToolConversion, Failures)
{
    // An active ball needs an active flute.
    Targets t;
    ToolPartPrimitives inactiveFlute(0.01, false);
    // No tool is visited here: the factory's constructor itself checks the parts and throws.
    EXPECT_EQ(MessageOf([&] {
                  cc::Tool2PrimitiveConversionFactory f(&t.holder, &t.arbor, &t.ball, &inactiveFlute, &t.shoulder);
              }),
              "TOOL_PRIMITIVE_CONSTRUCTION_ERROR");

    cc::Tool2PrimitiveConversionFactory factory(&t.holder, &t.arbor, &t.ball, &t.flute, &t.shoulder);
    // Any tool but the sphere mill.
    const cadcam::TypedRevolvedTool typed(10.0, HolderDefinition<double>(), 30.0, ArborDefinition<double>(), 50.0);
    EXPECT_EQ(MessageOf([&] { typed.AcceptVirtual(factory); }), "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");

    // A shoulder narrower than the tool and above the flute needs a cone.
    SphereMill cone = Mill();
    cadcam::TypedRevolvedTool::ShoulderDefinitionExtender shoulder;
    // Both values matter: 8 differs from the tool's diameter of 10, and 35 lies above the flute's
    // 30. The case after this one keeps the height and restores the diameter, and then converts.
    shoulder.SetDiameter(8);
    shoulder.SetHeight(35);
    cone.SetShoulderDefinition(shoulder);
    EXPECT_EQ(MessageOf([&] { cone.AcceptVirtual(factory); }), "todo");
    // The same height at the tool's own diameter is a plain cylinder.
    Targets same;
    cc::Tool2PrimitiveConversionFactory f2(&same.holder, &same.arbor, &same.ball, &same.flute, &same.shoulder);
    SphereMill straight = Mill();
    // The definition is reused, so its height is still 35 and the diameter is the one difference
    // from the failing case.
    shoulder.SetDiameter(10);
    straight.SetShoulderDefinition(shoulder);
    straight.AcceptVirtual(f2);
    // The shoulder is a single cylinder from the flute's end to 50, with no split at 35.
    EXPECT_EQ(Describe(same.shoulder), (std::vector<std::string>{"cylinder 30.0000000..50.0000000 r5"}));

    // Holders: a rectangle profile is not converted; a mesh passes the
    // check but not the conversion.
    EXPECT_EQ(MessageOf([&] { Mill(Revolved({P2(0, 0), P2(5, 0), P2(5, 10), P2(0, 10)})).AcceptVirtual(factory); }),
              "todo");
    EXPECT_EQ(MessageOf([&] { Mill(std::make_shared<cadcam::MeshSolidDefinition<double>>()).AcceptVirtual(factory); }),
              "not implemented");
    // The validator and the converter refuse a wire solid with the same text, so this message does
    // not tell which of them stopped it.
    EXPECT_EQ(MessageOf([&] { Mill(std::make_shared<cadcam::WireSolidDefinition<double>>()).AcceptVirtual(factory); }),
              "not implemented");
}

// The whole path on the standard mill: conversion, joining of the parts and the extender, followed
// by the sizes and the placed box that CollTool derives from them.
TEST(CollTool, SphereMillAssembly)
{
    const double L = 100;
    const CollTool tool(Mill(), AllActive(L), false);
    // The ball has been merged into the flute part, behind the cylinder although it lies lower, so
    // code reading this part must not expect rising heights.
    EXPECT_EQ(Describe(tool.GetFlute()),
              (std::vector<std::string>{"cylinder 5.0000000..30.0000000 r5", "sphere 0.0000000..10.0000000 r5"}));
    // Flute and shoulder have the same radius, so the upper one grows down: 30 becomes 30 - 2e-6.
    EXPECT_EQ(Describe(tool.GetShoulder()), (std::vector<std::string>{"cylinder 29.9999980..50.0000000 r5"}));
    // The extender stands on the shoulder's top and adds its full length, 50 + 100 = 150. Its
    // bottom is lowered by the same 2e-6.
    EXPECT_EQ(Describe(tool.GetExtender()), (std::vector<std::string>{"cylinder 49.9999980..150.0000000 r5"}));
    EXPECT_TRUE(tool.GetHolder().GetVectors().empty());
    EXPECT_TRUE(tool.GetArbor().GetVectors().empty());
    // The box is 10 by 10 by 50, a diagonal of about 51.96. The extender is left out; otherwise
    // the height would be 150.
    EXPECT_NEAR(tool.GetBoundingDiagonal(), std::sqrt(10.0 * 10 + 10 * 10 + 50 * 50), 1e-9);
    EXPECT_EQ(tool.GetToolRadius(), 5);

    // The holder holds nothing, so deactivating it changes nothing.
    CollToolInfo noHolder = AllActive(L);
    // Compared through the extender, because that is placed on whatever part is topmost and would
    // move if the holder had contributed anything.
    noHolder.SetHolder(Part(false));
    EXPECT_EQ(Describe(CollTool(Mill(), noHolder, false).GetExtender()), Describe(tool.GetExtender()));

    // Placement moves the active parts' boxes.
    CollTool placed(Mill(), AllActive(L), false);
    const cc::AxisPlacement up(cadcam::TPoint3d<double>(1, 2, 3), cadcam::TPoint3d<double>(0, 0, 1),
                               cadcam::TPoint3d<double>(1, 0, 0));
    placed.SetPlacement(up);
    const auto box = placed.GetBoundingBox(up);
    // The tip stands at (1, 2, 3), so the smallest x is 1 - 5 = -4 and the largest z is 3 + 50 =
    // 53. The extender is missing from this box as well.
    EXPECT_NEAR(box.GetMinX(), -4, 1e-9);
    EXPECT_NEAR(box.GetMaxZ(), 53, 1e-9);
}

TEST(CollTool, OffsetsActivityAndExtenderCases)
{
    // An extender offset leaves the extender out, quietly.
    CollToolInfo extenderOffset = AllActive();
    // Even 1e-9 counts as an offset. The same value on the shoulder below raises an exception,
    // while here the tool is built without its extender.
    extenderOffset.SetExtender(Part(true, 1e-9));
    EXPECT_TRUE(CollTool(Mill(), extenderOffset, false).GetExtender().GetVectors().empty());

    // Offsets are not supported on any part that holds primitives, active
    // or not.
    CollToolInfo shoulderOffset = AllActive();
    shoulderOffset.SetShoulder(Part(false, 1e-9));
    EXPECT_EQ(MessageOf([&] { CollTool(Mill(), shoulderOffset, false); }), "todo");

    // Nothing active: no flute, no extender, diagonal 0; the inactive
    // shoulder keeps its cylinder.
    const CollToolInfo none(Part(false), Part(false), Part(false), Part(false), Part(false), 100, false);
    // Ball and flute are inactive together, so the rule that an active ball needs an active flute
    // is not broken and construction succeeds.
    const CollTool idle(Mill(), none, false);
    EXPECT_TRUE(idle.GetFlute().GetVectors().empty());
    EXPECT_TRUE(idle.GetExtender().GetVectors().empty());
    EXPECT_EQ(idle.GetShoulder().GetVectors().size(), 1u);
    // The diagonal is taken over active parts, so the cylinder kept in the inactive shoulder adds
    // nothing to it.
    EXPECT_EQ(idle.GetBoundingDiagonal(), 0);

    // Only the ball under an active extender: the topmost primitive is a
    // sphere, which cannot be extended.
    CollToolInfo ballOnly = AllActive();
    ballOnly.SetShoulder(Part(false));
    // A flute length of 5 equals the radius and yields no flute cylinder, and the shoulder is
    // inactive, so the ball is all that remains to stand the extender on.
    EXPECT_EQ(MessageOf([&] { CollTool(Mill(nullptr, nullptr, 10, 5), ballOnly, false); }), "todo");

    EXPECT_EQ(MessageOf([&] { CollTool(Mill(), AllActive(), true); }), "todo");
    CollToolInfo inactiveFlute = AllActive();
    inactiveFlute.SetFlute(Part(false));
    // The factory's check on ball and flute reaches the caller of the CollTool constructor with
    // its message unchanged.
    EXPECT_EQ(MessageOf([&] { CollTool(Mill(), inactiveFlute, false); }), "TOOL_PRIMITIVE_CONSTRUCTION_ERROR");

    CollToolInfo shifted = AllActive();
    // The arbor has to be deactivated before the shift, which passes over inactive parts: 0.5
    // moves the active flute to x = -0.5, and the arbor stays at 0.
    shifted.SetArbor(Part(false));
    shifted.ShiftOffsets(0.5);
    EXPECT_EQ(shifted.GetFlute().offset[0], -0.5);
    EXPECT_EQ(shifted.GetArbor().offset[0], 0);
}

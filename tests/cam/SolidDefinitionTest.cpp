/*
 * Checks solids given by a profile of radius over height that is turned about the axis: their
 * measures, their place in a tool, the validation of the profile and the extraction of the
 * definition through a visitor. The validation walks the profile from bottom to top and hands each
 * section on as a cylinder or a cone, which a recording subclass makes visible. Refusals are
 * exceptions, compared by their text; where none is thrown the helper yields "no exception".
 */
#include "cadcam/G2dLine.h"
#include "cadcam/ProfileValidation.h"
#include "cadcam/RevolvedSolidDefinition.h"
#include "cadcam/Tool.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using cadcam::G2dContour;
using cadcam::G2dPolyLine;
using cadcam::RevolvedSolidDefinition;
using Box = cadcam::G3dBoundingBox<double>;
using P2 = cadcam::TPoint2d<double>;
using P3 = cadcam::TPoint3d<double>;

namespace {

// A profile of straight lines through the points, bottom to top.
G2dContour<double> Profile(const std::vector<P2>& points)
{
    // n points give n - 1 lines, each starting where the last one ended; fewer than two points
    // give an empty contour.
    G2dContour<double> contour;
    for (std::size_t i = 1; i < points.size(); ++i)
        contour.Add(std::make_shared<cadcam::G2dLine<double>>(points[i - 1], points[i]));
    return contour;
}

// Records the sections the walk hands on and still validates them.
struct SectionRecorder : cadcam::ProfileValidation
{
    void AddCylinder(const double& radius, const double& height, const double& startHeight) override
    {
        // Recorded before the base class validates, so a section that is refused still appears in
        // the list.
        sections.push_back("cylinder " + Text({radius, height, startHeight}));
        ProfileValidation::AddCylinder(radius, height, startHeight);
    }
    void AddCone(const double& startRadius, const double& endRadius, const double& height,
                 const double& startHeight) override
    {
        sections.push_back("cone " + Text({startRadius, endRadius, height, startHeight}));
        ProfileValidation::AddCone(startRadius, endRadius, height, startHeight);
    }
    static std::string Text(const std::vector<double>& values)
    {
        std::string text;
        // std::to_string writes six decimals, so sections are compared to about 1e-6 and not bit
        // by bit; {5, 20, 0} becomes "5.000000,20.000000,0.000000".
        for (double v : values)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
    std::vector<std::string> sections;
};

} // namespace

TEST(RevolvedSolidDefinition, RadiusLowestPointAndBoxFollowTheProfile)
{
    struct Case
    {
        std::string name;
        std::vector<P2> profile;
        double radius, lowest;
        P3 min, max;
    };
    // The radius is the largest x of the profile but at least 0. A profile at negative x is not
    // mirrored to the other side: its radius is 0 and its box shrinks to a piece of the axis.
    const std::vector<Case> cases = {
        {"cylinder with a cone on top", {{0, 0}, {5, 0}, {5, 20}, {0, 25}}, 5, 0, P3(-5, -5, 0), P3(5, 5, 25)},
        {"below its own zero", {{0, -3}, {4, -3}, {4, 7}}, 4, -3, P3(-4, -4, -3), P3(4, 4, 7)},
        {"on the negative side of the axis", {{-2, 1}, {-1, 4}}, 0, 1, P3(0, 0, 1), P3(0, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RevolvedSolidDefinition<double> solid(Profile(c.profile));
        EXPECT_EQ(solid.GetRadius(), c.radius);
        EXPECT_EQ(solid.GetLowestPointHeight(), c.lowest);
        const Box box = solid.GetBoundingBox3d();
        ASSERT_TRUE(box.IsInitialized());
        EXPECT_EQ(box.GetMin(), c.min);
        EXPECT_EQ(box.GetMax(), c.max);
        // The end point shared by two neighbouring lines counts once, so the profile gives back as
        // many points as went in.
        EXPECT_EQ(solid.GetProfile().GetPointCount(), c.profile.size());
    }

    // Radius and lowest point of an empty solid are 0, as they could be for a real one; the
    // uninitialised box tells the two apart.
    const RevolvedSolidDefinition<double> empty;
    EXPECT_EQ(empty.GetRadius(), 0);
    EXPECT_EQ(empty.GetLowestPointHeight(), 0);
    EXPECT_FALSE(empty.GetBoundingBox3d().IsInitialized());
    EXPECT_TRUE(empty.GetProfile().IsEmpty());
}

TEST(RevolvedSolidDefinition, RevolvedArborStacksOnTheShoulder)
{
    // The arbor's lowest point at -3 lowers it into the shoulder by as much.
    const auto arbor = std::make_shared<RevolvedSolidDefinition<double>>(Profile({{0, -3}, {8, -3}, {8, 37}}));
    // The profile's heights are shifted by the shoulder's 30: -3 becomes 27 and 37 becomes 67, so
    // the arbor keeps its length of 40.
    const cadcam::SphereMill mill(10.0, cadcam::HolderDefinition<double>(), 30.0, 20.0,
                                  cadcam::ArborDefinition<double>(arbor));
    const Box box = mill.GetToolPartBoundingBox(cadcam::Tool::Arbor);
    EXPECT_EQ(box.GetMin(), P3(-8, -8, 27));
    EXPECT_EQ(box.GetMax(), P3(8, 8, 67));
}

TEST(ProfileValidation, ClimbingProfilesPassAndDescendingOnesAreRefused)
{
    SectionRecorder recorder;
    recorder.ValidateProfile(Profile({{0, 0}, {5, 0}, {5, 20}, {0, 25}}));
    // The bottom line from (0, 0) to (5, 0) has no height and yields no section. The next is a
    // cylinder of height 20 from 0, the last a cone from radius 5 to 0, of height 5 from 20.
    EXPECT_EQ(recorder.sections,
              (std::vector<std::string>{"cylinder " + SectionRecorder::Text({5, 20, 0}),
                                        "cone " + SectionRecorder::Text({5, 0, 5, 20})}));

    // The last line drops from 20 to 15, a section of height -5.
    const G2dContour<double> descending = Profile({{0, 0}, {5, 0}, {5, 20}, {6, 15}});
    EXPECT_EQ(MessageOf([&] { cadcam::ProfileValidation().ValidateProfile(descending); }),
              "INVALID_HEIGHT_IN_PROFILE");
    EXPECT_THROW(cadcam::ProfileValidation().ValidateProfile(descending), std::logic_error);
    // The variant for tool parts lets the same descending profile pass.
    EXPECT_EQ(MessageOf([&] { cadcam::ToolPartProfileValidation().ValidateProfile(descending); }), "no exception");
    EXPECT_EQ(MessageOf([] { cadcam::ProfileValidation().OnInvalidRadius(); }), "INVALID_RADIUS_IN_PROFILE");
    EXPECT_EQ(MessageOf([] { cadcam::ProfileValidation().ValidateProfile(G2dContour<double>()); }),
              "no exception");
}

TEST(ProfileValidation, NearlyFlatStepsAreSkippedAndTheWalkMovesOn)
{
    // The step of 5e-7 is horizontal; the next section starts at its end
    // point, not at the first point.
    G2dPolyLine<double> profile;
    // The last step goes down by 5e-7. That is within the tolerance for a horizontal line, so it
    // is skipped like the first one and not refused as descending.
    for (const P2& p : {P2(0, 0), P2(3, 5e-7), P2(3, 20), P2(3, 20 - 5e-7)})
        profile.AppendPoint(p);
    SectionRecorder recorder;
    recorder.ProcessProfile(profile);
    // One section remains, from 5e-7 up to 20, so its height is 20 - 5e-7.
    EXPECT_EQ(recorder.sections,
              (std::vector<std::string>{"cylinder " + SectionRecorder::Text({3, 20 - 5e-7, 5e-7})}));

    // A radius change of 5e-7 still makes a cylinder.
    G2dPolyLine<double> leaning;
    leaning.AppendPoint(P2(3, 0));
    leaning.AppendPoint(P2(3 + 5e-7, 10));
    SectionRecorder cylinder;
    cylinder.ProcessProfile(leaning);
    EXPECT_EQ(cylinder.sections, (std::vector<std::string>{"cylinder " + SectionRecorder::Text({3, 10, 0})}));
}

namespace {

struct OtherSolid : cadcam::SolidDefinition<double>
{
    // No visitor overload names this type, so the call falls to the one for the general base
    // class, which is how an unknown kind of solid is reported.
    void AcceptVisitor(cadcam::SolidDefinitionVisitorGetter<double>& visitor) const override { visitor.Visit(*this); }
    Box GetBoundingBox3d() const override { return {}; }
};

} // namespace

TEST(RevolvedSolidExtractor, CopiesTheRevolvedDefinitionAndRefusesEveryOtherKind)
{
    const auto revolved = std::make_shared<RevolvedSolidDefinition<double>>(Profile({{0, 0}, {5, 0}, {5, 20}}));
    const cadcam::ArborDefinition<double> arbor(revolved);
    cadcam::RevolvedSolidExtractor<double> extractor;
    // The solid is held by its base type; its virtual AcceptVisitor picks the overload for the
    // real type, and the extractor keeps the definition it receives there.
    arbor.GetSolid()->AcceptVisitor(extractor);
    EXPECT_EQ(extractor.GetDefinition().GetRadius(), 5);

    struct Case
    {
        std::shared_ptr<cadcam::SolidDefinition<double>> solid;
        std::string message;
    };
    const std::vector<Case> cases = {
        {std::make_shared<cadcam::WireSolidDefinition<double>>(), "COULD_NOT_HANDLE_WIRE_SOLID_DEFINITION"},
        {std::make_shared<cadcam::ContourTurningSolidDefinition<double>>(),
         "COULD_NOT_HANDLE_CONTOUR_TURNING_SOLID_DEFINITION"},
        {std::make_shared<cadcam::TurningSolidDefinition<double>>(), "COULD_NOT_HANDLE_TURNING_SOLID_DEFINITION"},
        {std::make_shared<cadcam::MeshSolidDefinition<double>>(), "COULD_NOT_HANDLE_MESH_SOLID_DEFINITION"},
        {std::make_shared<cadcam::ExtrudedSolidDefinition<double>>(), "COULD_NOT_HANDLE_EXTRUDED_SOLID_DEFINITION"},
        {std::make_shared<OtherSolid>(), "COULD_NOT_HANDLE_SOLID_DEFINITION"},
    };
    // The extractor from above is used again on purpose: a refused solid must leave the definition
    // taken earlier as it was, so the radius stays 5 after each exception.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(MessageOf([&] { c.solid->AcceptVisitor(extractor); }), c.message);
        EXPECT_EQ(extractor.GetDefinition().GetRadius(), 5);
    }
}

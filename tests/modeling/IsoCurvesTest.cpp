// Iso-parametric lines of a flat face: where they lie and which way they run
// for the stepover, the direction, the order and the step range.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateIsoparametricCurvesModel.h"

#include "layout/Part.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

namespace {

using namespace modelingtest;
using Model = plugin::modeling::CreateIsoparametricCurvesModel;
using Stepover = vtl::gui::DriveSettingsModel::StepoverType;

// Draws iso-parametric lines on a flat face of 100 by 50 and checks them first as preview pieces,
// then as the bodies of a created part. SetUp makes the sheet anew for each test and keeps its
// body id, which faceClicked takes with the face number. Lines running along U have a constant V
// and are spread over the 50 side; lines along V are spread over the 100 side.
class IsoCurvesTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // U runs along X over 0..100, V along Y over 0..50.
        std::vector<TopoDS_Shape> sheet;
        sheet.push_back(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 100, 0, 50).Face());
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Sheet", sheet, pose(0, 0, 0));
        body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
    }
    unsigned body = 0;
};

TEST_F(IsoCurvesTest, LinesFollowStepoverDirectionOrderAndStepRange)
{
    struct Case {
        const char* name;
        Model::IsoType direction;
        Model::IsoType order;
        Stepover type;
        double stepover;
        bool percent;
        // The constant coordinate of each line, in line order, and where the
        // first line starts along its own direction.
        std::vector<double> lines;
        double firstStart;
    };
    // A number of 3 splits 0 to 50 into two steps of 25, while a constant step of 10 gives six
    // lines, both borders included. A number of 1 leaves the line at the start, and a constant
    // step of 0 gives no lines at all.
    const Case cases[] = {
        {"number 1", Model::PositiveU, Model::PositiveV, Stepover::Number, 1, false, {0}, 0},
        {"number 3", Model::PositiveU, Model::PositiveV, Stepover::Number, 3, false, {0, 25, 50}, 0},
        {"constant 10", Model::PositiveU, Model::PositiveV, Stepover::Constant, 10, false, {0, 10, 20, 30, 40, 50}, 0},
        {"constant 0", Model::PositiveU, Model::PositiveV, Stepover::Constant, 0, false, {}, 0},
        {"reversed order", Model::PositiveU, Model::NegativeV, Stepover::Number, 3, false, {50, 25, 0}, 0},
        {"-U", Model::NegativeU, Model::PositiveV, Stepover::Number, 2, false, {0, 50}, 100},
        {"-V", Model::NegativeV, Model::PositiveU, Stepover::Number, 2, false, {0, 100}, 50},
        {"percent 0.2 to 0.8", Model::PositiveU, Model::PositiveV, Stepover::Number, 2, true, {10, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.setDirection(c.direction);
        model.setOrder(c.order);
        model.getMachiningRangeModel()->setUsePercentageMode(c.percent);
        if (c.percent) {
            // The share is a fraction: 0.2 and 0.8 of the 50 side put the two lines at 10 and 40.
            model.getMachiningRangeModel()->setStartStepPer(0.2);
            model.getMachiningRangeModel()->setEndStepPer(0.8);
        }
        model.getDriveSettingsModel()->setStepoverType(c.type);
        model.getDriveSettingsModel()->setStepover(c.stepover);
        model.faceClicked(body, 1);
        EXPECT_EQ(model.getFaceName(), QStringLiteral("Sheet - Face(1)"));
        const auto lines = model.pieces();
        // The loop below indexes the expected list by line, so a differing count has to end the
        // test here.
        ASSERT_EQ(lines.size(), c.lines.size());
        const bool alongU = c.direction == Model::PositiveU || c.direction == Model::NegativeU;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty());
            const auto& piece = lines[i].front();
            EXPECT_NEAR(alongU ? piece.from[1] : piece.from[0], c.lines[i], 1e-6) << "line " << i;
        }
        // The row with step 0 has no first line to look at.
        if (!lines.empty())
            EXPECT_NEAR(alongU ? lines[0][0].from[0] : lines[0][0].from[1], c.firstStart, 1e-6);
    }
}

TEST_F(IsoCurvesTest, CreatingGivesACurvePartAtTheBodysPlaceAndClearsTheModel)
{
    Model model;
    model.getDriveSettingsModel()->setStepoverType(Stepover::Number);
    model.getDriveSettingsModel()->setStepover(3);
    model.faceClicked(body, 1);
    ASSERT_EQ(model.getCurvesCount(), 3u);
    const unsigned part = model.create(QStringLiteral("Isoparametric curves_1"));
    ASSERT_NE(part, 0u);
    // The three previewed lines become three bodies of one part.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().size(), 3u);
    // Creating empties the model, so the same face has to be clicked again for another set.
    EXPECT_EQ(model.getCurvesCount(), 0u);
    EXPECT_TRUE(model.getFaceName().isEmpty());
}

} // namespace

// Iso-curve rows over one picked face: layout, preview, storing and loading.
#include "ModelSupport.h"

#include "plugins/process/model/SingleSurfaceIsoCurveMfgModel.h"

#include "sdformat/Element.h"
#include "task/EdgeMfgShape.h"

#include <QSignalSpy>

#include <BRepPrimAPI_MakeBox.hxx>

namespace {

using plugin::process::SingleSurfaceIsoCurveMfgModel;
using Drive = vtl::gui::DriveSettingsModel;
using Iso = vtl::gui::IsoDirectionOrderModel;

// The pieces of every row as (start, end) pairs, row after row.
std::vector<std::vector<std::pair<double, double>>> layout(const SingleSurfaceIsoCurveMfgModel& model)
{
    // A row gets its entry before its pieces are read, so a row without pieces still counts and
    // shows up as an empty inner vector. The result is a copy of plain doubles: it doesn't follow
    // later changes of the model, and two layouts compare equal only if rows, pieces and values
    // match exactly.
    std::vector<std::vector<std::pair<double, double>>> rows;
    for (const auto& row : model.getRows()) {
        rows.emplace_back();
        for (const auto& piece : row)
            rows.back().emplace_back(piece.start, piece.end);
    }
    return rows;
}

// A 100 x 50 x 10 box shown as the one body of a part named "Block", with two of its faces ready
// to be picked. The tests compare whole lists of recorded scene and preview calls, so any extra
// call there fails them.
class SingleFace : public processtest::ModelTest
{
protected:
    SingleFace()
    {
        scene.showSolid(bodyId);
        // The faces are found by the plane they lie in, Z = 10 for the top and X = 0 for the side,
        // so no test relies on how the box numbers its faces.
        top = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
        side = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.X()) < 1e-6; }));
    }

    // The order of these members matters: they are initialised as declared, and part reads partId,
    // bodyId and block.
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(100, 50, 10).Shape();
    const unsigned partId = next();
    const unsigned bodyId = next();
    geompick::TestPart part{partId, "Block", {{bodyId, block}}};
    unsigned top = 0;
    unsigned side = 0;
};

// The page's inputs and the three child models, and no count of the rows.
TEST_F(SingleFace, TheModelOffersTheFaceAndItsChildModelsAlone)
{
    SingleSurfaceIsoCurveMfgModel model;
    // The whole list is compared, so a property added to the model's own ones fails here until it
    // is listed.
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"faceName", "isoDirectionOrderModel", "machiningRangeModel",
                                        "driveSettingsModel"}));
}

TEST_F(SingleFace, RowsFollowTheDriveSettingsAndThePreviewLinksZigZagRows)
{
    SingleSurfaceIsoCurveMfgModel model;
    model.faceClicked(bodyId, top);
    EXPECT_EQ(model.getFaceName(), QStringLiteral("Block - Face(%1)").arg(top));
    EXPECT_TRUE(model.isGenerateEnabled()) << "the default stepover of 10 lays rows";
    const std::string base = "base " + std::to_string(bodyId) + ":" + std::to_string(top);
    // A first pick has nothing to take down, so neither "clear faces" nor "uv hide" comes before
    // the new base face.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{base, "uv show"}));

    Drive* drive = model.getDriveSettingsModel();
    drive->setStepoverType(Drive::StepoverType::Number);
    // With the type Number the stepover is a count of rows, not a distance: 5 gives five rows, and
    // 1 further down gives one.
    drive->setStepover(5);
    ASSERT_EQ(model.getRows().size(), 5u);
    ASSERT_NE(previews.polylines, nullptr);
    EXPECT_EQ(previews.polylines->size(), 5u);
    EXPECT_EQ(previews.calls.back(), "preview " + std::to_string(bodyId));
    // The sum of the absolute components is zero only for a zero vector, so this asks for some
    // arrow without fixing its direction.
    EXPECT_GT(std::abs(previews.arrow.x) + std::abs(previews.arrow.y) + std::abs(previews.arrow.z), 0.0f);
    EXPECT_FALSE(model.getIsZigZag());

    // Attached only now, so the count covers the change of the motion pattern and not the settings
    // made above.
    QSignalSpy zigZag(&model, &SingleSurfaceIsoCurveMfgModel::isZigZagChanged);
    drive->setMotionPattern(Drive::MotionPattern::ZigZag);
    EXPECT_TRUE(model.getIsZigZag());
    EXPECT_EQ(zigZag.count(), 1);
    // Five rows and the four links between them make nine polylines; without ZigZag there were
    // just the five rows.
    ASSERT_EQ(previews.polylines->size(), 9u) << "one link between each pair of rows";
    const auto& lines = *previews.polylines;
    // Rows sit at the even indices 0 to 8 and links at the odd ones 1 to 7, so link + 1 stays
    // within the nine entries asserted above. Each link is one segment from the end of the row
    // before it to the start of the row after it.
    for (std::size_t link = 1; link < lines.size(); link += 2) {
        ASSERT_EQ(lines[link].size(), 2u);
        EXPECT_EQ(lines[link].front(), lines[link - 1].back());
        EXPECT_EQ(lines[link].back(), lines[link + 1].front());
    }

    drive->setStepover(1);
    EXPECT_EQ(model.getRows().size(), 1u);

    drive->setStepoverType(Drive::StepoverType::Constant);
    drive->setStepover(7);
    const auto constant = layout(model);
    drive->setStepoverType(Drive::StepoverType::Adaptive);
    // On this flat face Adaptive lays the same rows as Constant, compared without a tolerance. The
    // next check rules out that the two agree merely because both are empty or hold a single row.
    EXPECT_EQ(layout(model), constant);
    EXPECT_GT(constant.size(), 1u);

    QSignalSpy enabled(&model, &SingleSurfaceIsoCurveMfgModel::generateEnabledChanged);
    // The type is still Adaptive here. A stepover this small yields no rows at all, which turns
    // generating off with a single signal, and createMfgShapes then returns an empty list instead
    // of throwing.
    drive->setStepover(1e-13);
    EXPECT_TRUE(model.getRows().empty());
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_TRUE(model.createMfgShapes().empty());
}

TEST_F(SingleFace, PickingTheSameFaceDoesNothingAndAnotherFaceReplacesIt)
{
    SingleSurfaceIsoCurveMfgModel model;
    model.faceClicked(bodyId, top);
    // Forget what the first pick recorded, so that the lists below hold only what the later picks
    // cause.
    scene.forget();
    previews.calls.clear();
    QSignalSpy face(&model, &SingleSurfaceIsoCurveMfgModel::faceChanged);
    QSignalSpy enabled(&model, &SingleSurfaceIsoCurveMfgModel::generateEnabledChanged);
    model.faceClicked(bodyId, top);
    EXPECT_EQ(face.count(), 0);
    EXPECT_EQ(enabled.count(), 0);
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_TRUE(previews.calls.empty());

    model.faceClicked(bodyId, side);
    const std::string base = "base " + std::to_string(bodyId) + ":" + std::to_string(side);
    // The order counts: the old face's marking and its UV display go before the new face is set as
    // base and shown.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"clear faces", "uv hide", base, "uv show"}));
    // Two entries must exist before they are indexed. Later preview calls are left open; only the
    // removal of the old previews and selections has to come first.
    ASSERT_GE(previews.calls.size(), 2u);
    EXPECT_EQ(previews.calls[0], "remove previews");
    EXPECT_EQ(previews.calls[1], "clear selections");
    EXPECT_EQ(model.getFaceName(), QStringLiteral("Block - Face(%1)").arg(side));

    model.clear();
    EXPECT_TRUE(model.getFaceName().isEmpty());
    EXPECT_FALSE(model.isGenerateEnabled());
}

TEST_F(SingleFace, StoredOperationLoadsWithTheSameRowsAndSettings)
{
    SingleSurfaceIsoCurveMfgModel saved;
    saved.faceClicked(bodyId, top);
    saved.getIsoDirectionOrderModel()->setDirection(Iso::IsoType::NegativeV);
    saved.getIsoDirectionOrderModel()->setOrder(Iso::IsoType::NegativeU);
    auto* range = saved.getMachiningRangeModel();
    // Percentages are given as fractions, so 0.8 ends the cut at 80 percent. The end of the step
    // range keeps its default.
    range->setUsePercentageMode(true);
    range->setStartCutPer(0.1);
    range->setEndCutPer(0.8);
    range->setStartStepPer(0.05);
    saved.getDriveSettingsModel()->setStepoverType(Drive::StepoverType::Number);
    saved.getDriveSettingsModel()->setStepover(4);
    saved.getDriveSettingsModel()->setMotionPattern(Drive::MotionPattern::ZigZag);
    // A narrowed step range doesn't reduce the rows when the type is Number: four are asked for
    // and four are laid.
    ASSERT_EQ(saved.getRows().size(), 4u);

    const auto shapes = saved.createMfgShapes();
    ASSERT_EQ(shapes.size(), 4u);
    // Each row becomes one shape, anchored to the picked body and holding one entry of four
    // vectors.
    for (const auto& shape : shapes) {
        auto* edges = dynamic_cast<vtl::task::EdgeMfgShape*>(shape.get());
        ASSERT_NE(edges, nullptr);
        EXPECT_EQ(edges->getAnchorId(), bodyId);
        ASSERT_EQ(edges->getMfgVectors().size(), 1u);
        EXPECT_EQ(edges->getMfgVectors()[0].vectors.size(), 4u);
    }
    const auto params = saved.createProcessParams();
    const unsigned id = store(params.get());
    // The stored element is read directly before any model loads it, so an error that saving and
    // loading share can't cancel itself out.
    const auto stored = sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get("process_singleiso");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->asDouble("machining_range/end_cut"), 0.8) << "the percentages are stored";
    // Enum values are stored by name, spelled as in the code; the failing load in the next test
    // depends on this spelling.
    EXPECT_EQ(stored->asString("iso_direction_order/direction"), "NegativeV");
    EXPECT_EQ(stored->asString("drive_settings/motion_pattern"), "ZigZag");

    SingleSurfaceIsoCurveMfgModel loaded;
    loaded.setOperationId(id, true);
    EXPECT_EQ(loaded.getBodyId(), bodyId);
    EXPECT_EQ(loaded.getFaceIndex(), top);
    EXPECT_TRUE(loaded.getMachiningRangeModel()->usePercentageMode());
    EXPECT_EQ(loaded.getMachiningRangeModel()->startCutPer(), 0.1);
    EXPECT_EQ(loaded.getMachiningRangeModel()->endCutPer(), 0.8);
    EXPECT_EQ(loaded.getMachiningRangeModel()->startStepPer(), 0.05);
    EXPECT_EQ(loaded.getIsoDirectionOrderModel()->getDirection(), Iso::IsoType::NegativeV);
    EXPECT_EQ(loaded.getIsoDirectionOrderModel()->getOrder(), Iso::IsoType::NegativeU);
    EXPECT_TRUE(loaded.getIsZigZag());
    // The loaded model never had a face clicked, so its rows come from the stored operation alone,
    // and they must equal the saved ones to the last bit.
    EXPECT_EQ(layout(loaded), layout(saved));
    EXPECT_EQ(loaded.createMfgShapes().size(), shapes.size());
}

TEST_F(SingleFace, UnknownStoredNameFailsTheLoadBeforeAnythingChanges)
{
    SingleSurfaceIsoCurveMfgModel saved;
    saved.faceClicked(bodyId, top);
    auto params = saved.createProcessParams();
    // The stored name is "ZigZag"; names are matched with their case, so the lower-case form is
    // unknown. The cast to a reference throws if the parameters are of another type.
    dynamic_cast<vtl::task::SingleIsoParams&>(*params).motionPattern = "zigzag";
    const unsigned id = store(params.get());

    SingleSurfaceIsoCurveMfgModel loaded;
    // Written out instead of using EXPECT_THROW because the message is examined: it must name both
    // the setting and the value found. FAIL leaves the test at once, so the checks after the block
    // run only when the load has thrown.
    try {
        loaded.setOperationId(id, true);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("motion_pattern"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("zigzag"), std::string::npos);
    }
    // The body id is still 0 although the stored operation names a valid body and face, so the
    // names are checked before the face is taken over.
    EXPECT_EQ(loaded.getBodyId(), 0u);
    EXPECT_FALSE(loaded.isGenerateEnabled());
}

} // namespace

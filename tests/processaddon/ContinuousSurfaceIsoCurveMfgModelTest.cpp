// Iso-curve rows carried across a chain of faces: the walk over shared
// edges, trims, direction, order, zig-zag, storing and loading.
#include "ModelSupport.h"

#include "plugins/process/model/ContinuousSurfaceIsoCurveMfgModel.h"

#include "sdformat/Element.h"
#include "task/EdgeMfgShape.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using plugin::process::ContinuousSurfaceIsoCurveMfgModel;
using Drive = vtl::gui::DriveSettingsModel;

// A 100 x 50 x 40 box whose edge between the front (y = 0) and the top is
// rounded with radius 10: front, rounding and top form a chain.
TopoDS_Shape roundedFront()
{
    // The filleted edge lies where y = 0 meets z = 40, so the radius takes 10 off both neighbours:
    // the front keeps 40 - 10 = 30 of its height and the top keeps 50 - 10 = 40 of its depth. The
    // tests below rely on those two lengths.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 50, 40).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        // Both ends must lie on y = 0 and on z = 40. Testing one end alone would also accept the
        // upright front edges, whose upper vertex is at z = 40 too.
        if (std::abs(a.Y()) < 1e-9 && std::abs(b.Y()) < 1e-9 && std::abs(a.Z() - 40) < 1e-9 &&
            std::abs(b.Z() - 40) < 1e-9)
            fillet.Add(10, edge);
    }
    return fillet.Shape();
}

// Per row, the face index of each piece.
std::vector<std::vector<unsigned>> facesOfRows(const ContinuousSurfaceIsoCurveMfgModel& model)
{
    // A row without pieces still adds an empty list, so the outer index stays the row number and a
    // caller can detect an empty row.
    std::vector<std::vector<unsigned>> out;
    for (const auto& row : model.getRows()) {
        out.emplace_back();
        for (const auto& piece : row.pieces)
            out.back().push_back(piece.face.faceIndex);
    }
    return out;
}

// Every piece's first, last, start and end, row after row.
std::vector<std::array<double, 4>> intervals(const ContinuousSurfaceIsoCurveMfgModel& model)
{
    // The result is flat: with three pieces to a row, piece p of row r sits at r * 3 + p. Within
    // an entry, index 2 is start and index 3 is end. Tests compare these doubles exactly, so a
    // restored state has to match bit for bit.
    std::vector<std::array<double, 4>> out;
    for (const auto& row : model.getRows())
        for (const auto& piece : row.pieces)
            out.push_back({piece.first, piece.last, piece.start, piece.end});
    return out;
}

// Arc length of the part between start and end, as opposed to the full extent from first to last.
// Start may be the larger parameter when a piece runs backwards, hence the min and max. A piece
// trimmed to nothing counts as 0 without asking the library to measure an empty interval.
double machinedLength(const vtl::geometry::IsoCurve& piece)
{
    if (std::abs(piece.end - piece.start) < 1e-9)
        return 0.0;
    return GCPnts_AbscissaPoint::Length(piece.curve, std::min(piece.start, piece.end),
                                        std::max(piece.start, piece.end));
}

// Shows the rounded box in the scene and finds its three chain faces by position, so no test
// depends on how the fillet numbers its faces.
class ContinuousIso : public processtest::ModelTest
{
protected:
    ContinuousIso()
    {
        scene.showSolid(bodyId);
        front = unsigned(geompick::FindFace(shape, [](const gp_Pnt& p) { return std::abs(p.Y()) < 1e-6; }));
        top = unsigned(geompick::FindFace(shape, [](const gp_Pnt& p) { return std::abs(p.Z() - 40) < 1e-6; }));
        // The rounding's axis runs at y = 10, z = 30, so its middle lies near y = 10 - 7.07 =
        // 2.93, z = 30 + 7.07 = 37.07, well inside these limits. The front at y = 0 and the top at
        // z = 40 fall outside them.
        rounding = unsigned(geompick::FindFace(shape, [](const gp_Pnt& p) {
            return p.Y() > 0.5 && p.Y() < 10 && p.Z() > 30 && p.Z() < 39.5;
        }));
        // The rows must run up the front, across the rounded edge.
        const BRepAdaptor_Surface surface(geompick::FaceOf(shape, int(front)));
        gp_Pnt at;
        gp_Vec du, dv;
        // Which parameter climbs the front depends on how the kernel laid out the surface, so it
        // is measured: of the two derivatives at the middle of the parameter range, the one with
        // the larger z part names the direction.
        surface.D1((surface.FirstUParameter() + surface.LastUParameter()) / 2,
                   (surface.FirstVParameter() + surface.LastVParameter()) / 2, at, du, dv);
        upTheFront = std::abs(du.Z()) > std::abs(dv.Z()) ? "U" : "V";
    }

    // The chain picked one face after another, rows 5 by number.
    void pickChain(ContinuousSurfaceIsoCurveMfgModel& model)
    {
        // Without this direction the rows could run along the rounded edge instead of over it, and
        // the three pieces per row that the tests count on would not come about.
        model.setDirection(QString::fromLatin1(upTheFront));
        model.getDriveSettingsModel()->setStepoverType(Drive::StepoverType::Number);
        model.getDriveSettingsModel()->setStepover(5);
        for (const unsigned face : {front, rounding, top})
            model.getFacesModel()->addFace(bodyId, face);
    }

    // Declaration order matters here: part is built from shape, partId and bodyId, so these three
    // must be initialised before it. The face indices stay 0 until the constructor body looks them
    // up.
    const TopoDS_Shape shape = roundedFront();
    const unsigned partId = next();
    const unsigned bodyId = next();
    geompick::TestPart part{partId, "Block", {{bodyId, shape}}};
    unsigned front = 0, top = 0, rounding = 0;
    const char* upTheFront = "U";
};

// The page's inputs and the two child models, and no count of the rows.
TEST_F(ContinuousIso, TheModelOffersThePagesInputsAlone)
{
    ContinuousSurfaceIsoCurveMfgModel model;
    // The whole list is compared, order included, so adding, renaming or moving a property of the
    // model means updating this list.
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"facesModel", "direction", "mergeConnectedCurves", "machiningRangeModel",
                                        "driveSettingsModel"}));
}

TEST_F(ContinuousIso, RowsCrossTheWholeChainAndOneFaceGivesNone)
{
    // Index 0 counts as not found, so a failed lookup stops the test here instead of showing up
    // later as wrong rows.
    ASSERT_TRUE(front && top && rounding);
    ContinuousSurfaceIsoCurveMfgModel model;
    model.setDirection(QString::fromLatin1(upTheFront));
    model.getDriveSettingsModel()->setStepoverType(Drive::StepoverType::Number);
    model.getDriveSettingsModel()->setStepover(5);
    model.getFacesModel()->addFace(bodyId, front);
    EXPECT_TRUE(model.getRows().empty()) << "one face is not a chain";
    EXPECT_FALSE(model.isGenerateEnabled());

    model.getFacesModel()->addFace(bodyId, rounding);
    model.getFacesModel()->addFace(bodyId, top);
    ASSERT_EQ(model.getRows().size(), 5u);
    EXPECT_TRUE(model.isGenerateEnabled());
    // The straight front, a quarter circle of radius 10 (10 * pi / 2 = 5 * pi) and the straight
    // top: 30 + 15.708 + 40 = 85.708.
    const double expected = 30 + 5 * std::numbers::pi + 40;
    for (const auto& row : model.getRows()) {
        std::vector<unsigned> faces;
        double machined = 0;
        // The machined lengths are summed separately from row.length, so a gap or an overlap at a
        // shared edge shows up even when the row reports the right total.
        for (const auto& piece : row.pieces) {
            faces.push_back(piece.face.faceIndex);
            machined += machinedLength(piece);
        }
        EXPECT_EQ(faces, (std::vector<unsigned>{front, rounding, top}));
        EXPECT_NEAR(row.length, expected, 1e-3);
        EXPECT_NEAR(machined, expected, 1e-3) << "each piece runs its whole way across its face";
    }
    ASSERT_NE(previews.polylines, nullptr);
    // The preview draws pieces, not rows: 5 rows of 3 pieces give 15 polylines, although the
    // merged output checked next has 5 shapes.
    EXPECT_EQ(previews.polylines->size(), 15u);

    EXPECT_EQ(model.createMfgShapes().size(), 5u) << "one shape per row";
    // Merging was on until now without having been set. Switching it off changes how the rows are
    // turned into shapes, from 5 to 5 * 3 = 15.
    model.setMergeConnectedCurves(false);
    EXPECT_EQ(model.createMfgShapes().size(), 15u) << "one shape per piece";
}

TEST_F(ContinuousIso, ACurveCrossingTheSharedEdgeTwiceEndsOnItsFace)
{
    // A cylinder's top disc and its side share a circle: a line across the
    // disc meets it twice.
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(20, 30).Shape();
    const unsigned cylinderPart = next();
    const unsigned cylinderBody = next();
    geompick::TestPart drum{cylinderPart, "Drum", {{cylinderBody, cylinder}}};
    scene.showSolid(cylinderBody);
    // The height tells the faces apart: the disc is at z = 30, and z = 15 is half way up the side,
    // which neither disc reaches.
    const unsigned disc = unsigned(geompick::FindFace(cylinder, [](const gp_Pnt& p) { return std::abs(p.Z() - 30) < 1e-6; }));
    const unsigned side = unsigned(geompick::FindFace(cylinder, [](const gp_Pnt& p) {
        return std::abs(p.Z() - 15) < 1e-6;
    }));
    ASSERT_TRUE(disc && side);

    ContinuousSurfaceIsoCurveMfgModel model;
    model.getMachiningRangeModel()->setStartStep(2);
    model.getMachiningRangeModel()->setEndStep(2);
    model.getFacesModel()->addFace(cylinderBody, disc);
    model.getFacesModel()->addFace(cylinderBody, side);
    ASSERT_FALSE(model.getRows().empty());
    // The side is in the chain too, yet no row may continue onto it, since both ends of the line
    // lie on the same shared circle. The check for an empty row keeps the inner loop from passing
    // without having compared anything.
    for (const auto& faces : facesOfRows(model)) {
        ASSERT_FALSE(faces.empty());
        for (const unsigned face : faces)
            EXPECT_EQ(face, disc);
    }
}

TEST_F(ContinuousIso, CutsTrimAcrossPiecesAndZeroRestores)
{
    ContinuousSurfaceIsoCurveMfgModel model;
    pickChain(model);
    const auto full = intervals(model);
    auto* range = model.getMachiningRangeModel();
    // More than the front's 30: the front piece goes, 5 comes off the rounding.
    range->setStartCut(35);
    range->setEndCut(4);
    for (const auto& row : model.getRows()) {
        // An emptied piece stays in the row with start equal to end. That keeps the piece
        // positions stable and leaves its full extent available when the cut is taken back.
        ASSERT_EQ(row.pieces.size(), 3u);
        EXPECT_LE(std::abs(row.pieces[0].end - row.pieces[0].start), 1e-6) << "emptied";
        const auto& rounded = row.pieces[1];
        // This measures what was removed, from the piece's full-extent end at first to its
        // machined start, so it gives the 5 taken off and not the length that is left.
        EXPECT_NEAR(GCPnts_AbscissaPoint::Length(rounded.curve, std::min(rounded.first, rounded.start),
                                                 std::max(rounded.first, rounded.start)),
                    5, 1e-4);
        EXPECT_NEAR(machinedLength(row.pieces[2]), 36, 1e-4);
    }
    EXPECT_EQ(model.createMfgShapes().size(), 5u) << "the emptied pieces give no vectors";
    range->setStartCut(0);
    range->setEndCut(0);
    // Exact equality demands that the trims are worked out from the untrimmed extent. Undoing a
    // cut by adding it back could leave rounding errors.
    EXPECT_EQ(intervals(model), full);
}

TEST_F(ContinuousIso, ReversingTheDirectionTwiceRestoresRowsFacesAndCuts)
{
    ContinuousSurfaceIsoCurveMfgModel model;
    pickChain(model);
    model.getMachiningRangeModel()->setStartCut(3);
    model.getMachiningRangeModel()->setEndCut(7);
    const auto before = intervals(model);
    // The list is held as a copy, because the reversal changes the order of the model's own faces.
    const auto faces = model.getFacesModel()->getFaces();

    model.reverseDirection();
    EXPECT_NE(intervals(model), before);
    EXPECT_EQ(facesOfRows(model).front(), (std::vector<unsigned>{top, rounding, front}));
    EXPECT_EQ(model.getFacesModel()->getFaces().front().faceIndex, top);
    // The cuts change places with the direction, so 7 is now at the start: the material left uncut
    // on the front and on the top stays the same while the travel turns round.
    EXPECT_EQ(model.getMachiningRangeModel()->startCut(), 7);
    model.reverseDirection();
    EXPECT_EQ(intervals(model), before);
    EXPECT_EQ(model.getFacesModel()->getFaces(), faces);
    EXPECT_EQ(model.getMachiningRangeModel()->startCut(), 3);
    EXPECT_EQ(model.getMachiningRangeModel()->endCut(), 7);
}

TEST_F(ContinuousIso, ZigZagTurnsEverySecondRowAndTheSamePatternChangesNothing)
{
    ContinuousSurfaceIsoCurveMfgModel model;
    pickChain(model);
    const auto zig = intervals(model);
    auto* drive = model.getDriveSettingsModel();
    drive->setMotionPattern(Drive::MotionPattern::ZigZag);
    EXPECT_TRUE(model.getIsZigZag());
    const auto& rows = model.getRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].pieces.front().face.faceIndex, top) << "the second row runs back";
    // In the plain pattern, row 1 ends with its piece on the top, at flat index 1 * 3 + 2 = 5.
    // Turned round, that piece comes first and runs from its old end (index 3) to its old start
    // (index 2).
    EXPECT_EQ(rows[1].pieces.front().start, zig[1 * 3 + 2][3]);
    EXPECT_EQ(rows[1].pieces.front().end, zig[1 * 3 + 2][2]);
    EXPECT_EQ(rows[2].pieces.front().face.faceIndex, front);
    ASSERT_NE(previews.polylines, nullptr);
    EXPECT_EQ(previews.polylines->size(), 15u + 4u) << "a link between each pair of rows";
    const auto zigZag = intervals(model);
    drive->setMotionPattern(Drive::MotionPattern::ZigZag);
    // Setting the pattern already in force must not turn the rows again, or the second row would
    // run forwards while the pattern still says zig-zag.
    EXPECT_EQ(intervals(model), zigZag);
    drive->setMotionPattern(Drive::MotionPattern::Zig);
    EXPECT_EQ(intervals(model), zig);
}

TEST_F(ContinuousIso, StepoversThatCannotStepGiveNoRows)
{
    struct Case
    {
        Drive::StepoverType type;
        double stepover;
    };
    // A number below one, a zero or negative distance and a value that is not a number: none of
    // them yields a usable step. NaN needs its own case because ordinary comparisons with it are
    // false.
    const Case cases[] = {{Drive::StepoverType::Number, 0.5},
                          {Drive::StepoverType::Number, 0.0},
                          {Drive::StepoverType::Constant, 0.0},
                          {Drive::StepoverType::Constant, -2.0},
                          {Drive::StepoverType::Adaptive, std::numeric_limits<double>::quiet_NaN()}};
    ContinuousSurfaceIsoCurveMfgModel model;
    pickChain(model);
    // Rows exist before the loop, so the empty results below come from the stepover and not from a
    // chain that failed to form.
    ASSERT_FALSE(model.getRows().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepover);
        model.getDriveSettingsModel()->setStepoverType(c.type);
        model.getDriveSettingsModel()->setStepover(c.stepover);
        EXPECT_TRUE(model.getRows().empty());
        EXPECT_FALSE(model.isGenerateEnabled());
    }
}

TEST_F(ContinuousIso, ReversingTheOrderReversesTheRowsInPlaceOrRegeneratesWithoutMerging)
{
    ContinuousSurfaceIsoCurveMfgModel model;
    pickChain(model);
    model.getMachiningRangeModel()->setStartStep(4);
    const auto before = intervals(model);
    model.reverseOrder();
    EXPECT_TRUE(model.getReverseOrder());
    EXPECT_EQ(model.getMachiningRangeModel()->endStep(), 4) << "the step trim stays at its end";
    // Row r must now hold what row 4 - r held: entries 0 to 2 equal the old 12 to 14. The piece
    // order inside a row and the start and end values stay as they were, unlike when the direction
    // is reversed.
    auto reversed = intervals(model);
    ASSERT_EQ(reversed.size(), before.size());
    for (std::size_t row = 0; row < 5; ++row)
        for (std::size_t piece = 0; piece < 3; ++piece)
            EXPECT_EQ(reversed[row * 3 + piece], before[(4 - row) * 3 + piece]);

    model.setMergeConnectedCurves(false);
    // A second reversal, now with merging off, brings the flag back to false and the step trim
    // back to the start.
    model.reverseOrder();
    EXPECT_FALSE(model.getReverseOrder());
    EXPECT_EQ(model.getRows().size(), 5u);
    EXPECT_EQ(model.getMachiningRangeModel()->startStep(), 4);
}

TEST_F(ContinuousIso, StoringAndLoadingRebuildsTheRowsAcrossTheStoredChain)
{
    ContinuousSurfaceIsoCurveMfgModel saved;
    pickChain(saved);
    // In percentage mode the fraction itself is what gets stored as the start cut, so 0.1 is
    // expected below and not a length.
    saved.getMachiningRangeModel()->setUsePercentageMode(true);
    saved.getMachiningRangeModel()->setStartCutPer(0.1);
    saved.getDriveSettingsModel()->setMotionPattern(Drive::MotionPattern::ZigZag);
    saved.reverseOrder();
    saved.setMergeConnectedCurves(false);
    const auto params = saved.createProcessParams();
    const unsigned id = store(params.get());
    const auto stored = sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get("process_multipleiso");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->asString("iso_direction/direction"), upTheFront);
    EXPECT_EQ(stored->asString("drive_settings/stepover_type"), "Number");
    EXPECT_EQ(stored->asDouble("machining_range/start_cut"), 0.1);

    ContinuousSurfaceIsoCurveMfgModel loaded;
    loaded.setOperationId(id, true);
    EXPECT_EQ(loaded.getFacesModel()->getFaces(), saved.getFacesModel()->getFaces());
    // The saved model had its order reversed and merging off, yet the loaded one reports the
    // opposite of both: these two settings do not come back from storage, while the zig-zag
    // pattern does.
    EXPECT_FALSE(loaded.getReverseOrder());
    EXPECT_TRUE(loaded.getMergeConnectedCurves());
    EXPECT_TRUE(loaded.getIsZigZag());
    ASSERT_EQ(loaded.getRows().size(), 5u);
    for (const auto& faces : facesOfRows(loaded))
        EXPECT_EQ(faces.size(), 3u) << "every row crosses the stored chain";

    auto zig = saved.createProcessParams();
    // The pattern is changed in the parameters and not in the model, so the straight rows can come
    // only from what was stored. Casting to a reference throws if the parameters are of another
    // type.
    dynamic_cast<vtl::task::MultipleIsoParams&>(*zig).motionPattern = "Zig";
    ContinuousSurfaceIsoCurveMfgModel straight;
    straight.setOperationId(store(zig.get()), true);
    ASSERT_EQ(straight.getRows().size(), 5u);
    for (const auto& faces : facesOfRows(straight))
        EXPECT_EQ(faces.front(), front) << "every row runs the same way";

    auto wrong = saved.createProcessParams();
    // Type names are matched with their case: "Number" loads, "number" is refused.
    dynamic_cast<vtl::task::MultipleIsoParams&>(*wrong).stepoverType = "number";
    ContinuousSurfaceIsoCurveMfgModel refused;
    EXPECT_THROW(refused.setOperationId(store(wrong.get()), true), std::runtime_error);
    // A refused load must leave the model without faces, not with a chain whose settings were
    // never read.
    EXPECT_FALSE(refused.getFacesModel()->hasFace());
}

} // namespace

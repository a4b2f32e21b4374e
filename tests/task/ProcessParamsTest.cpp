#include "OperationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vtl::geometry {
void PrintTo(const BodyFace& face, std::ostream* out)
{
    *out << "(" << face.bodyId << ", " << face.faceIndex << ")";
}
void PrintTo(const BodyEdge& edge, std::ostream* out)
{
    *out << "(" << edge.bodyId << ", " << edge.faceIndex << ", " << edge.edgeIndex << ", " << edge.reversed << ")";
}
} // namespace vtl::geometry

namespace tasktest {
namespace {

using namespace vtl::task;
using vtl::geometry::BodyEdge;
using vtl::geometry::BodyFace;
using Writers = vtl::task::ProcessOperationWriters;

// Every field of a record, for comparing two records of a kind.
auto fields(const SingleIsoParams& p)
{
    return std::tie(p.face, p.direction, p.order, p.usePercentage, p.startCut, p.endCut, p.startStep, p.endStep,
                    p.stepoverType, p.stepover, p.motionPattern);
}
auto fields(const MultipleIsoParams& p)
{
    return std::tie(p.faces, p.direction, p.usePercentage, p.startCut, p.endCut, p.startStep, p.endStep,
                    p.stepoverType, p.stepover, p.motionPattern);
}
auto fields(const MultiFacesSectionParams& p)
{
    return std::tie(p.faces, p.sectionDirection, p.usePercentage, p.startCut, p.endCut, p.startStep, p.endStep,
                    p.stepoverType, p.stepover, p.motionPattern);
}
auto fields(const CurveOffsetParams& p)
{
    return std::tie(p.baseCurveType, p.face, p.startPoint.x, p.startPoint.y, p.startPoint.z, p.endPoint.x,
                    p.endPoint.y, p.endPoint.z, p.extend, p.spacing, p.positiveCurves, p.negativeCurves);
}
auto fields(const EdgeOperationParams& p)
{
    return std::tie(p.mfgShapes, p.generateFeatureOperation);
}
auto fields(const RadialCoverageParams& p)
{
    return std::tie(p.face, p.sideFaces, p.guidelineType, p.reverseDirection, p.reverseOrder, p.usePercentage,
                    p.startCut, p.endCut, p.startStep, p.endStep, p.stepoverType, p.stepover, p.motionPattern);
}
auto fields(const CurveOperationParams& p)
{
    return std::tie(p.curves, p.referencePlane, p.face);
}
auto fields(const FaceContouringParams& p)
{
    return std::tie(p.faces, p.mfgShapes, p.areaLower, p.areaLowerLevel, p.areaUpperLevel, p.reversePaths,
                    p.generateFeatureOperation);
}
auto fields(const ContourOffsetParams& p)
{
    return std::tie(p.faces, p.edges, p.stepover, p.offsetNumber);
}
auto fields(const LayeredAdditiveParams& p)
{
    return std::tie(p.buildBodyId, p.guideFace, p.containmentOffset, p.layerThickness, p.pathStepover,
                    p.wallWidth, p.infillPattern, p.chainSegments);
}

template <typename Record>
void fillRange(Record& p)
{
    p.usePercentage = true;
    p.startCut = 0.125;
    p.endCut = 0.75;
    p.startStep = 1.5;
    p.endStep = 2.25;
    p.stepoverType = "Adaptive";
    p.stepover = 3.5;
    p.motionPattern = "ZigZag";
}

class ProcessElements : public ::testing::Test, public OperationFixture
{
public:
    ElementPtr bare() { return operationElement(task->getElement(), "Process"); }

    // Builds a process operation with the record and returns its process
    // element, checking that it is the operation's only one.
    ElementPtr build(ProcessParams& params, const std::string& elementName)
    {
        ProcessOperation* made = ProcessOperation::Build(next(), task->getId(), "P", 0, 0, &params, {}, {}, {});
        const auto labels = childLabels(made->getElement());
        EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                                [](const std::string& label) { return label.rfind("process_", 0) == 0; }),
                  1);
        auto element = made->getElement()->get(elementName);
        EXPECT_NE(element, nullptr) << elementName;
        return element;
    }

    template <typename Record>
    void roundTrip(Record written, const std::string& elementName)
    {
        SCOPED_TRACE(elementName);
        const auto element = build(written, elementName);
        ASSERT_NE(element, nullptr);
        const Record read(element);
        EXPECT_EQ(read.type(), written.type());
        EXPECT_EQ(fields(read), fields(written));
    }
};

TEST(ProcessRecords, KindsAndDefaults)
{
    const std::vector<std::pair<std::unique_ptr<ProcessParams>, int>> kinds = [] {
        std::vector<std::pair<std::unique_ptr<ProcessParams>, int>> v;
        v.emplace_back(std::make_unique<SingleIsoParams>(), 1);
        v.emplace_back(std::make_unique<MultipleIsoParams>(), 2);
        v.emplace_back(std::make_unique<MultiFacesSectionParams>(), 3);
        v.emplace_back(std::make_unique<CurveOffsetParams>(), 4);
        v.emplace_back(std::make_unique<EdgeOperationParams>(), 5);
        v.emplace_back(std::make_unique<RadialCoverageParams>(), 6);
        v.emplace_back(std::make_unique<CurveOperationParams>(), 7);
        v.emplace_back(std::make_unique<FaceContouringParams>(), 8);
        v.emplace_back(std::make_unique<ContourOffsetParams>(), 9);
        v.emplace_back(std::make_unique<LayeredAdditiveParams>(), 10);
        return v;
    }();
    for (const auto& [record, kind] : kinds)
        EXPECT_EQ(static_cast<int>(record->type()), kind);

    const LayeredAdditiveParams layered;
    EXPECT_EQ(layered.layerThickness, 1.0);
    EXPECT_EQ(layered.pathStepover, 1.0);
    EXPECT_EQ(layered.infillPattern, 0);
    EXPECT_EQ(layered.buildBodyId, 0u);
    EXPECT_EQ(layered.guideFace, BodyFace());
    EXPECT_EQ(layered.containmentOffset, 0.0);
    EXPECT_EQ(layered.wallWidth, 0.0);
    EXPECT_FALSE(layered.chainSegments);
}

TEST_F(ProcessElements, EveryKindRoundTripsThroughABuiltOperation)
{
    SingleIsoParams single;
    single.face = {7, 3};
    single.direction = "NegativeV";
    single.order = "PositiveU";
    fillRange(single);
    roundTrip(single, "process_singleiso");

    MultipleIsoParams multiple;
    multiple.faces = {{7, 3}, {2, 9}, {7, 1}};
    multiple.direction = "NegativeU";
    fillRange(multiple);
    roundTrip(multiple, "process_multipleiso");

    MultiFacesSectionParams section;
    section.faces = {{4, 4}, {4, 2}};
    section.sectionDirection = "Z";
    fillRange(section);
    roundTrip(section, "process_multifacessection");

    CurveOffsetParams offset;
    offset.baseCurveType = "CurveOnSurface";
    offset.face = {5, 6};
    offset.startPoint = {1.5, -2.25, 1e-9};
    offset.endPoint = {100.125, 0.1, -3.0};
    offset.extend = true;
    offset.spacing = 0.3;
    offset.positiveCurves = 4;
    offset.negativeCurves = 4000000000u;
    roundTrip(offset, "process_curveoffset");

    EdgeOperationParams edge;
    edge.generateFeatureOperation = true;
    roundTrip(edge, "process_edgeoperation");

    RadialCoverageParams radial;
    radial.face = {8, 1};
    radial.sideFaces = {{8, 2}, {9, 5}};
    radial.guidelineType = "IntersectionEdges";
    radial.reverseDirection = true;
    radial.reverseOrder = true;
    fillRange(radial);
    roundTrip(radial, "process_radialcoverage");

    CurveOperationParams curve;
    curve.curves = {{11, true}, {12, false}, {13, true}};
    curve.referencePlane = "UserSelected";
    curve.face = {14, 2};
    roundTrip(curve, "process_curveoperation");

    FaceContouringParams contouring;
    contouring.faces = {{3, 1}, {3, 2}};
    contouring.areaLower = 12.5;
    contouring.areaLowerLevel = 2;
    contouring.areaUpperLevel = 3;
    contouring.reversePaths = true;
    contouring.generateFeatureOperation = true;
    roundTrip(contouring, "process_facecontouring");

    ContourOffsetParams contour;
    contour.faces = {{6, 6}};
    contour.edges = {{6, 6, 2, true}, {6, 5, 1, false}};
    contour.stepover = 2.75;
    contour.offsetNumber = 5;
    roundTrip(contour, "process_contouroffset");

    LayeredAdditiveParams layered;
    layered.buildBodyId = 21;
    layered.guideFace = {21, 4};
    layered.containmentOffset = 0.5;
    layered.layerThickness = 0.2;
    layered.pathStepover = 0.4;
    layered.wallWidth = 0.3;
    layered.infillPattern = LayeredAdditiveParams::FollowPeriphery;
    layered.chainSegments = true;
    roundTrip(layered, "process_layeredadditive");
}

TEST_F(ProcessElements, ListsAreWrittenInOrderAndEmptyListsWriteNothing)
{
    MultipleIsoParams three;
    three.faces = {{1, 3}, {1, 1}, {1, 2}};
    const auto element = build(three, "process_multipleiso");
    std::vector<unsigned> faceIndices;
    for (const auto& face : element->children("bodyface"))
        faceIndices.push_back(face->asUInt("faceindex"));
    EXPECT_EQ(faceIndices, (std::vector<unsigned>{3, 1, 2}));

    MultipleIsoParams none;
    EXPECT_FALSE(build(none, "process_multipleiso")->exists("bodyface"));
    ContourOffsetParams noEdges;
    const auto contour = build(noEdges, "process_contouroffset");
    EXPECT_FALSE(contour->exists("bodyface"));
    EXPECT_FALSE(contour->exists("bodyedge"));
}

TEST_F(ProcessElements, RecordDefaultsAreWrittenAndSchemaDefaultsRead)
{
    // The record's empty texts are written, not the schema's.
    SingleIsoParams defaults;
    const auto written = build(defaults, "process_singleiso");
    EXPECT_EQ(written->asString("iso_direction_order/direction"), "");
    EXPECT_EQ(written->asString("iso_direction_order/order"), "");
    const auto labels = childLabels(written);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "bodyface"), 1);
    EXPECT_EQ(written->asUInt("bodyface/bodyid"), 0u);
    EXPECT_EQ(written->asUInt("bodyface/faceindex"), 0u);

    // Empty elements read the schema's defaults and gain what was read.
    const auto singleElement = bare()->touch("process_singleiso");
    const SingleIsoParams single(singleElement);
    EXPECT_EQ(single.direction, "PositiveU");
    EXPECT_EQ(single.order, "PositiveV");
    EXPECT_EQ(single.stepoverType, "");
    EXPECT_EQ(single.motionPattern, "");
    EXPECT_EQ(single.face, BodyFace());
    EXPECT_EQ(single.stepover, 0.0);
    EXPECT_EQ(single.endStep, 0.0);
    for (const char* path : {"bodyface", "iso_direction_order", "machining_range", "drive_settings/stepover"})
        EXPECT_TRUE(singleElement->exists(path)) << path;

    const ContourOffsetParams contour(bare()->touch("process_contouroffset"));
    EXPECT_EQ(contour.stepover, 10.0);
    EXPECT_EQ(ContourOffsetParams().stepover, 0.0);

    EXPECT_EQ(MultipleIsoParams(bare()->touch("process_multipleiso")).direction, "PositiveU");
    EXPECT_EQ(MultiFacesSectionParams(bare()->touch("process_multifacessection")).sectionDirection, "X");
    EXPECT_EQ(CurveOperationParams(bare()->touch("process_curveoperation")).referencePlane, "XY");

    const auto layeredElement = bare()->touch("process_layeredadditive");
    EXPECT_FALSE(layeredElement->exists("guide_face"));
    const LayeredAdditiveParams layered(layeredElement);
    EXPECT_EQ(layered.layerThickness, 1.0);
    EXPECT_EQ(layered.pathStepover, 1.0);
    EXPECT_EQ(layered.infillPattern, LayeredAdditiveParams::UIso);
    EXPECT_EQ(layered.guideFace, BodyFace());
    EXPECT_TRUE(layeredElement->exists("guide_face"));
}

TEST_F(ProcessElements, SideFacesGoWithIntersectionEdgesMatchedExactly)
{
    for (const std::string type : {"InnerBoundary", "intersectionEdges", "IntersectionEdges "}) {
        SCOPED_TRACE(type);
        RadialCoverageParams radial;
        radial.guidelineType = type;
        radial.sideFaces = {{2, 1}, {2, 2}};
        const auto element = build(radial, "process_radialcoverage");
        EXPECT_FALSE(element->exists("sideface"));
        EXPECT_TRUE(RadialCoverageParams(element).sideFaces.empty());
    }

    // Side faces in the element are read only under the exact text.
    RadialCoverageParams radial;
    radial.guidelineType = "IntersectionEdges";
    radial.sideFaces = {{2, 1}, {2, 2}};
    const auto element = build(radial, "process_radialcoverage");
    EXPECT_EQ(RadialCoverageParams(element).sideFaces, radial.sideFaces);
    element->set("guideline_type", std::string("intersectionedges"));
    EXPECT_TRUE(RadialCoverageParams(element).sideFaces.empty());
    // A side face without its face reads (0, 0).
    element->set("guideline_type", std::string("IntersectionEdges"));
    element->append("sideface");
    EXPECT_EQ(RadialCoverageParams(element).sideFaces.back(), BodyFace());
}

TEST_F(ProcessElements, InfillPatternsMapToTheirTextsAndOthersAreRefusedUntouched)
{
    const std::vector<std::pair<int, std::string>> patterns{
        {0, "uiso"}, {1, "viso"}, {2, "alternating"}, {3, "followperiphery"}, {5, "nofill"}};
    for (const auto& [pattern, text] : patterns) {
        SCOPED_TRACE(text);
        LayeredAdditiveParams layered;
        layered.infillPattern = pattern;
        const auto element = build(layered, "process_layeredadditive");
        EXPECT_EQ(element->asString("infill_pattern"), text);
        EXPECT_EQ(LayeredAdditiveParams(element).infillPattern, pattern);
    }

    // An unknown text leaves the pattern as it was.
    const auto element = bare()->touch("process_layeredadditive");
    for (const char* text : {"NoFill", "4", ""}) {
        element->set("infill_pattern", std::string(text));
        EXPECT_EQ(LayeredAdditiveParams(element).infillPattern, LayeredAdditiveParams::UIso) << text;
    }

    for (const int pattern : {4, 6, -1}) {
        SCOPED_TRACE(pattern);
        LayeredAdditiveParams layered;
        layered.infillPattern = pattern;
        const auto operation = bare();
        const auto before = childLabels(operation);
        try {
            Writers::process(operation, &layered);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "not handled");
        }
        EXPECT_EQ(childLabels(operation), before);

        const auto count = task->getElement()->count();
        const unsigned id = next();
        EXPECT_THROW(ProcessOperation::Build(id, task->getId(), "P", 0, 0, &layered, {}, {}, {}), std::logic_error);
        EXPECT_FALSE(sdf::Contains(id));
        EXPECT_EQ(task->getElement()->count(), count);
    }
}

TEST_F(ProcessElements, WriterAndReaderRefusals)
{
    const auto operation = bare();
    const auto before = childLabels(operation);

    Writers::process(operation, nullptr);
    ProcessParams beyond(static_cast<ParamsType>(11));
    Writers::process(operation, &beyond);
    EXPECT_EQ(childLabels(operation), before);

    ProcessParams none(ParamsType::None);
    EXPECT_THROW(Writers::process(operation, &none), std::logic_error);
    // A bare record that claims a kind is not that kind's record.
    ProcessParams claims(ParamsType::SingleIso);
    EXPECT_THROW(Writers::process(operation, &claims), std::logic_error);
    // An edge path that is not there is refused rather than dropped.
    EdgeOperationParams edge;
    edge.mfgShapes.emplace_back(std::make_shared<int>(0), nullptr);
    EXPECT_THROW(Writers::process(operation, &edge), std::logic_error);
    EXPECT_EQ(childLabels(operation), before);

    EXPECT_THROW(SingleIsoParams(nullptr), std::logic_error);
    EXPECT_THROW(SingleIsoParams(bare()->touch("process_multipleiso")), std::logic_error);
    // An edge path whose edge file is not there cannot be read.
    const auto contouring = bare()->touch("process_facecontouring");
    contouring->append("mfg")->append("mfgedge")->set("geometry/uri", std::string("station://data/missing.brep"));
    EXPECT_THROW(FaceContouringParams{contouring}, std::runtime_error);
}

} // namespace
} // namespace tasktest

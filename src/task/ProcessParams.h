#pragma once

#include "geometry/BodyFace.h"
#include "rob/Pos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::task {

class EdgeMfgShape;

// The process kinds, each with its record class and process element.
enum class ParamsType : std::int32_t {
    None = 0,
    SingleIso = 1,
    MultipleIso = 2,
    MultiFacesSection = 3,
    CurveOffset = 4,
    EdgeOperation = 5,
    RadialCoverage = 6,
    CurveOperation = 7,
    FaceContouring = 8,
    ContourOffset = 9,
    LayeredAdditive = 10,
};

// Base of the process parameter records: the kind, fixed at construction.
// The records are plain values read and written field by field by the
// process plug-in; a process operation stores one as its process element.
class ProcessParams
{
public:
    explicit ProcessParams(ParamsType kind)
        : type_(kind)
    {
    }
    ProcessParams(const ProcessParams&) = default;
    ProcessParams& operator=(const ProcessParams&) = default;
    virtual ~ProcessParams() = default;

    ParamsType type() const { return type_; }

private:
    ParamsType type_;
};

using EdgeMfgShapeList = std::vector<std::shared_ptr<EdgeMfgShape>>;

// The element constructors take the kind's process element (not the
// operation element); values missing from it are created with the schema's
// defaults and read as those.

class SingleIsoParams : public ProcessParams
{
public:
    SingleIsoParams();
    explicit SingleIsoParams(std::shared_ptr<sdf::Element> processElement);

    vtl::geometry::BodyFace face;
    std::string direction;
    std::string order;
    bool usePercentage = false;
    double startCut = 0.0;
    double endCut = 0.0;
    double startStep = 0.0;
    double endStep = 0.0;
    std::string stepoverType;
    double stepover = 0.0;
    std::string motionPattern;
};

class MultipleIsoParams : public ProcessParams
{
public:
    MultipleIsoParams();
    explicit MultipleIsoParams(std::shared_ptr<sdf::Element> processElement);

    std::vector<vtl::geometry::BodyFace> faces;
    std::string direction;
    bool usePercentage = false;
    double startCut = 0.0;
    double endCut = 0.0;
    double startStep = 0.0;
    double endStep = 0.0;
    std::string stepoverType;
    double stepover = 0.0;
    std::string motionPattern;
};

class MultiFacesSectionParams : public ProcessParams
{
public:
    MultiFacesSectionParams();
    explicit MultiFacesSectionParams(std::shared_ptr<sdf::Element> processElement);

    std::vector<vtl::geometry::BodyFace> faces;
    std::string sectionDirection;
    bool usePercentage = false;
    double startCut = 0.0;
    double endCut = 0.0;
    double startStep = 0.0;
    double endStep = 0.0;
    std::string stepoverType;
    double stepover = 0.0;
    std::string motionPattern;
};

class CurveOffsetParams : public ProcessParams
{
public:
    CurveOffsetParams();
    explicit CurveOffsetParams(std::shared_ptr<sdf::Element> processElement);

    std::string baseCurveType;
    vtl::geometry::BodyFace face;
    vtl::rob::PosTemplate<double> startPoint;
    vtl::rob::PosTemplate<double> endPoint;
    bool extend = false;
    double spacing = 0.0;
    std::uint32_t positiveCurves = 0;
    std::uint32_t negativeCurves = 0;
};

class EdgeOperationParams : public ProcessParams
{
public:
    EdgeOperationParams();
    explicit EdgeOperationParams(std::shared_ptr<sdf::Element> processElement);

    EdgeMfgShapeList mfgShapes;
    bool generateFeatureOperation = false;
};

class RadialCoverageParams : public ProcessParams
{
public:
    RadialCoverageParams();
    explicit RadialCoverageParams(std::shared_ptr<sdf::Element> processElement);

    vtl::geometry::BodyFace face;
    // Stored only with the guide line type "IntersectionEdges".
    std::vector<vtl::geometry::BodyFace> sideFaces;
    std::string guidelineType;
    bool reverseDirection = false;
    bool reverseOrder = false;
    bool usePercentage = false;
    double startCut = 0.0;
    double endCut = 0.0;
    double startStep = 0.0;
    double endStep = 0.0;
    std::string stepoverType;
    double stepover = 0.0;
    std::string motionPattern;
};

class CurveOperationParams : public ProcessParams
{
public:
    CurveOperationParams();
    explicit CurveOperationParams(std::shared_ptr<sdf::Element> processElement);

    // Curve bodies: body id and reversed flag.
    std::vector<std::pair<std::uint32_t, bool>> curves;
    std::string referencePlane;
    // The plane face when referencePlane is "UserSelected".
    vtl::geometry::BodyFace face;
};

class FaceContouringParams : public ProcessParams
{
public:
    FaceContouringParams();
    explicit FaceContouringParams(std::shared_ptr<sdf::Element> processElement);

    std::vector<vtl::geometry::BodyFace> faces;
    EdgeMfgShapeList mfgShapes;
    double areaLower = 0.0;
    std::uint32_t areaLowerLevel = 0;
    std::uint32_t areaUpperLevel = 0;
    bool reversePaths = false;
    bool generateFeatureOperation = false;
};

class ContourOffsetParams : public ProcessParams
{
public:
    ContourOffsetParams();
    explicit ContourOffsetParams(std::shared_ptr<sdf::Element> processElement);

    std::vector<vtl::geometry::BodyFace> faces;
    std::vector<vtl::geometry::BodyEdge> edges;
    double stepover = 0.0;
    std::uint32_t offsetNumber = 0;
};

class LayeredAdditiveParams : public ProcessParams
{
public:
    // The infill pattern codes; no pattern has the code 4.
    static constexpr std::int32_t UIso = 0;
    static constexpr std::int32_t VIso = 1;
    static constexpr std::int32_t Alternating = 2;
    static constexpr std::int32_t FollowPeriphery = 3;
    static constexpr std::int32_t NoFill = 5;

    LayeredAdditiveParams();
    explicit LayeredAdditiveParams(std::shared_ptr<sdf::Element> processElement);

    std::uint32_t buildBodyId = 0;
    // Body id 0: no guide face.
    vtl::geometry::BodyFace guideFace;
    double containmentOffset = 0.0;
    double layerThickness = 1.0;
    double pathStepover = 1.0;
    double wallWidth = 0.0;
    std::int32_t infillPattern = UIso;
    bool chainSegments = false;
};

} // namespace vtl::task

// The process parameter records and their process elements: the writer used
// when a process operation is built and the element constructors used to
// edit one. Writer and readers agree field by field.
#include "task/ProcessParams.h"

#include "task/EdgeMfgShape.h"
#include "task/Operation.h"

#include "sdformat/Element.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace vtl::task {

using vtl::geometry::BodyEdge;
using vtl::geometry::BodyFace;
using ElementPtr = std::shared_ptr<sdf::Element>;

namespace {

// Writer and reader both test the guide line type against this one constant. If they compared
// different spellings, side faces would be stored and then skipped on reading, or the reverse.
constexpr std::string_view IntersectionEdges = "IntersectionEdges";

// The names are labels in stored documents: after a rename, processElement would reject elements
// written under the old label. None, and any number outside the enum, gives an empty view, which
// saveProcessParams tests for.
std::string_view elementName(ParamsType kind)
{
    switch (kind) {
    case ParamsType::SingleIso:
        return "process_singleiso";
    case ParamsType::MultipleIso:
        return "process_multipleiso";
    case ParamsType::MultiFacesSection:
        return "process_multifacessection";
    case ParamsType::CurveOffset:
        return "process_curveoffset";
    case ParamsType::EdgeOperation:
        return "process_edgeoperation";
    case ParamsType::RadialCoverage:
        return "process_radialcoverage";
    case ParamsType::CurveOperation:
        return "process_curveoperation";
    case ParamsType::FaceContouring:
        return "process_facecontouring";
    case ParamsType::ContourOffset:
        return "process_contouroffset";
    case ParamsType::LayeredAdditive:
        return "process_layeredadditive";
    case ParamsType::None:
        break;
    }
    return {};
}

// One row pairs a pattern code held in the record with the word stored in the element.
struct InfillText
{
    std::int32_t pattern;
    std::string_view text;
};

// Searched in both directions: by code when saving, by text when reading. The position in the
// array is not the code, since code 4 is left out: index 4 holds NoFill, whose code is 5. Always
// compare the pattern field, never index with it.
constexpr std::array<InfillText, 5> InfillTexts{{
    {LayeredAdditiveParams::UIso, "uiso"},
    {LayeredAdditiveParams::VIso, "viso"},
    {LayeredAdditiveParams::Alternating, "alternating"},
    {LayeredAdditiveParams::FollowPeriphery, "followperiphery"},
    {LayeredAdditiveParams::NoFill, "nofill"},
}};

// Code 5 gives "nofill". Code 4, a negative code or one above 5 matches no row and gives nullopt,
// which save turns into an exception before it touches the document.
std::optional<std::string_view> infillText(std::int32_t pattern)
{
    for (const auto& entry : InfillTexts) {
        if (entry.pattern == pattern)
            return entry.text;
    }
    return std::nullopt;
}

// The element a reader was given must be the kind's own.
sdf::Element& processElement(const ElementPtr& element, ParamsType kind)
{
    // Null has to be ruled out first, because the label test below dereferences the pointer.
    if (!element)
        throw std::logic_error("no process element to read " + std::string(elementName(kind)) + " from");
    // Catches a caller who passes the operation element instead of the process element inside it,
    // or the element of another kind. Without this test the reader would look for its fields in
    // the wrong element.
    if (element->label() != elementName(kind))
        throw std::logic_error("element '" + element->label() + "' is no " + std::string(elementName(kind)));
    // The reference does not own the element. It stays valid in the reading constructors because
    // their by-value pointer parameter lives until the constructor ends.
    return *element;
}

// --- faces and edges ---

BodyFace readFace(sdf::Element& face)
{
    // The values are matched to BodyFace by position, body id first and face index second, so the
    // order here has to follow the order of that type's members.
    return {face.asUInt("bodyid"), face.asUInt("faceindex")};
}

// The caller chooses the element, so the same two keys serve a "bodyface", a "guide_face" and the
// face nested in a "sideface".
void writeFace(sdf::Element& face, const BodyFace& value)
{
    face.set("bodyid", value.bodyId)->set("faceindex", value.faceIndex);
}

// Gives one face per "bodyface" child, in the order children() returns them. An element without
// such children gives an empty list, not an error.
std::vector<BodyFace> readFaces(const sdf::Element& element)
{
    std::vector<BodyFace> faces;
    for (const auto& child : element.children("bodyface"))
        faces.push_back(readFace(*child));
    return faces;
}

// Uses append, not touch, because every face needs a child of its own. An empty list adds nothing,
// which readFaces reads back as an empty list.
void appendFaces(sdf::Element& element, const std::vector<BodyFace>& faces)
{
    for (const auto& face : faces)
        writeFace(*element.append("bodyface"), face);
}

// --- the machining range and drive settings groups ---

template <typename Record>
void readRangeAndDrive(sdf::Element& element, Record& p)
{
    // A template because the four records with these settings (single iso, multiple iso, faces
    // section, radial coverage) share field names but no common base beyond ProcessParams. As
    // touch adds a missing group, reading can change the document.
    const auto range = element.touch("machining_range");
    p.usePercentage = range->asBool("use_percentage");
    p.startCut = range->asDouble("start_cut");
    p.endCut = range->asDouble("end_cut");
    p.startStep = range->asDouble("start_step");
    p.endStep = range->asDouble("end_step");
    const auto drive = element.touch("drive_settings");
    p.stepoverType = drive->asString("stepover_type");
    p.stepover = drive->asDouble("stepover");
    p.motionPattern = drive->asString("motion_pattern");
}

// Counterpart of readRangeAndDrive: a field added to one has to be added to the other under the
// same group and key, or it is lost in a save and reload.
template <typename Record>
void writeRangeAndDrive(sdf::Element& element, const Record& p)
{
    element.touch("machining_range")
        ->set("use_percentage", p.usePercentage)
        ->set("start_cut", p.startCut)
        ->set("end_cut", p.endCut)
        ->set("start_step", p.startStep)
        ->set("end_step", p.endStep);
    element.touch("drive_settings")
        ->set("stepover_type", p.stepoverType)
        ->set("stepover", p.stepover)
        ->set("motion_pattern", p.motionPattern);
}

// --- edge paths ---

// Refused before anything is written: a path that is not there cannot be stored.
void checkEdgePathsStorable(const EdgeMfgShapeList& shapes)
{
    // An empty list passes; only a null entry is refused. The test covers the whole list, so a
    // null in third place is found before the first path is stored.
    for (const auto& shape : shapes) {
        if (!shape)
            throw std::logic_error("empty edge path in the process parameters");
    }
}

// The matching writer is not one of the write overloads: save hands the list to saveMfgList once
// the kind's other fields are in place.
EdgeMfgShapeList readEdgePaths(const sdf::Element& element)
{
    EdgeMfgShapeList shapes;
    for (const auto& mfg : element.children("mfg"))
        shapes.push_back(EdgeMfgShape::Create(mfg));
    return shapes;
}

// --- the writers of the ten kinds ---

template <typename Record>
const Record& record(const ProcessParams& params)
{
    // The kind alone proves nothing about the class, since the base constructor is public: a bare
    // ProcessParams(ParamsType::SingleIso) reports kind 1 without being a SingleIsoParams. The
    // checked cast turns that into an exception naming kind 1, where a static_cast would read
    // fields that do not exist.
    const auto* typed = dynamic_cast<const Record*>(&params);
    if (!typed)
        throw std::logic_error("process parameters of kind " + std::to_string(static_cast<int>(params.type())) +
                               " are not a record of that kind");
    return *typed;
}

// save picks among these overloads by record type. Direction and order share the group
// "iso_direction_order", and the slash in the key leads into that group.
void write(sdf::Element& e, const SingleIsoParams& p)
{
    writeFace(*e.touch("bodyface"), p.face);
    e.set("iso_direction_order/direction", p.direction);
    e.set("iso_direction_order/order", p.order);
    writeRangeAndDrive(e, p);
}

// The group here is "iso_direction", without the order part used for a single face. The two keys
// are not interchangeable.
void write(sdf::Element& e, const MultipleIsoParams& p)
{
    appendFaces(e, p.faces);
    e.set("iso_direction/direction", p.direction);
    writeRangeAndDrive(e, p);
}

void write(sdf::Element& e, const MultiFacesSectionParams& p)
{
    e.set("section_direction", p.sectionDirection);
    appendFaces(e, p.faces);
    writeRangeAndDrive(e, p);
}

// This kind has no machining range or drive settings groups; its spacing and curve counts lie
// directly in the element.
void write(sdf::Element& e, const CurveOffsetParams& p)
{
    e.set("base_curve_type", p.baseCurveType)
        ->set("startpoint", p.startPoint)
        ->set("endpoint", p.endPoint)
        ->set("extend", p.extend)
        ->set("spacing", p.spacing)
        ->set("positive_curves", p.positiveCurves)
        ->set("negative_curves", p.negativeCurves);
    writeFace(*e.touch("bodyface"), p.face);
}

// The edge paths are left out on purpose: save stores them after this returns, through the
// callback.
void write(sdf::Element& e, const EdgeOperationParams& p)
{
    e.set("generate_feature_operation", p.generateFeatureOperation);
}

void write(sdf::Element& e, const RadialCoverageParams& p)
{
    e.set("guideline_type", p.guidelineType)
        ->set("reverse_direction", p.reverseDirection)
        ->set("reverse_order", p.reverseOrder);
    writeFace(*e.touch("bodyface"), p.face);
    // With any other guide line type the side faces in the record are dropped without an error. A
    // record holding two of them comes back from the document with none.
    if (p.guidelineType == IntersectionEdges) {
        // Each side face is wrapped in a "sideface" element. As a direct "bodyface" child it could
        // not be told from the record's main face, which uses that label.
        for (const auto& face : p.sideFaces)
            writeFace(*e.append("sideface")->touch("bodyface"), face);
    }
    writeRangeAndDrive(e, p);
}

void write(sdf::Element& e, const CurveOperationParams& p)
{
    e.set("reference_plane", p.referencePlane);
    // Each pair becomes one "curve" child, so the order of the curves and their single reversed
    // flags are kept together.
    for (const auto& [bodyId, reversed] : p.curves)
        e.append("curve")->set("bodyid", bodyId)->set("reversed", reversed);
    // Written whatever the reference plane is, so the element has the same shape for each setting.
    writeFace(*e.touch("bodyface"), p.face);
}

// As with the edge operation, the edge paths are not written here but afterwards by save.
void write(sdf::Element& e, const FaceContouringParams& p)
{
    e.set("area_lower", p.areaLower)
        ->set("area_lower_level", p.areaLowerLevel)
        ->set("area_upper_level", p.areaUpperLevel)
        ->set("reverse_paths", p.reversePaths)
        ->set("generate_feature_operation", p.generateFeatureOperation);
    appendFaces(e, p.faces);
}

void write(sdf::Element& e, const ContourOffsetParams& p)
{
    appendFaces(e, p.faces);
    // An edge is named by body, face and edge index together; the reversed flag belongs to this
    // use of the edge. The reader takes the same four keys in the same order.
    for (const auto& edge : p.edges) {
        e.append("bodyedge")
            ->set("bodyid", edge.bodyId)
            ->set("faceindex", edge.faceIndex)
            ->set("edgeindex", edge.edgeIndex)
            ->set("reversed", edge.reversed);
    }
    e.set("stepover", p.stepover)->set("offset_number", p.offsetNumber);
}

// Takes the infill as text, already looked up by save. Looking it up here would let an unknown
// code fail only after the element had been created.
void write(sdf::Element& e, const LayeredAdditiveParams& p, std::string_view infill)
{
    e.set("build_body_id", p.buildBodyId)
        ->set("containment_offset", p.containmentOffset)
        ->set("layer_thickness", p.layerThickness)
        ->set("path_stepover", p.pathStepover)
        ->set("wall_width", p.wallWidth)
        ->set("chain_segments", p.chainSegments)
        ->set("infill_pattern", std::string(infill));
    writeFace(*e.touch("guide_face"), p.guideFace);
}

// Checks what can be refused first, so that a refused record leaves the
// operation element as it was; then writes the kind's element, which goes
// again when its edge paths cannot be stored.
template <typename Record, typename StoreEdgePaths>
void save(sdf::Element& operation, const ProcessParams& params, const StoreEdgePaths& storeEdgePaths)
{
    // This and the checks down to the infill lookup run before touch, so a failure in them needs
    // no undoing.
    const Record& p = record<Record>(params);
    // True at compile time for the records with a mfgShapes member, here EdgeOperationParams and
    // FaceContouringParams. A new record with a list of that name gets the check and the storing
    // without further changes.
    if constexpr (requires { p.mfgShapes; })
        checkEdgePathsStorable(p.mfgShapes);
    std::string_view infill;
    if constexpr (std::is_same_v<Record, LayeredAdditiveParams>) {
        const auto text = infillText(p.infillPattern);
        if (!text)
            throw std::logic_error("not handled");
        infill = *text;
    }

    const std::string_view name = elementName(params.type());
    // Has to be asked before touch, which creates a missing element and would make the answer true
    // every time.
    const bool existed = operation.exists(name);
    const auto element = operation.touch(name);
    try {
        // The layered record is the one whose writer needs a third argument. The branch must be
        // constexpr, since neither call compiles for the other records.
        if constexpr (std::is_same_v<Record, LayeredAdditiveParams>)
            write(*element, p, infill);
        else
            write(*element, p);
        if constexpr (requires { p.mfgShapes; })
            storeEdgePaths(element, p.mfgShapes);
    } catch (...) {
        // Only an element created by this call is taken out again; one the operation already had
        // stays in place.
        if (!existed)
            operation.remove(element);
        // Passes on the original exception, so the caller learns the cause and not merely that
        // saving failed.
        throw;
    }
}

} // namespace

// --- the records ---

SingleIsoParams::SingleIsoParams()
    : ProcessParams(ParamsType::SingleIso)
{
}

// Delegating to the default constructor sets the kind and the default values first, so type()
// already gives the right kind for the element check. The other element constructors follow the
// same pattern.
SingleIsoParams::SingleIsoParams(ElementPtr element)
    : SingleIsoParams()
{
    auto& e = processElement(element, type());
    face = readFace(*e.touch("bodyface"));
    direction = e.asString("iso_direction_order/direction");
    order = e.asString("iso_direction_order/order");
    readRangeAndDrive(e, *this);
}

MultipleIsoParams::MultipleIsoParams()
    : ProcessParams(ParamsType::MultipleIso)
{
}

MultipleIsoParams::MultipleIsoParams(ElementPtr element)
    : MultipleIsoParams()
{
    auto& e = processElement(element, type());
    faces = readFaces(e);
    direction = e.asString("iso_direction/direction");
    readRangeAndDrive(e, *this);
}

MultiFacesSectionParams::MultiFacesSectionParams()
    : ProcessParams(ParamsType::MultiFacesSection)
{
}

MultiFacesSectionParams::MultiFacesSectionParams(ElementPtr element)
    : MultiFacesSectionParams()
{
    auto& e = processElement(element, type());
    sectionDirection = e.asString("section_direction");
    faces = readFaces(e);
    readRangeAndDrive(e, *this);
}

CurveOffsetParams::CurveOffsetParams()
    : ProcessParams(ParamsType::CurveOffset)
{
}

CurveOffsetParams::CurveOffsetParams(ElementPtr element)
    : CurveOffsetParams()
{
    auto& e = processElement(element, type());
    baseCurveType = e.asString("base_curve_type");
    startPoint = e.asPos("startpoint");
    endPoint = e.asPos("endpoint");
    extend = e.asBool("extend");
    spacing = e.asDouble("spacing");
    positiveCurves = e.asUInt("positive_curves");
    negativeCurves = e.asUInt("negative_curves");
    face = readFace(*e.touch("bodyface"));
}

EdgeOperationParams::EdgeOperationParams()
    : ProcessParams(ParamsType::EdgeOperation)
{
}

EdgeOperationParams::EdgeOperationParams(ElementPtr element)
    : EdgeOperationParams()
{
    auto& e = processElement(element, type());
    generateFeatureOperation = e.asBool("generate_feature_operation");
    // One shape per "mfg" child; an element without any leaves the list empty.
    mfgShapes = readEdgePaths(e);
}

RadialCoverageParams::RadialCoverageParams()
    : ProcessParams(ParamsType::RadialCoverage)
{
}

RadialCoverageParams::RadialCoverageParams(ElementPtr element)
    : RadialCoverageParams()
{
    auto& e = processElement(element, type());
    guidelineType = e.asString("guideline_type");
    reverseDirection = e.asBool("reverse_direction");
    reverseOrder = e.asBool("reverse_order");
    face = readFace(*e.touch("bodyface"));
    // Same condition as in the writer. For another guide line type the list stays empty even if
    // the element holds "sideface" children.
    if (guidelineType == IntersectionEdges) {
        for (const auto& side : e.children("sideface"))
            sideFaces.push_back(readFace(*side->touch("bodyface")));
    }
    readRangeAndDrive(e, *this);
}

CurveOperationParams::CurveOperationParams()
    : ProcessParams(ParamsType::CurveOperation)
{
}

CurveOperationParams::CurveOperationParams(ElementPtr element)
    : CurveOperationParams()
{
    auto& e = processElement(element, type());
    referencePlane = e.asString("reference_plane");
    for (const auto& curve : e.children("curve"))
        curves.emplace_back(curve->asUInt("bodyid"), curve->asBool("reversed"));
    face = readFace(*e.touch("bodyface"));
}

FaceContouringParams::FaceContouringParams()
    : ProcessParams(ParamsType::FaceContouring)
{
}

FaceContouringParams::FaceContouringParams(ElementPtr element)
    : FaceContouringParams()
{
    auto& e = processElement(element, type());
    areaLower = e.asDouble("area_lower");
    areaLowerLevel = e.asUInt("area_lower_level");
    areaUpperLevel = e.asUInt("area_upper_level");
    reversePaths = e.asBool("reverse_paths");
    generateFeatureOperation = e.asBool("generate_feature_operation");
    faces = readFaces(e);
    mfgShapes = readEdgePaths(e);
}

ContourOffsetParams::ContourOffsetParams()
    : ProcessParams(ParamsType::ContourOffset)
{
}

ContourOffsetParams::ContourOffsetParams(ElementPtr element)
    : ContourOffsetParams()
{
    auto& e = processElement(element, type());
    faces = readFaces(e);
    for (const auto& edge : e.children("bodyedge")) {
        // The arguments go to BodyEdge by position. Three of them are unsigned numbers, so a
        // swapped pair would compile and name a different edge.
        edges.emplace_back(edge->asUInt("bodyid"), edge->asUInt("faceindex"), edge->asUInt("edgeindex"),
                           edge->asBool("reversed"));
    }
    stepover = e.asDouble("stepover");
    offsetNumber = e.asUInt("offset_number");
}

LayeredAdditiveParams::LayeredAdditiveParams()
    : ProcessParams(ParamsType::LayeredAdditive)
{
}

LayeredAdditiveParams::LayeredAdditiveParams(ElementPtr element)
    : LayeredAdditiveParams()
{
    auto& e = processElement(element, type());
    buildBodyId = e.asUInt("build_body_id");
    containmentOffset = e.asDouble("containment_offset");
    layerThickness = e.asDouble("layer_thickness");
    pathStepover = e.asDouble("path_stepover");
    wallWidth = e.asDouble("wall_width");
    chainSegments = e.asBool("chain_segments");
    const std::string infill = e.asString("infill_pattern");
    // Exact, case-sensitive comparison: "nofill" matches the last row and gives code 5. A text
    // without a row leaves the default UIso from the record, so reading is tolerant where saving
    // throws.
    for (const auto& entry : InfillTexts) {
        if (infill == entry.text) {
            infillPattern = entry.pattern;
            break;
        }
    }
    guideFace = readFace(*e.touch("guide_face"));
}

// --- the writer ---

void ProcessOperation::saveProcessParams(std::shared_ptr<sdf::Element> element, const ProcessParams* params)
{
    // No parameters means nothing to store. This comes before the element check, so a null element
    // is no error in that case.
    if (!params)
        return;
    if (params->type() == ParamsType::None)
        throw std::logic_error("ProcessParams type should not be None");
    // Reached by a number outside the enum, such as 11 cast to ParamsType: it has no element name
    // and is passed over quietly, whereas None above is an error.
    if (elementName(params->type()).empty())
        return;
    if (!element)
        throw std::logic_error("no operation element to store process parameters in");

    auto& operation = *element;
    // The lambda lets the file-level save template reach saveMfgList without naming
    // ProcessOperation. It captures nothing, so saveMfgList has to be callable without an
    // operation object.
    const auto storeEdgePaths = [](const ElementPtr& kindElement, const EdgeMfgShapeList& shapes) {
        saveMfgList(kindElement, shapes);
    };
    // Turns the runtime kind into the record type save needs. A case paired with the wrong record
    // would compile, but record() would throw on the first use. A new kind needs a case here, a
    // name in elementName and a write overload.
    switch (params->type()) {
    case ParamsType::SingleIso:
        return save<SingleIsoParams>(operation, *params, storeEdgePaths);
    case ParamsType::MultipleIso:
        return save<MultipleIsoParams>(operation, *params, storeEdgePaths);
    case ParamsType::MultiFacesSection:
        return save<MultiFacesSectionParams>(operation, *params, storeEdgePaths);
    case ParamsType::CurveOffset:
        return save<CurveOffsetParams>(operation, *params, storeEdgePaths);
    case ParamsType::EdgeOperation:
        return save<EdgeOperationParams>(operation, *params, storeEdgePaths);
    case ParamsType::RadialCoverage:
        return save<RadialCoverageParams>(operation, *params, storeEdgePaths);
    case ParamsType::CurveOperation:
        return save<CurveOperationParams>(operation, *params, storeEdgePaths);
    case ParamsType::FaceContouring:
        return save<FaceContouringParams>(operation, *params, storeEdgePaths);
    case ParamsType::ContourOffset:
        return save<ContourOffsetParams>(operation, *params, storeEdgePaths);
    case ParamsType::LayeredAdditive:
        return save<LayeredAdditiveParams>(operation, *params, storeEdgePaths);
    case ParamsType::None:
        break;
    }
}

} // namespace vtl::task

/*
 * Turns a CAD document held by OpenCASCADE into assembly, part and body elements, with the shapes
 * to save and the colours of each body beside them. setDocument must come before
 * processFreeShapes, which meshes each free shape, walks it through loadAssembly, loadPart and
 * loadBody, and lets go of the document at the end. Placements of the same geometry share their
 * shape files through shapeFiles, keyed by the underlying TShape. State mixes data of the whole
 * document with face maps that hold for one part only, which setFaceColor clears when the part is
 * done.
 */
#include "geometry/CADLoader.h"

#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"
#include "geometry/SignalGuard.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/SdfManager.h"

#include <NCollection_DataMap.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vtl::geometry {

// The document, its tools and the component map last for one processFreeShapes run. bodyFaceMaps
// and registeredShapes last for one part, and the two colour members serve compounds that become a
// single body.
struct CADLoader::State
{
    struct BodyFaceMap
    {
        std::shared_ptr<sdf::Element> body;
        // The map's index, counted from 1, is the face number used as key in
        // ColorInfo::faceColors.
        TopTools_IndexedMapOfShape faces;
    };

    Handle(TDocStd_Document) document;
    Handle(XCAFDoc_ShapeTool) shapeTool;
    Handle(XCAFDoc_ColorTool) colorTool;
    std::vector<BodyFaceMap> bodyFaceMaps;
    TopTools_IndexedMapOfShape registeredShapes;
    std::optional<std::string> compoundColor;
    // Only the sub-shapes whose colour differs from compoundColor.
    std::vector<std::pair<TopoDS_Shape, std::string>> subShapeColors;
    // Every assembly component's placed shape (same shape, same location) to
    // its label, the first one in document order winning; made on first use.
    NCollection_DataMap<TopoDS_Shape, TDF_Label, TopTools_ShapeMapHasher> components;
    bool componentsMapped = false;
    // Assembly and part elements are made below this private station element,
    // never below the live one, which other threads may be reading.
    std::shared_ptr<sdf::Element> scratchParent;
};

namespace {

// A shape without vertices (or a lone vertex) carries no geometry worth a body.
bool isEmpty(const TopoDS_Shape& shape)
{
    if (shape.IsNull() || shape.ShapeType() == TopAbs_VERTEX)
        return true;
    // The explorer goes down through all levels, so a compound that holds only empty compounds
    // counts as empty too.
    return !TopExp_Explorer(shape, TopAbs_VERTEX).More();
}

std::string colorText(const Quantity_ColorRGBA& color)
{
    // Gives "#RRGGBBAA". Callers cut it to seven characters, "#FF0000FF" to "#FF0000", because
    // colour files hold no alpha.
    return Quantity_ColorRGBA::ColorToHex(color, true).ToCString();
}

std::string labelName(const TDF_Label& label)
{
    if (label.IsNull())
        return {};
    Handle(TDataStd_Name) name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name))
        return {};
    // The conversion without a replacement character gives UTF-8.
    return TCollection_AsciiString(name->Get()).ToCString();
}

std::shared_ptr<sdf::Element> makeScratchParent(const std::shared_ptr<sdf::Element>& parentEl)
{
    const std::string tag = parentEl ? parentEl->label() : std::string("station");
    return sdf::SpawnRootElement()->touch(tag);
}

} // namespace

CADLoader::CADLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
                     double linearDeflection, double angularDeflection, const std::string& fileType,
                     unsigned asmIndex, unsigned partIndex)
    : dataUri(dataUri)
    , parentEl(std::move(parentEl))
    , singleBody(singleBody)
    , fileType(fileType)
    , linearDeflection(linearDeflection)
    , angularDeflection(angularDeflection)
    , partIndex(partIndex)
    , asmIndex(asmIndex)
    , state(std::make_shared<State>())
{
    // The parameter of the same name was moved from above, so the member must be named through
    // this.
    state->scratchParent = makeScratchParent(this->parentEl);
}

// The copy gets a State of its own, so its maps and lists change apart from the other loader's.
// The handles and elements inside still point to the same objects. A new member must be added here
// and in operator=, or copies lose it without notice.
CADLoader::CADLoader(const CADLoader& other)
    : topLevelEl(other.topLevelEl)
    , shapeFiles(other.shapeFiles)
    , assemblyEls(other.assemblyEls)
    , partEls(other.partEls)
    , colorInfos(other.colorInfos)
    , modelName(other.modelName)
    , progressCallback(other.progressCallback)
    , filePath(other.filePath)
    , dataUri(other.dataUri)
    , parentEl(other.parentEl)
    , singleBody(other.singleBody)
    , fileType(other.fileType)
    , linearDeflection(other.linearDeflection)
    , angularDeflection(other.angularDeflection)
    , materialName(other.materialName)
    , bodyIndex(other.bodyIndex)
    , partIndex(other.partIndex)
    , asmIndex(other.asmIndex)
    , state(std::make_shared<State>(*other.state))
{
}

CADLoader& CADLoader::operator=(const CADLoader& other)
{
    if (this != &other) {
        // Copied before the first member changes, so a failure to copy the state leaves this
        // loader as it was.
        auto copiedState = std::make_shared<State>(*other.state);
        topLevelEl = other.topLevelEl;
        shapeFiles = other.shapeFiles;
        assemblyEls = other.assemblyEls;
        partEls = other.partEls;
        colorInfos = other.colorInfos;
        modelName = other.modelName;
        progressCallback = other.progressCallback;
        filePath = other.filePath;
        dataUri = other.dataUri;
        parentEl = other.parentEl;
        singleBody = other.singleBody;
        fileType = other.fileType;
        linearDeflection = other.linearDeflection;
        angularDeflection = other.angularDeflection;
        materialName = other.materialName;
        bodyIndex = other.bodyIndex;
        partIndex = other.partIndex;
        asmIndex = other.asmIndex;
        state = std::move(copiedState);
    }
    return *this;
}

void CADLoader::setCallback(std::function<void(const std::string&)> callback)
{
    progressCallback = std::move(callback);
}

void CADLoader::setMaterial(const std::string& name)
{
    // The name is written into each body's element as it is made, so it must be set before
    // processFreeShapes.
    materialName = name;
}

void CADLoader::sendSignal(const std::string& text)
{
    // Runs on the loading thread, in the middle of the walk. Without the test an empty
    // std::function would throw std::bad_function_call.
    if (progressCallback)
        progressCallback(text);
}

namespace {

// stage: "reading", "meshing"
[[noreturn]] void refuseFaulted(const std::string& file, const char* stage, const detail::SignalFault& fault)
{
    // The log gets the fault's details; the exception's text, meant for the user, names only the
    // file and the stage.
    vtl::AppLogger::inst().error(
        common::format("{} {}: {} inside OpenCASCADE", stage, file, fault.describe()));
    throw CADReadError(common::format("{}: the file is damaged or not supported: OpenCASCADE failed while {} it, "
                                      "so nothing was imported",
                                      file, stage));
}

} // namespace

void CADLoader::readGuarded(const std::string& file, const std::function<void()>& read)
{
    // Set first because refusals name the file, also later when meshing faults in
    // processFreeShapes.
    filePath = file;
    // OpenCASCADE's STEP and IGES translators share state between readers:
    // two files read at once on two threads corrupt the heap. One at a time.
    static std::mutex readers;
    const std::lock_guard lock(readers);
    // A fault comes back as a value, and refuseFaulted throws only after the guarded call has
    // returned, so the lock is released by ordinary unwinding.
    if (const detail::SignalFault fault = detail::signalGuarded([&] { detail::occGuard(read); }))
        refuseFaulted(file, "reading", fault);
}

void CADLoader::setDocument(const Handle(TDocStd_Document)& document)
{
    state->document = document;
    state->shapeTool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    state->colorTool = XCAFDoc_DocumentTool::ColorTool(document->Main());
}

std::string CADLoader::colorUri(const sdf::Element& body) const
{
    return common::format("{}Body_{}.xml", dataUri, body.getId(true));
}

// Empty names and names outside ASCII get generated ones: object names
// become identifiers in robot programs and controller exports, which take
// ASCII only.
std::string CADLoader::nameOf(const TDF_Label& label, const char* kind)
{
    std::string name = labelName(label);
    // Without the cast, bytes of UTF-8 letters are negative where char is signed and would pass as
    // ASCII. The bound refuses the control character 127 as well.
    const bool ascii = std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 127; });
    if (!name.empty() && ascii)
        return name;
    // The counters move only when a name is made up. With partIndex at 1, parts named "Gripper",
    // "" and "Größe" become "Gripper", "Part_1" and "Part_2".
    const std::string_view which(kind);
    if (which == "assembly")
        return common::format("Assembly_{}", asmIndex++);
    if (which == "part")
        return common::format("Part_{}", partIndex++);
    return common::format("Body_{}", bodyIndex++);
}

std::shared_ptr<sdf::Element> CADLoader::newObjectElement(const std::shared_ptr<sdf::Element>& parent,
                                                          const std::string& tag, const std::string& name)
{
    auto element = parent->appendObject(tag, sdf::SdfManager::GenerateNextId(), name);
    // Assemblies and parts are detached at once and live on through the shared pointers that hold
    // them. Bodies have a part as parent, so they stay nested in it.
    if (parent == state->scratchParent)
        element->removeFromParent();
    return element;
}

namespace {

void link(const std::shared_ptr<sdf::Element>& parent, const std::shared_ptr<sdf::Element>& child)
{
    // Assemblies and parts form their tree by ids on both sides and not by nesting, so both
    // elements need an id already; newObjectElement gives it.
    parent->add("child", child->getId(true));
    child->Set("parent", parent->getId(true));
}

} // namespace

void CADLoader::processFreeShapes(const vtl::rob::PoseTemplate<double>& pose)
{
    detail::occGuard([&] {
        TDF_LabelSequence labels;
        state->shapeTool->GetFreeShapes(labels);
        topLevelEl.reset();
        // Several free shapes are gathered under an assembly made for them. A single one needs no
        // such wrapper: its own element becomes the top level below.
        if (labels.Length() > 1)
            topLevelEl = newObjectElement(state->scratchParent, "assembly", common::format("Assembly_{}", asmIndex++));

        TopTools_MapOfShape seen;
        for (int i = 1; i <= labels.Length(); ++i) {
            const TDF_Label& label = labels.Value(i);
            if (label.IsNull())
                throw std::logic_error("!label.IsNull()");
            const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
            // The set compares geometry and location and ignores orientation, so a shape listed
            // twice at the same place is loaded once.
            if (shape.IsNull() || !seen.Add(shape))
                continue;
            if (isEmpty(shape))
                continue;
            sendSignal("Generating mesh for the shape");
            // The shapes come from the file as it was: meshing them can fault too.
            if (const detail::SignalFault fault = detail::signalGuarded([&] {
                    // Done once for the whole shape: its sub-shapes share the same faces and
                    // edges, so the bodies taken from it later need no meshing of their own.
                    GenerateMesh(shape, linearDeflection, angularDeflection);
                    GenerateMeshForShapeEdges(shape, linearDeflection, angularDeflection);
                }))
                refuseFaulted(filePath.empty() ? modelName : filePath, "meshing", fault);
            auto element = XCAFDoc_ShapeTool::IsAssembly(label) ? loadAssembly(label, shape) : loadPart(label, shape);
            if (!element)
                continue;
            // Reached only with a single label. The top-level element is not added to assemblyEls
            // or partEls, which hold what lies below it.
            if (!topLevelEl) {
                topLevelEl = element;
                continue;
            }
            link(topLevelEl, element);
            (element->label() == "assembly" ? assemblyEls : partEls).push_back(element);
        }
        // Still null only when there was at most one label and it gave no element.
        if (!topLevelEl)
            throw CADReadError("No free shape found in the model");
        // Name and pose replace those that the top-level element got from its label and its
        // shape's location.
        topLevelEl->Set("name", modelName);
        topLevelEl->Set("pose", pose);
        sendSignal("Finish generating descriptions of the model.");
    });
    // The results stand alone: the document is not needed any more.
    state->components.Clear();
    // The map's labels belong to this document; the next one must build its own map.
    state->componentsMapped = false;
    state->shapeTool.Nullify();
    state->colorTool.Nullify();
    state->document.Nullify();
}

// Returns null when nothing below holds a body, and the caller then leaves the assembly out.
// Children enter assemblyEls and partEls before their parent, since each element is added by its
// caller after the walk below it has ended.
std::shared_ptr<sdf::Element> CADLoader::loadAssembly(const TDF_Label& label, const TopoDS_Shape& shape)
{
    if (isEmpty(shape))
        return nullptr;
    if (shape.Orientation() != TopAbs_FORWARD)
        throw CADReadError("Part orient not forward");
    sendSignal("Generating description for assembly");
    const std::string name = nameOf(label, "assembly");
    auto element = newObjectElement(state->scratchParent, "assembly", name);
    element->Set("pose", TrsfToPose(shape.Location().Transformation()));

    int count = 0;
    // Without adding up locations each child keeps its place relative to this assembly, which is
    // what its pose must hold. In an assembly at x = 100, a part at x = 20 gets the pose 20, not
    // 120.
    for (TopoDS_Iterator it(shape, false, false); it.More(); it.Next()) {
        const TopoDS_Shape& sub = it.Value();
        if (isEmpty(sub))
            continue;
        TDF_Label found = findComponentLabel(sub);
        // A component's label only places a shape defined elsewhere. Name, structure and colours
        // are looked up on the definition, so the walk goes on with that label.
        if (!found.IsNull() && XCAFDoc_ShapeTool::IsReference(found)) {
            TDF_Label referred;
            if (XCAFDoc_ShapeTool::GetReferredShape(found, referred))
                found = referred;
        }
        // A shape without a label is loaded as a part, with a generated name and default colours.
        const bool isAssembly = !found.IsNull() && XCAFDoc_ShapeTool::IsAssembly(found);
        auto child = isAssembly ? loadAssembly(found, sub) : loadPart(found, sub);
        if (!child)
            continue;
        (child->label() == "assembly" ? assemblyEls : partEls).push_back(child);
        link(element, child);
        ++count;
    }
    return count == 0 ? nullptr : element;
}

// Finds what the shape tool's Search (instances and components, no
// sub-shapes) finds, in the same order of preference. Search scans every
// component of every assembly on each call, which makes large assemblies
// quadratic; the components are looked up in a map made once instead.
TDF_Label CADLoader::findComponentLabel(const TopoDS_Shape& shape)
{
    TDF_Label found;
    // A shape at the identity location has no placement to tell it apart, so it goes straight to
    // the definition lookup at the end.
    if (!shape.Location().IsIdentity()) {
        if (state->shapeTool->FindShape(shape, found, true))
            return found;
        if (!state->componentsMapped) {
            TDF_LabelSequence labels;
            state->shapeTool->GetShapes(labels);
            for (int i = 1; i <= labels.Length(); ++i) {
                if (!XCAFDoc_ShapeTool::IsAssembly(labels.Value(i)))
                    continue;
                TDF_LabelSequence components;
                XCAFDoc_ShapeTool::GetComponents(labels.Value(i), components);
                for (int j = 1; j <= components.Length(); ++j) {
                    const TopoDS_Shape placed = XCAFDoc_ShapeTool::GetShape(components.Value(j));
                    // The location is part of the key: a bolt placed eight times at different
                    // places has eight entries.
                    if (!placed.IsNull() && !state->components.IsBound(placed))
                        state->components.Bind(placed, components.Value(j));
                }
            }
            state->componentsMapped = true;
        }
        if (const TDF_Label* component = state->components.Seek(shape))
            return *component;
    }
    // Last resort: the lookup that ignores the location and finds the definition. The label stays
    // null when this fails too, and callers accept that.
    state->shapeTool->FindShape(shape, found, false);
    return found;
}

std::shared_ptr<sdf::Element> CADLoader::loadPart(const TDF_Label& label, const TopoDS_Shape& shape)
{
    if (isEmpty(shape))
        return nullptr;
    if (shape.Orientation() != TopAbs_FORWARD)
        throw CADReadError("Part orient not forward");
    // The TShape carries neither location nor orientation, so all placements of the same geometry
    // meet under one key.
    const TopoDS_TShape* key = shape.TShape().get();
    // Asked before the next line, because operator[] creates the entry and the answer would then
    // be true for the first placement too.
    const bool reuse = shapeFiles.contains(key);
    std::vector<ShapeFile>& list = shapeFiles[key];

    const std::string name = nameOf(label, "part");
    auto element = newObjectElement(state->scratchParent, "part", name);
    element->Set("pose", TrsfToPose(shape.Location().Transformation()));

    // The placement is already in the part's pose. Left in the shape as well it would count twice,
    // and the shapes of a second placement would not equal those recorded for the first.
    TopoDS_Shape bodyShape = shape.Located(TopLoc_Location());
    bodyShape.Orientation(TopAbs_FORWARD);
    // Unnamed bodies count from Body_1 again in each part.
    bodyIndex = 1;
    loadBody(label, label, bodyShape, element, reuse, list);
    // Drops the entry made above when the part gave no body, so that no key is left without shape
    // files.
    if (!reuse && list.empty())
        shapeFiles.erase(key);
    if (element->exists("body")) {
        setFaceColor(label);
        return element;
    }
    // A null label colours nothing but still clears the face maps of this part.
    setFaceColor(TDF_Label());
    return nullptr;
}

void CADLoader::loadBody(const TDF_Label& partLabel, const TDF_Label& bodyLabel, const TopoDS_Shape& shape,
                         const std::shared_ptr<sdf::Element>& partEl, bool reuse, std::vector<ShapeFile>& list)
{
    if (isEmpty(shape))
        return;
    // Whatever is not a compound becomes one body, be it a solid, a shell or a lone face.
    // Compounds are split or kept whole as singleBody says.
    if (shape.ShapeType() != TopAbs_COMPOUND) {
        if (shape.Orientation() != TopAbs_FORWARD)
            throw CADReadError("Body orient not forward");
        auto body = createBodyElement(partEl, bodyLabel);
        setupBodyGeometryElement(body, shape, reuse, list);
        setupBodyVisualElement(body, partLabel, bodyLabel, shape);
        registerBodyShape(body, shape);
        return;
    }
    if (singleBody)
        handleSingleBodyCompound(partLabel, bodyLabel, shape, partEl, reuse, list);
    else
        handleMultiBodyCompound(partLabel, bodyLabel, shape, partEl, reuse, list);
}

void CADLoader::handleMultiBodyCompound(const TDF_Label& partLabel, const TDF_Label& bodyLabel,
                                        const TopoDS_Shape& shape, const std::shared_ptr<sdf::Element>& partEl,
                                        bool reuse, std::vector<ShapeFile>& list)
{
    // Here location and orientation are added up, unlike in loadAssembly: the compound gets no
    // element that could carry a pose, so its placement must go into the shapes. A compound at x =
    // 10 with a solid at x = 5 gives a body shape at x = 15. Nested compounds come back here
    // through loadBody and end as a flat list of bodies.
    for (TopoDS_Iterator it(shape, true, true); it.More(); it.Next()) {
        const TopoDS_Shape& sub = it.Value();
        if (isEmpty(sub))
            continue;
        TDF_Label subLabel;
        if (!bodyLabel.IsNull())
            state->shapeTool->FindSubShape(bodyLabel, sub, subLabel);
        loadBody(partLabel, subLabel, sub, partEl, reuse, list);
    }
}

void CADLoader::handleSingleBodyCompound(const TDF_Label& partLabel, const TDF_Label& bodyLabel,
                                         const TopoDS_Shape& shape, const std::shared_ptr<sdf::Element>& partEl,
                                         bool reuse, std::vector<ShapeFile>& list)
{
    // A new part has no body yet, so the colours collected for the part before it are dropped
    // here.
    if (!partEl->exists("body")) {
        state->compoundColor.reset();
        state->subShapeColors.clear();
    }
    collectCompoundColors(bodyLabel, shape);
    auto body = createBodyElement(partEl, bodyLabel);
    setupBodyGeometryElement(body, shape, reuse, list);
    auto visual = body->append("visual");
    visual->Set("color_uri", colorUri(*body));
    visual->append("material")->Set("name", materialName);
    // A colour found on a sub-shape goes before those on the labels of the body and the part.
    if (state->compoundColor)
        colorInfos[body].bodyColor = *state->compoundColor;
    else
        setBodyColor(partLabel, bodyLabel, body, false);
    if (!state->registeredShapes.Contains(shape)) {
        state->registeredShapes.Add(shape);
        setupFaceColorMapping(body, shape);
    }
}

namespace {

// Surface colour before the generic one; the full text with alpha.
std::optional<std::string> getShapeColor(const Handle(XCAFDoc_ColorTool)& colorTool, const TDF_Label& label)
{
    if (label.IsNull())
        return std::nullopt;
    Quantity_ColorRGBA color;
    if (colorTool->GetColor(label, XCAFDoc_ColorSurf, color) || colorTool->GetColor(label, XCAFDoc_ColorGen, color))
        return colorText(color);
    return std::nullopt;
}

} // namespace

// The first coloured sub-shape sets the body's colour. For red, blue, red and one without colour,
// compoundColor is red and only the blue one is kept in subShapeColors; the uncoloured one shows
// the body's red.
void CADLoader::collectCompoundColors(const TDF_Label& bodyLabel, const TopoDS_Shape& compound)
{
    for (TopoDS_Iterator it(compound, true, true); it.More(); it.Next()) {
        const TopoDS_Shape& sub = it.Value();
        if (isEmpty(sub))
            continue;
        TDF_Label subLabel;
        if (!bodyLabel.IsNull())
            state->shapeTool->FindSubShape(bodyLabel, sub, subLabel);
        const auto color = getShapeColor(state->colorTool, subLabel);
        if (!color)
            continue;
        const std::string text = color->substr(0, 7);
        if (!state->compoundColor)
            state->compoundColor = text;
        else if (text != *state->compoundColor)
            state->subShapeColors.emplace_back(sub, text);
    }
}

std::shared_ptr<sdf::Element> CADLoader::createBodyElement(const std::shared_ptr<sdf::Element>& partEl,
                                                           const TDF_Label& label)
{
    sendSignal("Generating description for body");
    const std::string name = nameOf(label, "body");
    vtl::AppLogger::inst().info(common::format("Start processing body: {}\n", name));
    return newObjectElement(partEl, "body", name);
}

void CADLoader::setupBodyGeometryElement(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& shape,
                                         bool reuse, std::vector<ShapeFile>& list)
{
    auto geometry = body->touch("geometry");
    geometry->Set("file_type", fileType);
    // The first placement filled the list from the same shape without its location, so each body
    // finds its equal there and shares its file. IsEqual compares location and orientation too,
    // which keeps apart two copies of a solid placed differently within one part.
    if (reuse) {
        for (const ShapeFile& file : list) {
            if (file.shape.IsEqual(shape)) {
                geometry->Set("uri", file.uri);
                return;
            }
        }
        throw CADReadError("shape file not found");
    }
    const std::string uri = common::format("{}Body_{}.{}", dataUri, body->getId(true), fileType);
    geometry->Set("uri", uri);
    // Nothing is written to disk here; the list only records which shape belongs to which URI.
    list.push_back(ShapeFile{shape, uri});
}

void CADLoader::setupBodyVisualElement(const std::shared_ptr<sdf::Element>& body, const TDF_Label& partLabel,
                                       const TDF_Label& bodyLabel, const TopoDS_Shape& shape)
{
    body->append("visual")->append("material")->Set("name", materialName);
    setBodyColor(partLabel, bodyLabel, body, shape.ShapeType() == TopAbs_SHELL);
}

void CADLoader::setBodyColor(const TDF_Label& partLabel, const TDF_Label& bodyLabel,
                             const std::shared_ptr<sdf::Element>& body, bool isShell)
{
    body->Set("visual/color_uri", colorUri(*body));
    // Asks the body's label first and the part's second, on each the surface colour before the
    // generic one. A part painted green with one red body thus gives red for that body and green
    // for the others.
    auto find = [&](const TDF_Label& label, XCAFDoc_ColorType type) -> std::optional<std::string> {
        Quantity_ColorRGBA color;
        if (!label.IsNull() && state->colorTool->IsSet(label, type) && state->colorTool->GetColor(label, type, color))
            return colorText(color).substr(0, 7);
        return std::nullopt;
    };
    std::optional<std::string> color = find(bodyLabel, XCAFDoc_ColorSurf);
    if (!color)
        color = find(bodyLabel, XCAFDoc_ColorGen);
    if (!color)
        color = find(partLabel, XCAFDoc_ColorSurf);
    if (!color)
        color = find(partLabel, XCAFDoc_ColorGen);
    // The defaults are the colours BodyColorTool gives "stl" and "brep" bodies without a colour
    // file.
    colorInfos[body].bodyColor = color ? *color : (isShell ? "#76AD97" : "#30DFF3");
}

void CADLoader::registerBodyShape(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& shape)
{
    if (state->registeredShapes.Contains(shape))
        return;
    state->registeredShapes.Add(shape);
    State::BodyFaceMap entry{body, {}};
    // Numbers the faces from 1 in the order they are met, each shared face once.
    TopExp::MapShapes(shape, TopAbs_FACE, entry.faces);
    state->bodyFaceMaps.push_back(std::move(entry));
}

void CADLoader::setupFaceColorMapping(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& compound)
{
    State::BodyFaceMap entry{body, {}};
    TopExp::MapShapes(compound, TopAbs_FACE, entry.faces);
    for (const auto& [sub, color] : state->subShapeColors) {
        for (TopExp_Explorer it(sub, TopAbs_FACE); it.More(); it.Next()) {
            // The sub-shapes were collected with their locations added up, so their faces match
            // those mapped from the whole compound. FindIndex gives 0 for a face that is not in
            // the map.
            const int index = entry.faces.FindIndex(it.Current());
            if (index != 0)
                colorInfos[body].faceColors[static_cast<std::uint32_t>(index)] = color;
        }
    }
    state->bodyFaceMaps.push_back(std::move(entry));
}

// Must run after all bodies of the part are made, since it looks faces up in the maps they
// registered. Colours set on single faces replace those that setupFaceColorMapping took from the
// enclosing sub-shape.
void CADLoader::setFaceColor(const TDF_Label& partLabel)
{
    TDF_LabelSequence subLabels;
    if (!partLabel.IsNull() && XCAFDoc_ShapeTool::GetSubShapes(partLabel, subLabels)) {
        for (int i = 1; i <= subLabels.Length(); ++i) {
            const TDF_Label& subLabel = subLabels.Value(i);
            const TopoDS_Shape s = XCAFDoc_ShapeTool::GetShape(subLabel);
            Quantity_ColorRGBA color;
            if (s.IsNull() || s.ShapeType() != TopAbs_FACE
                || !state->colorTool->GetColor(subLabel, XCAFDoc_ColorSurf, color))
                continue;
            for (const auto& entry : state->bodyFaceMaps) {
                const int index = entry.faces.FindIndex(s);
                if (index != 0) {
                    colorInfos[entry.body].faceColors[static_cast<std::uint32_t>(index)] = colorText(color).substr(0, 7);
                    // The first body that holds the face takes the colour.
                    break;
                }
            }
        }
    }
    // Another placement of the same part has the same faces once its location is removed. If the
    // old entries stayed, the earlier part's body would be found first and take the colours meant
    // for the new one.
    state->bodyFaceMaps.clear();
    state->registeredShapes.Clear();
}

} // namespace vtl::geometry

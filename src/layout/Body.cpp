/*
 * Ties a body's document element to its OpenCASCADE shape, which is read only when someone needs
 * it. Face and edge lookups go through getFaceMap, which first has ensureShapeLoaded fetch the
 * shape and then numbers its faces. The shape and map share one mutex per body and change
 * together: replacing the shape empties the map. A separate process-wide table holds the reasons
 * why certain elements must not be read, and ensureShapeLoaded asks it before opening a file.
 * Names, URIs and materials are not cached but read from and written to the element directly.
 */
#include "layout/Body.h"

#include "layout/Part.h"
#include "layout/ShapeReadGuard.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/MemoryReadBuffer.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/ShapeFileCheck.h"
#include "station/Uri.h"

#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <pugixml.hpp>

#include <fstream>
#include <istream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace vtl::layout {

namespace {

TopoDS_Shape readShape(std::istream& stream, const std::string& uri, const std::string& body)
{
    // The check runs on the stream before the kernel parses it, so a file it throws for never
    // reaches the reader.
    station::requireSoundShapeFile(stream, common::format("{}: the shape file of body {} is damaged", uri, body),
                                   "so the body was not loaded");
    TopoDS_Shape shape;
    std::string fault;
    try {
        // The reader reports trouble in two ways: a Standard_Failure, translated below so that
        // callers need not know OpenCASCADE's exceptions, or a non-empty fault text.
        fault = shapeReadGuard()(shape, stream);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(common::format("cannot read body geometry {}: {} {}", uri,
                                                failure.DynamicType()->Name(), failure.GetMessageString()));
    }
    if (!fault.empty()) {
        // What stopped the reader goes to the log only; the exception just calls the file damaged.
        AppLogger::inst().error(common::format("body {}: reading {} was stopped by {}", body, uri, fault));
        throw std::runtime_error(common::format(
            "{}: the shape file of body {} is damaged: OpenCASCADE failed while reading it, so the body was not loaded",
            uri, body));
    }
    return shape;
}

// Refusals outlive the Body objects, because they are filed under the element and can be set
// before its body exists.
struct Refusals
{
    std::mutex mutex;
    // The weak_ptr does not keep the element alive; it lets getRefusal confirm that an entry found
    // by address belongs to the element asked about.
    std::map<const sdf::Element*, std::pair<std::weak_ptr<sdf::Element>, std::string>> reasons;
};

Refusals& refusals()
{
    // Built on first use, which C++ makes thread-safe, and shared by all bodies.
    static Refusals all;
    return all;
}

// The kernel's own range error, as callers outside the library see it: the
// face map would raise it on FindKey (the check stays, since the kernel's
// range checks are not compiled into every build of it).
[[noreturn]] void throwOutOfRange()
{
    throw std::runtime_error("Standard_OutOfRange: NCollection_IndexedMap::FindKey");
}

} // namespace

// faceMap is either empty, meaning not built yet, or numbers the faces of exactly this shape. Both
// are accessed under mutex.
struct Body::Geometry
{
    mutable std::mutex mutex;
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape faceMap;

    Geometry() = default;
    // The members are assigned in the body rather than in an initialiser list, since the other's
    // lock must be held while they are read. The mutex is not copied; the new object has its own.
    Geometry(const Geometry& other)
    {
        const std::lock_guard lock(other.mutex);
        shape = other.shape;
        faceMap = other.faceMap;
    }
};

Body::Body(std::shared_ptr<sdf::Element> element_, unsigned parentId)
    : SdfNode(std::move(element_), sdf::ObjectType::Body)
    , geometry(std::make_unique<Geometry>())
{
    setVisAndObjParent(parentId);
}

Body::Body(const Body& other)
    : SdfNode(other)
    , geometry(std::make_unique<Geometry>(*other.geometry))
{
}

Body::Body(Body&& other) noexcept
    : SdfNode(std::move(other))
    , geometry(std::move(other.geometry))
{
    // The moved-from body gets an empty Geometry, because the methods lock geometry->mutex without
    // testing the pointer for null.
    other.geometry = std::make_unique<Geometry>();
}

Body& Body::operator=(const Body& other)
{
    if (this != &other) {
        SdfNode::operator=(other);
        // After the copy the two bodies load and replace their shapes independently.
        geometry = std::make_unique<Geometry>(*other.geometry);
    }
    return *this;
}

Body& Body::operator=(Body&& other) noexcept
{
    if (this != &other) {
        SdfNode::operator=(std::move(other));
        // Swapping leaves both bodies with a Geometry, so neither pointer becomes null.
        std::swap(geometry, other.geometry);
    }
    return *this;
}

Body::~Body() = default;

Body* Body::Create(std::shared_ptr<sdf::Element> element, unsigned parentId)
{
    if (!element)
        throw std::invalid_argument("no body element");
    // The unique_ptr owns the body until Add has accepted it; if Add throws, the body is destroyed
    // and no pointer escapes.
    std::unique_ptr<Body> body(new Body(std::move(element), parentId));
    sdf::SdfManager::Add(body.get());
    return body.release();
}

void Body::setPose(const vtl::rob::PoseTemplate<double>&)
{
    // Reachable through a base class pointer. It throws instead of ignoring the call as Joint and
    // DeviceFrame do.
    throw std::logic_error("should not be called");
}

std::string Body::getFullName() const
{
    const unsigned parentId = isObjParentSet() ? getObjParentId() : 0;
    // With parent id 0, or an id that is no registered Part, the part name is left empty: a body
    // "Arm" then gives " - Arm".
    const Part* part =
        parentId != 0 && sdf::SdfManager::ExistsAs<Part>(parentId) ? sdf::SdfManager::Get<Part>(parentId) : nullptr;
    return common::format("{} - {}", part ? part->getName() : std::string(), getName());
}

std::string Body::getGeometryUri() const
{
    return element->asString("geometry/uri");
}

void Body::setGeometryUri(std::string_view uri)
{
    element->Set("geometry/uri", std::string(uri));
}

std::string Body::getGeometryType() const
{
    return element->asString("geometry/file_type");
}

std::string Body::getColorUri()
{
    const std::string uri = element->asString("visual/color_uri");
    if (!uri.empty())
        return uri;
    std::string assigned = common::format("station://data/Body_{}.xml", id);
    element->Set("visual/color_uri", assigned);
    return assigned;
}

void Body::setColorUri(std::string_view uri)
{
    element->Set("visual/color_uri", std::string(uri));
}

void Body::updateColorFile(std::string_view color)
{
    const std::filesystem::path path = station::requireInStationFolder(UriToFilePath(getColorUri()));
    pugi::xml_document document;
    // pugixml's set takes a null-terminated string, which a string_view does not promise, hence
    // the copy.
    const std::string text(color);
    document.append_child("root").append_child("bodycolor").append_child("color").text().set(text.c_str());
    std::ostringstream file;
    document.save(file, "\t", pugi::format_indent, pugi::encoding_auto);
    // Replaced only once the new file is complete: a failed write keeps the old colours.
    common::writeFileAtomically(path, file.str());
}

std::string Body::getMaterialName() const
{
    const auto name = element->get("visual/material/name");
    // The default stands in for a missing name element only; one that is present gives its own
    // text.
    return name ? name->asString() : std::string("MeshBody");
}

void Body::setMaterialName(std::string_view name)
{
    element->Set("visual/material/name", std::string(name));
}

void Body::removeFromParent()
{
    // The parent must be read before setVisAndObjParent(0) below clears it, or the part would keep
    // listing the body.
    const unsigned parentId = isObjParentSet() ? getObjParentId() : 0;
    if (parentId != 0 && sdf::SdfManager::ExistsAs<Part>(parentId))
        sdf::SdfManager::Get<Part>(parentId)->removeBody(this);
    setVisAndObjParent(0);
    element->removeFromParent();
}

void Body::SetRefusal(const std::shared_ptr<sdf::Element>& element, std::string reason)
{
    if (!element)
        return;
    Refusals& all = refusals();
    const std::lock_guard lock(all.mutex);
    // A second refusal for the same element replaces the first reason.
    all.reasons[element.get()] = {element, std::move(reason)};
}

void Body::ClearRefusals()
{
    Refusals& all = refusals();
    const std::lock_guard lock(all.mutex);
    all.reasons.clear();
}

std::string Body::getRefusal() const
{
    Refusals& all = refusals();
    const std::lock_guard lock(all.mutex);
    const auto found = all.reasons.find(element.get());
    // (An element freed since may have left its address to this one.)
    if (found == all.reasons.end() || found->second.first.lock() != element)
        return {};
    return found->second.second;
}

void Body::ensureShapeLoaded()
{
    // Held during the whole read: a second thread waits here and then finds the shape loaded
    // instead of reading the file again.
    const std::lock_guard lock(geometry->mutex);
    if (!geometry->shape.IsNull())
        return;
    const auto geometryElement = element->touch("geometry");
    const std::string uri = geometryElement->asString("uri");
    const std::string fileType = geometryElement->asString("file_type");
    // Other types (meshes) are drawn by the scene from their files.
    if (fileType != "brep")
        return;
    // getRefusal takes the refusals lock while this body's lock is held. Code that holds the
    // refusals lock must therefore not wait for a body's lock, or the two could deadlock.
    if (const std::string refusal = getRefusal(); !refusal.empty())
        throw std::runtime_error(common::format("body {} was not loaded: {}", getName(), refusal));

    // Read into a local first: if anything below throws, the stored shape stays null and the next
    // call starts over.
    TopoDS_Shape shape;
    if (uri.starts_with("vtlib")) {
        // The check is optional. A refusal is remembered through SetRefusal, so later calls stop
        // at the getRefusal test above without running the check again.
        if (const LibraryBodyCheck check = libraryBodyCheck()) {
            if (std::string refusal = check(uri, getName()); !refusal.empty()) {
                // The message is formed before the reason is moved away in the next statement.
                const std::string text = common::format("body {} was not loaded: {}", getName(), refusal);
                SetRefusal(element, std::move(refusal));
                throw std::runtime_error(text);
            }
        }
        const auto bytes = ReadFileFromURI(uri);
        if (!bytes)
            throw std::runtime_error(common::format("cannot read body geometry {}", uri));
        common::MemoryReadBuffer buffer(bytes->data(), bytes->size());
        std::istream stream(&buffer);
        shape = readShape(stream, uri, getName());
    } else if (uri.starts_with("station")) {
        const std::filesystem::path path = station::requireReadableFile(UriToFilePath(uri), uri);
        // Binary mode keeps line-end translation from altering the data.
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
            throw std::runtime_error(common::format("cannot open body geometry file {}", path));
        shape = readShape(stream, uri, getName());
    } else {
        throw std::runtime_error(common::format("unsupported body geometry uri: {}", uri));
    }
    geometry->shape = shape;
    geometry->faceMap.Clear();
}

const TopoDS_Shape& Body::getShape() const
{
    const std::lock_guard lock(geometry->mutex);
    return geometry->shape;
}

void Body::setShape(const TopoDS_Shape& shape)
{
    const std::lock_guard lock(geometry->mutex);
    // Setting a null shape makes the next ensureShapeLoaded read a "brep" body from its file
    // again.
    geometry->shape = shape;
    geometry->faceMap.Clear();
}

const Body::FaceMap& Body::getFaceMap()
{
    // Must come before the lock: ensureShapeLoaded takes the same mutex, which is not recursive.
    ensureShapeLoaded();
    const std::lock_guard lock(geometry->mutex);
    // The map keeps one entry per distinct face, so the six faces of a box get 1 to 6. A body
    // whose shape stays null, such as a mesh, returns an empty map.
    if (geometry->faceMap.IsEmpty() && !geometry->shape.IsNull())
        TopExp::MapShapes(geometry->shape, TopAbs_FACE, geometry->faceMap);
    return geometry->faceMap;
}

int Body::getFaceIndex(const TopoDS_Face& face)
{
    return getFaceMap().FindIndex(face);
}

const TopoDS_Face& Body::getFace(int index)
{
    const FaceMap& faces = getFaceMap();
    if (index < 1 || index > faces.Extent())
        throwOutOfRange();
    // The reference points into the face map, so it must not be used after setShape has cleared
    // the map.
    return TopoDS::Face(faces.FindKey(index));
}

const TopoDS_Face& Body::GetBodyFace(unsigned bodyId, unsigned faceIndex)
{
    Body* body = sdf::SdfManager::Get<Body>(bodyId);
    if (!body)
        throw std::logic_error(common::format("object {} is no body", bodyId));
    const FaceMap& faces = body->getFaceMap();
    // Compared as unsigned before the cast to int, so a huge number is refused here rather than
    // turning negative. With six faces, 0 and 7 both throw.
    if (faceIndex < 1 || faceIndex > static_cast<unsigned>(faces.Extent()))
        throwOutOfRange();
    return TopoDS::Face(faces.FindKey(static_cast<int>(faceIndex)));
}

TopoDS_Edge Body::GetBodyEdge(unsigned bodyId, unsigned faceIndex, unsigned edgeIndex, bool reversed)
{
    const TopoDS_Face& face = GetBodyFace(bodyId, faceIndex);
    // Numbers hold within this face only: an edge shared by two faces can have a different number
    // in each. An edge the face uses twice counts once, so the side of a full cylinder has three:
    // the seam and two circles.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    if (edgeIndex < 1 || edgeIndex > static_cast<unsigned>(edges.Extent()))
        throwOutOfRange();
    // A copy, since the map ends with this call; Reverse below turns the copy and leaves the
    // body's shape alone.
    TopoDS_Edge edge = TopoDS::Edge(edges.FindKey(static_cast<int>(edgeIndex)));
    if (reversed)
        edge.Reverse();
    return edge;
}

} // namespace vtl::layout

/*
 * Wraps a visual as a set of pickable entities in the visual's own coordinates and answers queries
 * against them. A query comes in world coordinates, goes through the inverse world pose to the
 * entities' tree, and the hit point comes back through the world pose. The cached pose, its
 * inverse and the box are only as fresh as the last update(), so update() has to run before a
 * query. Meshes also carry a scale, which a pose does not hold, and so they replace the shared
 * update; a single point has no entities and is tested directly against its cached pose.
 */
#include "selection/SelectableObject.h"

#include "selection/Math.h"
#include "selection/Sensitive.h"

#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visuals.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <Ogre.h>

#include <cmath>

namespace vtl::selection {

// The entities stay as first built; a move changes only the world pose, its
// inverse and the box of the tree root carried by the pose (empty without
// entities).
void SelectableObject::update()
{
    // Both flags start so that the first call does everything; afterwards a moved visual needs
    // dirty set again, or queries keep using the old pose.
    if (!dirty)
        return;
    if (!built) {
        build();
        built = true;
    }
    worldPose = visual->getWorldPose();
    inverseWorldPose = worldPose.inverse();
    box = tree.root ? tree.root->box.transformed(worldPose) : visual::Box();
    dirty = false;
}

// --- Shape -------------------------------------------------------------------

ShapeObject::ShapeObject(const TopoDS_Shape& s, visual::SolidVisual* solid)
    : SelectableObject(Shape, solid), shape(MakeShapePtr(s)), name(solid->getName())
{
}

// The face map counts from 1, and the same number serves as the visibility key and as the entity's
// faceIndex. Visibility is read here, at build time.
void ShapeObject::build()
{
    const auto* solid = static_cast<visual::SolidVisual*>(visual);
    const auto& faces = solid->getFaceMap();
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (!solid->isFaceVisible(std::uint64_t(i)))
            continue;
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        TopLoc_Location location;
        // A face that was never meshed has no triangles to test, so it gets no entity.
        if (BRep_Tool::Triangulation(face, location).IsNull())
            continue;
        add(new SensitiveFace(face, i));
    }
    buildTree();
}

Result ShapeObject::select(const visual::Ray& ray)
{
    visual::Ray local = ray.transformed(inverseWorldPose);
    // The caller's limit is replaced by the largest float, so it does not bound the search among
    // the faces.
    local.limit = std::numeric_limits<float>::max();
    Result r = PrimitiveContainer::select(local);
    if (r.hit) {
        // The point arrives in the solid's coordinates, since each face has already applied its
        // own location.
        r.point = worldPose * r.point;
        r.pose = worldPose;
        r.shape = shape;
        r.visual = visual;
    }
    return r;
}

Result ShapeObject::sense(const rob::LineTemplate<float>& segment)
{
    Result r = PrimitiveContainer::sense(segment.transformed(inverseWorldPose));
    if (r.hit) {
        r.point = worldPose * r.point;
        r.visual = visual;
    }
    return r;
}

Result ShapeObject::sense(const rob::TriangleTemplate<float>& triangle)
{
    Result r = PrimitiveContainer::sense(triangle.transformed(inverseWorldPose));
    // There is no point to carry back: the triangle test of a face reports only whether it hit.
    if (r.hit)
        r.visual = visual;
    return r;
}

// --- Lines -------------------------------------------------------------------

LineObject::LineObject(visual::LineVisual* lines) : SelectableObject(Line, lines) {}

LineObject::LineObject(visual::InstanceFrameVisual* frame) : SelectableObject(Line, frame) {}

void LineObject::build()
{
    // Either constructor may have supplied the visual, so its real type decides which segments are
    // made.
    if (auto* frame = dynamic_cast<visual::InstanceFrameVisual*>(visual)) {
        // Without an entity the size is 0 and the axes shrink to the origin; SensitiveLine accepts
        // such a zero-length segment by assuming a direction for its box.
        const float s = frame->getEntity() ? frame->getFrameSize() : 0;
        const visual::Scene* scene = visual::Scene::Get();
        // Without a scene there is no setting to consult, and all three axes are made.
        if (!scene || !scene->getSettings().drawTargetZAxisOnly) {
            add(new SensitiveLine(rob::Posf(0, 0, 0), rob::Posf(s, 0, 0)));
            add(new SensitiveLine(rob::Posf(0, 0, 0), rob::Posf(0, s, 0)));
        }
        add(new SensitiveLine(rob::Posf(0, 0, 0), rob::Posf(0, 0, s)));
    } else if (auto* lines = dynamic_cast<visual::LineVisual*>(visual)) {
        for (const visual::DynamicLines* line : lines->getLines()) {
            const auto& p = line->getPoints();
            switch (line->getOperationType()) {
            case visual::RenderOpType::LineList:
                // Points are taken in pairs: five points give the segments 0-1 and 2-3, and the
                // fifth is left out. Writing the test as i + 1 < size also keeps it right for an
                // empty list, where size - 1 would wrap around.
                for (std::size_t i = 0; i + 1 < p.size(); i += 2)
                    add(new SensitiveLine(p[i], p[i + 1]));
                break;
            case visual::RenderOpType::LineStrip:
                // Neighbours share a point here, so five points give four segments.
                for (std::size_t i = 0; i + 1 < p.size(); ++i)
                    add(new SensitiveLine(p[i], p[i + 1]));
                break;
            case visual::RenderOpType::PointList:
                break;
            }
        }
    }
    buildTree();
}

Result LineObject::select(const visual::Ray& ray)
{
    Result r = PrimitiveContainer::select(ray.transformed(inverseWorldPose));
    if (r.hit) {
        r.visual = visual;
        r.point = worldPose * r.point;
    }
    return r;
}

// --- Meshes ------------------------------------------------------------------

MeshObject::MeshObject(visual::MeshVisual* mesh) : SelectableObject(Mesh, mesh) {}

MeshObject::MeshObject(visual::PaintVisual* paint) : SelectableObject(Mesh, paint) {}

void MeshObject::build()
{
    const visual::Mesh* mesh = nullptr;
    // The two constructors admit only these two visual types, so the type test is enough to choose
    // the cast.
    if (visual->isType(VisualType::Paint))
        mesh = static_cast<visual::PaintVisual*>(visual)->getMesh();
    else
        mesh = static_cast<visual::MeshVisual*>(visual)->getMesh();
    // The entity gets an identity pose: its triangles stay in unscaled mesh coordinates, and this
    // object alone applies scale and world pose.
    if (mesh)
        add(new SensitiveMesh(mesh, visual, rob::PoseTemplate<float>()));
    buildTree();
}

// Undoes toWorld in reverse order: first the pose, then the scale. With a scale of 2 and a pose
// that shifts x by 10, world x 14 becomes 4 and then 2, while toWorld turns 2 into 4 and then 14.
rob::Posf MeshObject::toLocal(const rob::Posf& p) const
{
    const rob::Posf q = inverseWorldPose * p;
    return {q.x / scale.x, q.y / scale.y, q.z / scale.z};
}

rob::Posf MeshObject::toWorld(const rob::Posf& p) const { return worldPose * rob::Posf(p.x * scale.x, p.y * scale.y,
                                                                                       p.z * scale.z); }

void MeshObject::update()
{
    if (!dirty)
        return;
    if (!built) {
        build();
        built = true;
    }
    // Scale and world pose must both be set before the box is computed, because toWorld uses them.
    // Without a scene node the scale is 1.
    scale = {1, 1, 1};
    if (const Ogre::SceneNode* node = visual->getSceneNode()) {
        const Ogre::Vector3 s = node->_getDerivedScale();
        scale = {s.x, s.y, s.z};
    }
    worldPose = visual->getWorldPose();
    inverseWorldPose = worldPose.inverse();
    box = visual::Box();
    if (tree.root) {
        // The corners are carried one by one because transforming the box by the pose alone would
        // leave out the scale.
        for (unsigned i = 0; i < 8; ++i)
            box.addPoint(toWorld(tree.root->box.getCorner(i)));
        box.updateCenter();
    }
    dirty = false;
}

Result MeshObject::select(const visual::Ray& ray)
{
    const rob::Posf origin = toLocal(ray.origin);
    // A direction takes the rotation but not the translation. Dividing by the scale as well keeps
    // the local ray on the image of the world ray: with a scale of (2, 1, 1), an unrotated
    // direction (1, 1, 0) turns into (0.5, 1, 0).
    const rob::Vec3f d = inverseWorldPose.rotation() * rob::Vec3f(ray.direction);
    const rob::Vec3f scaled(d.x / scale.x, d.y / scale.y, d.z / scale.z);
    visual::Ray local(origin, rob::DirTemplate<float>(scaled.x, scaled.y, scaled.z));
    local.limit = ray.limit;
    // The visual needs no setting here, as SensitiveMesh::select fills it in on a hit; its sense
    // methods do not, so the ones below do it themselves.
    Result r = PrimitiveContainer::select(local);
    if (r.hit) {
        r.point = toWorld(r.point);
        // The depth along the world ray, not in the mesh's scaled units.
        r.depth = rob::Vec3f(r.point - ray.origin).dot(rob::Vec3f(ray.direction));
    }
    return r;
}

Result MeshObject::sense(const rob::LineTemplate<float>& segment)
{
    Result r = PrimitiveContainer::sense(rob::LineTemplate<float>(toLocal(segment.start), toLocal(segment.end)));
    if (r.hit) {
        r.point = toWorld(r.point);
        r.visual = visual;
    }
    return r;
}

Result MeshObject::sense(const rob::TriangleTemplate<float>& t)
{
    Result r = PrimitiveContainer::sense(rob::TriangleTemplate<float>(toLocal(t.p1), toLocal(t.p2), toLocal(t.p3)));
    if (r.hit) {
        r.point = toWorld(r.point);
        r.visual = visual;
    }
    return r;
}

// The local box encloses all eight carried corners, so under a rotation it is larger than the
// world box and the visitor can also get triangles outside that box. A unit cube turned by 45
// degrees about z becomes about 1.41 wide in x and y.
void MeshObject::query(const visual::Box& world, BVHPrimitive::Visitor visitor)
{
    visual::Box local;
    for (unsigned i = 0; i < 8; ++i)
        local.addPoint(toLocal(world.getCorner(i)));
    local.updateCenter();
    PrimitiveContainer::query(local, std::move(visitor));
}

// --- Curves and points -------------------------------------------------------

CurveObject::CurveObject(const TopoDS_Shape& s, visual::CurveVisual* curve)
    : SelectableObject(Curve, curve), shape(MakeShapePtr(s))
{
}

void CurveObject::build()
{
    for (visual::Visual* child : visual->getChildren()) {
        if (!child->isType(VisualType::Edge))
            continue;
        // The points are read only while the entity is constructed, which copies them into its
        // segments.
        if (auto* edge = dynamic_cast<visual::EdgeVisual*>(child))
            add(new SensitiveEdge(edge, edge->lineObject().getPoints(), edge->getEdge()));
    }
    buildTree();
}

Result CurveObject::select(const visual::Ray& ray)
{
    visual::Ray local = ray.transformed(inverseWorldPose);
    local.limit = std::numeric_limits<float>::max();
    Result r = PrimitiveContainer::select(local);
    if (r.hit) {
        // The edge has already applied its own pose, so only the curve's world pose remains.
        r.point = worldPose * r.point;
        r.pose = worldPose;
        r.shape = shape;
        r.visual = visual;
    }
    return r;
}

PointObject::PointObject(visual::PointVisual* point) : SelectableObject(Point, point) {}

// The pose at the point; the box holds 5 units around it.
void PointObject::update()
{
    if (!dirty)
        return;
    const auto* point = static_cast<visual::PointVisual*>(visual);
    // The point's offset is folded into the pose, so worldPose.pos is the point itself; updateBox
    // and select both rely on that.
    worldPose = visual->getWorldPose() * rob::PoseTemplate<float>(point->getPntPos(), {});
    inverseWorldPose = worldPose.inverse();
    updateBox();
    dirty = false;
}

void PointObject::updateBox()
{
    const rob::Posf& p = worldPose.pos;
    box = visual::Box(p.x - 5, p.y - 5, p.z - 5, p.x + 5, p.y + 5, p.z + 5);
}

// Read from the pose of the last update, not from the visual: the render
// thread may be moving it.
Result PointObject::select(const visual::Ray& ray)
{
    Result r;
    const rob::Posf& p = worldPose.pos;
    if (Math::DistancePointLine(p, ray.origin, ray.direction) < 2.0f) {
        r.hit = true;
        r.point = p;
        r.visual = visual;
        // Depth is the length along the ray, not the straight distance: with a unit direction, a
        // point 30 along and 1 aside gets 30.
        r.depth = std::abs(rob::Vec3f(p - ray.origin).dot(rob::Vec3f(ray.direction)));
    }
    return r;
}

// --- Point clouds ------------------------------------------------------------

PointCloudObject::PointCloudObject(visual::PointCloudVisual* cloud) : SelectableObject(PointCloud, cloud) {}

visual::PointCloudVisual* PointCloudObject::cloud() const { return static_cast<visual::PointCloudVisual*>(visual); }

void PointCloudObject::build()
{
    // Clusters hold numbers into this list, not copies of the points.
    const auto& points = cloud()->getPoints();
    // Points that are not finite have no place on the screen: never picked.
    std::vector<std::uint32_t> indices;
    indices.reserve(points.size());
    for (std::uint32_t i = 0; i < points.size(); ++i)
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y) && std::isfinite(points[i].z))
            indices.push_back(i);
    visual::Box cell;
    for (const std::uint32_t i : indices)
        cell.addPoint(points[i]);
    if (!indices.empty())
        split(indices, cell);
    buildTree();
}

// Halves the cell at the middle of the axis maxDim() gives, by position and not by count, so the
// halves may be very uneven; an empty one ends at once. For a cell from 0 to 8 the middle is 4,
// and a point at exactly 4 goes right.
void PointCloudObject::split(std::vector<std::uint32_t>& indices, const visual::Box& cell)
{
    if (indices.empty())
        return;
    const auto& points = cloud()->getPoints();
    const unsigned axis = cell.maxDim();
    const float mid = (cell.min[axis] + cell.max[axis]) * 0.5f;
    // A cell that no longer halves (coincident points, exhausted precision)
    // becomes one cluster however many points it holds.
    const bool divisible = mid > cell.min[axis] && mid < cell.max[axis];
    if (indices.size() > clusterSize && divisible) {
        std::vector<std::uint32_t> left, right;
        for (const std::uint32_t i : indices)
            (points[i][axis] < mid ? left : right).push_back(i);
        // The numbers now live in left and right, so the caller's list is given up before the
        // recursion.
        indices = {};
        visual::Box leftCell = cell, rightCell = cell;
        leftCell.max[axis] = mid;
        rightCell.min[axis] = mid;
        split(left, leftCell);
        split(right, rightCell);
        return;
    }
    // The cluster takes its own copy of the numbers but only borrows the points.
    auto* chunk = new SensitivePoints(visual, points, indices);
    // The box is taken from the points and not from the cell, which may be mostly empty; widening
    // it gives even a single point a box with volume.
    for (const std::uint32_t i : indices)
        chunk->box.addPoint(points[i]);
    chunk->box.expand();
    chunk->box.updateCenter();
    add(chunk);
}

Result PointCloudObject::select(const visual::Ray& ray)
{
    Result r = PrimitiveContainer::select(ray.transformed(inverseWorldPose));
    // The visual and the point's index were already set by the cluster that was hit.
    if (r.hit)
        r.point = worldPose * r.point;
    return r;
}

} // namespace vtl::selection

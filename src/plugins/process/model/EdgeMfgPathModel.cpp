/*
 * Collects edges clicked on a body into paths and turns them into shapes and parameters for an
 * operation. A click builds one shape, lengthened along tangent edges if that is switched on,
 * which then becomes a path of its own or is combined with a listed one, depending on the join
 * type. The paths live in pathList, whose count decides whether Generate is enabled. In feature
 * mode addPath also tries to give a path its feature shape, and setting that mode empties the
 * list.
 */
#include "plugins/process/model/EdgeMfgPathModel.h"

#include "plugins/process/model/PathListModel.h"

#include "geometry/FaceTools.h"
#include "geometry/MfgVectors.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureShapeBuilder.h"
#include "task/ProcessParams.h"

#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Vec.hxx>

#include <cassert>

namespace plugin::process {

namespace {

constexpr const char* kEdgeMfgPathWho = "EdgeMfgPathModel";
constexpr int VectorsPerEdge = 4;

// The face's outward normal where the edge starts (atEnd false) or ends, in
// the edge's orientation; empty where the surface has no normal.
std::optional<gp_Vec> normalAt(const TopoDS_Face& face, const TopoDS_Edge& edge, bool atEnd)
{
    double first = 0.0;
    double last = 0.0;
    // The curve is null when the edge has no parametric curve on this face, so there is no point
    // at which to take a normal.
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (pcurve.IsNull())
        return std::nullopt;
    const bool forward = edge.Orientation() != TopAbs_REVERSED;
    // The curve's parameters ignore the edge's orientation, so a reversed edge ends at first. With
    // a range of 0 to 5, the end lies at 5 for a forward edge and at 0 for a reversed one.
    const double t = (atEnd == forward) ? last : first;
    const gp_Pnt2d uv = pcurve->Value(t);
    gp_Pnt point;
    gp_Vec normal;
    BRepGProp_Face(face).Normal(uv.X(), uv.Y(), point, normal);
    // At a degenerate point such as a cone's apex the normal can have no length. gp_Vec::Angle,
    // which TangentContinuation calls on the result, throws for such a vector.
    if (normal.Magnitude() < 1e-12)
        return std::nullopt;
    return normal;
}

} // namespace

EdgeMfgPathModel::EdgeMfgPathModel() : pathList(new PathListModel(this))
{
    if (auto* mouse = vtl::gui::MouseHandler::Get()) {
        connect(mouse, &vtl::gui::MouseHandler::faceEdgeClicked, this, &EdgeMfgPathModel::faceEdgeClicked);
        connect(mouse, &vtl::gui::MouseHandler::faceEdgeHovered, this,
                [](uint, uint, const TopoDS_Edge&, double) {});
    }
    // isGenerateEnabled depends on the number of paths, so a changed count is passed on as a
    // changed generate state.
    connect(pathList, &PathListModel::pathCountChanged, this, &MfgModel::generateEnabledChanged);
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometrySelectModel::Edge);
}

EdgeMfgPathModel::~EdgeMfgPathModel() = default;

void EdgeMfgPathModel::setJoinMergeType(JoinMergeType type)
{
    if (type == joinMergeType)
        return;
    joinMergeType = type;
    emit joinMergeTypeChanged();
}

QStringList EdgeMfgPathModel::getJoinMergeTypeNames() const
{
    return {tr("None"), tr("Join And Merge Vector"), tr("Join Only"), tr("Join When Vector Same")};
}

void EdgeMfgPathModel::setAutoSelectTangentEdge(bool on)
{
    if (on == autoSelectTangentEdge)
        return;
    autoSelectTangentEdge = on;
    emit autoSelectTangentEdgeChanged();
}

void EdgeMfgPathModel::faceEdgeClicked(uint bodyId, uint faceIndex, const TopoDS_Edge& edge, double param, int button,
                                       int)
{
    if (button != Qt::LeftButton)
        return;
    // A signal handler: a failure is logged, never passed on to Qt.
    vtl::gui::Guarded(kEdgeMfgPathWho, "adding the clicked edge", [&] {
        // Built before any other test, so a face that cannot be found throws here and leaves the
        // list as it was.
        vtl::task::EdgeMfgShape shape = buildEdgeShape(bodyId, faceIndex, edge);
        const auto& listed = pathList->getMfgShapes();
        // The first path needs no join partner, so the join type and the editing state are not
        // consulted.
        if (listed.empty()) {
            addPath(std::move(shape));
            return;
        }
        if (pathList->isEditing())
            return;
        // A click on a spot that a listed path already covers is ignored. The test uses the
        // clicked edge and parameter, not the tangent edges that were added to the shape.
        for (const auto& path : listed)
            if (path.contains(edge, param))
                return;
        if (joinMergeType == NoJoin)
            addPath(std::move(shape));
        else
            combineAdd(shape, joinMergeType);
    });
}

// Walks from the end of the edge to neighbouring faces as long as both the edge and the face
// normal carry on within maxAngle, in radians. The result lists face index and edge in walking
// order and leaves out the starting edge. It is empty if the body, the face or the first normal is
// not available.
std::vector<std::pair<unsigned, TopoDS_Edge>> EdgeMfgPathModel::TangentContinuation(unsigned bodyId,
                                                                                    unsigned faceIndex,
                                                                                    const TopoDS_Edge& edge,
                                                                                    double maxAngle)
{
    std::vector<std::pair<unsigned, TopoDS_Edge>> continuation;
    auto* body = vtl::gui::LookupObject<vtl::layout::Body>(bodyId);
    if (!body)
        return continuation;
    body->ensureShapeLoaded();
    TopoDS_Face face;
    if (!vtl::gui::LookupBodyFace(bodyId, faceIndex, face, kEdgeMfgPathWho))
        return continuation;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    // Built once for the whole body, since each step of the walk looks up neighbours in it.
    TopExp::MapShapesAndAncestors(body->getShape(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);

    // The starting edge counts as visited, which ends the walk on a closed ring. On a ring of four
    // edges a, b, c, d, starting at a, it adds b, c and d, meets a again and stops with three
    // entries.
    std::vector<TopoDS_Edge> visited{edge};
    TopoDS_Edge current = edge;
    std::optional<gp_Vec> normal = normalAt(face, current, true);
    if (!normal)
        return continuation;
    for (bool appended = true; appended;) {
        appended = false;
        for (const TopoDS_Face& next : vtl::geometry::GetAdjacentFace(edgeFaces, face, true)) {
            const auto c1 = vtl::geometry::GetC1Edge(next, current, maxAngle);
            if (!c1)
                continue;
            // The normal where the candidate starts is compared with the one where the current
            // edge ends. With maxAngle 0.1, normals 0.05 apart let the walk go on, while 0.2 apart
            // rules the candidate out.
            const std::optional<gp_Vec> startNormal = normalAt(next, c1->first, false);
            if (!startNormal || normal->Angle(*startNormal) > maxAngle)
                continue;
            bool seen = false;
            // IsSame disregards orientation, so an edge met again in the opposite direction is
            // recognised too.
            for (const TopoDS_Edge& old : visited)
                seen = seen || old.IsSame(c1->first);
            if (!seen) {
                continuation.emplace_back(unsigned(body->getFaceIndex(next)), c1->first);
                visited.push_back(c1->first);
                face = next;
                current = c1->first;
                normal = normalAt(face, current, true);
                // Without a normal at its end the new edge stays in the result, but the walk
                // stops. This also keeps the dereference of normal in the next round valid.
                appended = normal.has_value();
            }
            // The first neighbour that fits decides the step. face and current may have changed,
            // so the remaining neighbours of the old face no longer apply; if the edge was seen
            // before, appended is still false and the walk ends.
            break;
        }
    }
    return continuation;
}

vtl::task::EdgeMfgShape EdgeMfgPathModel::buildEdgeShape(unsigned bodyId, unsigned faceIndex,
                                                         const TopoDS_Edge& edge) const
{
    std::vector<std::pair<unsigned, TopoDS_Edge>> chain;
    if (autoSelectTangentEdge)
        chain = TangentContinuation(bodyId, faceIndex, edge, TangentAngle);
    // Taken before the clicked edge is inserted, since the chain is never empty afterwards. Two
    // tangent edges give true and a shape of three vector sets; none gives false and one set.
    const bool extended = !chain.empty();
    // The clicked edge goes to the front, so the sets follow the walk from the click onwards.
    chain.insert(chain.begin(), {faceIndex, edge});
    std::vector<vtl::geometry::MfgVectors> sets;
    for (const auto& [index, piece] : chain) {
        TopoDS_Face face;
        // One missing face gives up the whole shape. faceEdgeClicked runs this inside its guard,
        // which logs the exception.
        if (!vtl::gui::LookupBodyFace(bodyId, index, face, kEdgeMfgPathWho))
            throw std::runtime_error("the clicked face is not one of the body's");
        sets.emplace_back(piece, face, VectorsPerEdge);
    }
    vtl::task::EdgeMfgShape shape(std::move(sets), bodyId);
    if (extended)
        shape.setClosed(true);
    return shape;
}

void EdgeMfgPathModel::addPath(vtl::task::EdgeMfgShape shape)
{
    if (featureOperation) {
        std::vector<TopoDS_Edge> edges;
        for (const auto& set : shape.getMfgVectors())
            edges.push_back(set.getEdge());
        if (edges.empty())
            return;
        // The feature's direction is taken from the vector at the start of the path. In feature
        // mode a path with no edges or no such vector is not listed.
        const auto vector = shape.tryGetMfgVector(shape.getStart());
        if (!vector)
            return;
        const auto& d = vector->originDir;
        // If no feature shape comes back, the path is still listed, just without one.
        if (auto feature = vtl::task::FeatureShapeBuilder::Create(edges, gp_Dir(d.x, d.y, d.z),
                                                                 vtl::physics::GetWorldPose(shape.getAnchorId())))
            shape.setFeatureShape(std::move(feature));
    }
    pathList->addMfgShape(std::move(shape));
}

// Tries to combine the shape with one listed path and lists it separately if none accepts it. The
// list must not be empty, which faceEdgeClicked ensures by handling the first path itself.
void EdgeMfgPathModel::combineAdd(const vtl::task::EdgeMfgShape& shape, JoinMergeType type)
{
    const auto& listed = pathList->getMfgShapes();
    assert(!listed.empty() && "!mfgShapes.empty()");
    // Runs from the last row to the first, so a later row is preferred when several would accept
    // the shape. The signed index lets the loop end at -1.
    for (int row = int(listed.size()) - 1; row >= 0; --row) {
        const vtl::task::EdgeMfgShape& path = listed[std::size_t(row)];
        std::optional<vtl::task::EdgeMfgShape> combined;
        QString text;
        if (type == JoinAndMerge) {
            combined = path.merge(shape);
            text = tr("Merge Add Paths");
        } else if (type == Join) {
            combined = path.join(shape);
            text = tr("Join Add Paths");
        } else {
            combined = path.joinWhenSameDir(shape);
            text = tr("Join Add Paths With Same Direction");
        }
        if (!combined)
            continue;
        combined->setClosed(true);
        // Adding the combined path and removing the old one share a macro, so one undo brings back
        // the earlier list.
        pathList->beginUndoMacro(text);
        addPath(std::move(*combined));
        // row was fixed before the addition, so this counts on the new path leaving the earlier
        // rows where they are. The reference path points into the list and is not used once the
        // list has changed.
        pathList->removePath(row);
        pathList->endUndoMacro();
        return;
    }
    addPath(shape);
}

void EdgeMfgPathModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_edgeoperation");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_edgeoperation\"");
    const vtl::task::EdgeOperationParams params(element);
    // Must come before the paths are set, because it clears the list and would wipe them out.
    setGenerateFeatureOperation(params.generateFeatureOperation);
    pathList->setMfgShapes(params.mfgShapes);
    emit dataLoaded();
}

bool EdgeMfgPathModel::isGenerateEnabled() const { return pathList->pathCount() > 0; }

std::vector<std::shared_ptr<vtl::task::MfgShape>> EdgeMfgPathModel::createMfgShapes()
{
    return pathList->sharedCopies(featureOperation);
}

std::unique_ptr<vtl::task::ProcessParams> EdgeMfgPathModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::EdgeOperationParams>();
    params->generateFeatureOperation = featureOperation;
    // Each path is copied, so later edits in the list do not reach parameters that were already
    // handed out.
    for (const auto& path : pathList->getMfgShapes())
        params->mfgShapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(path));
    return params;
}

void EdgeMfgPathModel::setGenerateFeatureOperation(bool on)
{
    pathList->setFeatureMode(on);
    // Comes before the comparison below, so the list is emptied even when the mode stays the same.
    // loadOperation thus starts from an empty list in either case.
    pathList->clear();
    if (on == featureOperation)
        return;
    featureOperation = on;
    emit generateFeatureOperationChanged();
}

} // namespace plugin::process

#include "moc_EdgeMfgPathModel.cpp"

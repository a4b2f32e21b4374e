/*
 * Keeps a list of picked edges in step with their overlays and direction arrows in the 3D scene.
 * Clicks pass a filter on the body and a duplicate test before they become rows, and stored
 * records go through the same checks in addEdge. In AutoExtend mode a click on a face edge then
 * walks from face to face and adds rows while the edges and the faces stay tangent. The row vector
 * and the set of face-edge keys describe the same rows and must change together.
 */
#include "qmlgui/model/EdgeListModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/FaceTools.h"
#include "layout/Body.h"

#include <BRepAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <memory>
#include <stdexcept>
#include <numbers>

namespace vtl::gui {

namespace {

constexpr const char* kEdgeListWho = "Edge list";

// The parameter at which the edge ends, or starts, in its own orientation.
double endParameter(const TopoDS_Edge& edge)
{
    const BRepAdaptor_Curve curve(edge);
    // The adaptor's parameters follow the underlying curve and ignore orientation. On an edge with
    // the range 0 to 10 the end is at 10 when it is forward and at 0 when it is reversed.
    return edge.Orientation() == TopAbs_FORWARD ? curve.LastParameter() : curve.FirstParameter();
}

// The counterpart of endParameter: a reversed edge with the range 0 to 10 starts at 10.
double startParameter(const TopoDS_Edge& edge)
{
    const BRepAdaptor_Curve curve(edge);
    return edge.Orientation() == TopAbs_FORWARD ? curve.FirstParameter() : curve.LastParameter();
}

} // namespace

// The multiplication binds before the xor, and unsigned overflow simply wraps. The order of the
// fields counts: with body 0, face 1 and edge 2 give 1000001, while face 2 and edge 1 give
// 2000007.
std::size_t EdgeListModel::FaceEdgeHash::operator()(const FaceEdgeKey& k) const noexcept
{
    std::size_t h = k.bodyId;
    h = h * 1000003u ^ k.faceIndex;
    h = h * 1000003u ^ k.edgeIndex;
    return h;
}

EdgeListModel::EdgeListModel(QObject* parent) : EdgeListModel(false, false, false, parent) {}

EdgeListModel::EdgeListModel(bool showDirection, bool singleBodyOnly, bool solidBodiesOnly, QObject* parent)
    : QAbstractListModel(parent)
    , showDirection(showDirection)
    , singleBodyOnly(singleBodyOnly)
    , solidBodiesOnly(solidBodiesOnly)
{
    // The connections last as long as the model, but the handlers test active at each click, and
    // it starts out false, so nothing is picked until setActive(true).
    MouseHandler* mouse = MouseHandler::Get();
    connect(mouse, &MouseHandler::faceEdgeClicked, this,
            [this](uint bodyId, uint faceIndex, const TopoDS_Edge&, double, int, int) {
                if (active)
                    Guarded(kEdgeListWho, "a face-edge click", [&] { onFaceEdgeClicked(bodyId, faceIndex); });
            });
    connect(mouse, &MouseHandler::curveEdgeClicked, this, [this](uint bodyId, const TopoDS_Edge&, double, int, int) {
        if (active)
            Guarded(kEdgeListWho, "a curve-edge click", [&] { onEdgeClicked(bodyId); });
    });
    // A list of solids' edges takes the edge under a curve drawn along it.
    connect(mouse, &MouseHandler::faceEdgeBehindCurveClicked, this,
            [this](uint bodyId, uint faceIndex, const TopoDS_Edge&, double, int, int) {
                // The explicit this is needed, because the constructor parameter of the same name
                // hides the member and is not captured.
                if (active && this->solidBodiesOnly)
                    Guarded(kEdgeListWho, "a click on a curve over a face edge",
                            [&] { onFaceEdgeClicked(bodyId, faceIndex); });
            });
}

EdgeListModel::~EdgeListModel()
{
    // An exception that left a destructor would end the program, so the scene calls run under the
    // guard.
    Guarded(kEdgeListWho, "removing the overlays", [&] {
        GeometryScene& scene = GeometryScene::Get();
        for (const EdgeData& row : edges)
            scene.removeGeneratedEdge(row.bodyId, row.edge);
        clearSelection();
    });
}

int EdgeListModel::rowCount(const QModelIndex&) const { return int(edges.size()); }

QVariant EdgeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || std::size_t(index.row()) >= edges.size())
        return {};
    const EdgeData& row = edges[std::size_t(index.row())];
    // Looked up by id at each call and not kept as a pointer, so a row whose body is not found
    // still gets its text, with an empty name.
    const auto* body = LookupObject<layout::Body>(row.bodyId);
    const QString name = body ? QString::fromStdString(body->getFullName()) : QString();
    // Edge 2 on face 3 of a body named Box reads "Box - face 3 - edge 2"; without a face the
    // middle part is left out.
    if (row.faceIndex)
        return QStringLiteral("%1 - face %2 - edge %3").arg(name).arg(*row.faceIndex).arg(row.edgeIndex);
    return QStringLiteral("%1 - edge %2").arg(name).arg(row.edgeIndex);
}

void EdgeListModel::setActive(bool on)
{
    if (active == on)
        return;
    active = on;
    emit activeChanged();
}

// Tells whether edges of this body may be listed. With singleBodyOnly it also changes state: the
// first body to pass the other filters becomes the locked one, so a body they refuse can't take
// the lock.
bool EdgeListModel::acceptBody(uint bodyId)
{
    const std::vector<GeometryScene::VisualLink> chain = GeometryScene::Get().visualChain(bodyId);
    if (chain.empty())
        return false;
    if (solidBodiesOnly && chain.front().type != VisualType::Solid)
        return false;
    if (IsBelowRobotLink(chain))
        return false;
    if (!singleBodyOnly)
        return true;
    // The lock lasts for the model's life, whatever happens to the rows.
    if (lockedBodyId != 0)
        return bodyId == lockedBodyId;
    lockedBodyId = bodyId;
    return true;
}

// A face edge is identified by body, face and edge index. The border between two faces therefore
// has one key on each of them and can be listed once per face.
bool EdgeListModel::containsEdge(uint bodyId, std::optional<uint> faceIndex, uint edgeIndex,
                                 const TopoDS_Edge& edge) const
{
    if (faceIndex)
        return faceEdges.count({bodyId, *faceIndex, edgeIndex}) != 0;
    // Rows of curve bodies have no key in the set, so they are compared by shape. IsEqual includes
    // the orientation, unlike IsSame.
    for (const EdgeData& row : edges)
        if (row.bodyId == bodyId && !row.faceIndex && row.edge.IsEqual(edge))
            return true;
    return false;
}

void EdgeListModel::onEdgeClicked(uint _bodyId) { onEdgeClickedCommon(_bodyId, std::nullopt); }

void EdgeListModel::onFaceEdgeClicked(uint _bodyId, uint faceIndex) { onEdgeClickedCommon(_bodyId, faceIndex); }

void EdgeListModel::onEdgeClickedCommon(uint bodyId, std::optional<uint> faceIndex)
{
    if (!acceptBody(bodyId))
        return;
    // The edge and its index come from what the mouse handler holds about the last click, not from
    // the signal's arguments, so this has to run while that click is still the current one.
    const MouseHandler* mouse = MouseHandler::Get();
    const TopoDS_Edge edge = mouse->getClickedEdge();
    const unsigned index = mouse->getClickedEdgeIndex();
    if (containsEdge(bodyId, faceIndex, index, edge))
        return;
    // The clicked edge is listed before the walk starts, so a chain that comes round to it on the
    // same face finds it there and stops.
    insertEdge({bodyId, faceIndex, edge, index, false});
    // An edge of a curve body has no face to walk from and is not extended.
    if (selectionMode == SelectionMode::AutoExtend && faceIndex)
        extendEdge(bodyId, *faceIndex, edge);
}

void EdgeListModel::addEdge(uint bodyId, uint faceIndex, uint edgeIndex, bool reversed)
{
    if (!acceptBody(bodyId))
        return;
    TopoDS_Edge edge;
    if (faceIndex != 0) {
        // Stored records are outside input: a face or edge index that the
        // body does not have skips the record.
        TopoDS_Face face;
        if (!LookupBodyFace(bodyId, faceIndex, face, kEdgeListWho))
            return;
        // The shape is compared as well as the ids, so a body whose shape was replaced does not
        // get its edges from the old face.
        if (lastFace.bodyId != bodyId || lastFace.faceIndex != faceIndex || !lastFace.face.IsEqual(face)) {
            lastFace.bodyId = bodyId;
            lastFace.faceIndex = faceIndex;
            lastFace.face = face;
            lastFace.edges.Clear();
            // The map numbers edges from 1 in the order they are met and lists an edge that the
            // face uses twice, such as a seam, only once.
            TopExp::MapShapes(face, TopAbs_EDGE, lastFace.edges);
        }
        const TopTools_IndexedMapOfShape& faceEdgeMap = lastFace.edges;
        // Valid indexes run from 1 to Extent: on a face with 4 edges, 4 is accepted while 0 and 5
        // are refused. Testing first also keeps the map's own range error from being raised.
        if (edgeIndex == 0 || edgeIndex > unsigned(faceEdgeMap.Extent())) {
            AppLogger::inst().warn(common::format("{}: face {} of body {} has no edge {}", kEdgeListWho, faceIndex, bodyId,
                                                  edgeIndex));
            return;
        }
        edge = TopoDS::Edge(faceEdgeMap(int(edgeIndex)));
    } else {
        auto* body = LookupObject<layout::Body>(bodyId);
        if (!body)
            return;
        body->ensureShapeLoaded();
        TopTools_IndexedMapOfShape curveEdges;
        TopExp::MapShapes(body->getShape(), TopAbs_EDGE, curveEdges);
        if (curveEdges.IsEmpty())
            return;
        // The record's edgeIndex does not choose the edge here; it is only stored in the row.
        edge = TopoDS::Edge(curveEdges(1));
    }
    // Stored records use 0 for no face, while rows use an empty optional. Without this step the
    // row would be keyed and labelled as an edge of face 0.
    const std::optional<uint> face = faceIndex != 0 ? std::optional<uint>(faceIndex) : std::nullopt;
    if (containsEdge(bodyId, face, edgeIndex, edge))
        return;
    insertEdge({bodyId, face, edge, edgeIndex, reversed});
}

// The single place where rows are added. It does not look for duplicates, so callers ask
// containsEdge first.
void EdgeListModel::insertEdge(EdgeData row)
{
    // The scene puts the arrow on the overlay, so the overlay goes first.
    GeometryScene& scene = GeometryScene::Get();
    scene.addGeneratedEdge(row.bodyId, row.edge);
    if (showDirection)
        scene.addEdgeArrow(row.bodyId, row.edge, row.reversed);
    // The count before the insertion is the new row's index, and it serves as both first and last:
    // with 3 rows present, row 3 is announced.
    const int n = rowCount();
    beginInsertRows(QModelIndex(), n, n);
    // The key is taken from the row before the move below, after which the row's content must not
    // be relied on.
    if (row.faceIndex)
        faceEdges.insert({row.bodyId, *row.faceIndex, row.edgeIndex});
    edges.push_back(std::move(row));
    endInsertRows();
    emit edgeCountChanged();
}

// Grows the list from a clicked edge. At the end of the current edge it asks the neighbouring
// faces for an edge that runs on from it, takes the first one whose face normal also fits, and
// goes on from there. It stops when no neighbour qualifies or when the next edge is already
// listed. Rows are added as the walk proceeds, so an early end keeps them.
void EdgeListModel::extendEdge(uint bodyId, uint faceIndex, const TopoDS_Edge& clicked)
{
    auto* body = LookupObject<layout::Body>(bodyId);
    TopoDS_Face current;
    if (!body || !LookupBodyFace(bodyId, faceIndex, current, kEdgeListWho))
        return;
    // An OpenCASCADE failure ends the chain where it got to.
    try {
        // Built once from the whole body, because the walk may reach faces far from the clicked
        // one.
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(body->getShape(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        // tangentAngle is in degrees and the comparisons are in radians: the default 5 becomes
        // about 0.087.
        const double theta = tangentAngle * std::numbers::pi / 180.0;
        // Per face, at its first use: its neighbours.
        struct FaceLookups
        {
            std::vector<TopoDS_Face> adjacent;
        };
        // The two containers grow together: the face with number n in the map, which counts from
        // 1, has its entry at n - 1 in the vector. The unique_ptr keeps an entry in place when the
        // vector reallocates, so pointers handed out stay valid.
        TopTools_IndexedMapOfShape seenFaces;
        std::vector<std::unique_ptr<FaceLookups>> lookups;
        auto lookupsOf = [&](const TopoDS_Face& face) -> const FaceLookups* {
            int number = seenFaces.FindIndex(face);
            if (number == 0) {
                number = seenFaces.Add(face);
                lookups.push_back(
                    std::make_unique<FaceLookups>(FaceLookups{geometry::GetAdjacentFace(edgeFaces, face, true)}));
            }
            // Kept for the orientation they were made with.
            return seenFaces(number).IsEqual(face) ? lookups[std::size_t(number - 1)].get() : nullptr;
        };
        auto continuation = [&](const TopoDS_Face& face, const TopoDS_Edge& from) {
            return geometry::GetC1Edge(face, from, theta);
        };
        // Takes the result for a face that comes back with the other orientation. It lives outside
        // the lambda because a reference to it is returned, and the next such call overwrites it.
        std::vector<TopoDS_Face> uncached;
        auto neighbours = [&](const TopoDS_Face& face) -> const std::vector<TopoDS_Face>& {
            if (const FaceLookups* known = lookupsOf(face))
                return known->adjacent;
            uncached = geometry::GetAdjacentFace(edgeFaces, face, true);
            return uncached;
        };
        TopoDS_Edge edge = clicked;
        gp_Vec normal = geometry::GetFaceNormal(current, edge, endParameter(edge));
        for (;;) {
            bool found = false;
            for (const TopoDS_Face& candidate : neighbours(current)) {
                const auto next = continuation(candidate, edge);
                if (!next)
                    continue;
                // From here to the end of the loop body the name means the edge that was found and
                // hides the lambda above; next->second is that edge's index on the candidate.
                const TopoDS_Edge& continuation = next->first;
                // Taken at the start of the new edge, to be compared with the normal kept from the
                // end of the previous one, where the two edges meet.
                const gp_Vec candidateNormal =
                    geometry::GetFaceNormal(candidate, continuation, startParameter(continuation));
                // The edge may run straight on while the surface folds, so the normals are tested
                // too. With 5 degrees allowed, a turn of 4 passes and a turn of 90 does not. A
                // zero normal makes Angle raise, which the handler below catches.
                if (normal.Angle(candidateNormal) > theta)
                    continue;
                const uint index = uint(body->getFaceIndex(candidate));
                if (containsEdge(bodyId, index, next->second, continuation))
                    return;  // back at a listed edge: a closed loop went round once
                insertEdge({bodyId, index, continuation, next->second, false});
                current = candidate;
                edge = continuation;
                normal = geometry::GetFaceNormal(current, edge, endParameter(edge));
                found = true;
                // The first match wins. The list being iterated belongs to the face just left, so
                // the search restarts with the neighbours of the new one.
                break;
            }
            if (!found)
                return;
        }
    } catch (const Standard_Failure& failure) {
        // The message pointer may be null, and an empty text then takes its place.
        AppLogger::inst().error(common::format("{}: extending the chain failed: {}", kEdgeListWho,
                                               failure.GetMessageString() ? failure.GetMessageString() : ""));
    } catch (const std::exception& e) {
        AppLogger::inst().error(common::format("{}: extending the chain failed: {}", kEdgeListWho, e.what()));
    }
}

void EdgeListModel::setShowDirection(bool show)
{
    if (show == showDirection)
        return;
    showDirection = show;
    GeometryScene& scene = GeometryScene::Get();
    for (const EdgeData& row : edges) {
        if (show)
            scene.addEdgeArrow(row.bodyId, row.edge, row.reversed);
        else
            scene.clearEdgeArrow(row.bodyId, row.edge);
    }
    emit showDirectionChanged();
}

void EdgeListModel::reverseEdge(uint index)
{
    if (index >= edges.size())
        return;
    setEdgeReversed(index, !edges[index].reversed);
    // setEdgeReversed emits nothing itself, so only a reversal made through this method is
    // announced.
    emit edgeReversed();
}

void EdgeListModel::setEdgeReversed(uint index, bool reversed)
{
    if (index >= edges.size())
        return;
    EdgeData& row = edges[index];
    row.reversed = reversed;
    // While arrows are hidden only the flag changes; setShowDirection(true) later draws each arrow
    // from its row's flag.
    if (showDirection) {
        GeometryScene& scene = GeometryScene::Get();
        scene.clearEdgeArrow(row.bodyId, row.edge);
        scene.addEdgeArrow(row.bodyId, row.edge, row.reversed);
    }
}

void EdgeListModel::forgetRow(const EdgeData& row)
{
    if (row.faceIndex)
        faceEdges.erase({row.bodyId, *row.faceIndex, row.edgeIndex});
}

void EdgeListModel::removeEdge(uint index)
{
    // The pane passes the row the user acted on; a row that is not there is
    // logged and changes nothing.
    Guarded(kEdgeListWho, "removing an edge", [&] {
        if (index >= edges.size())
            throw std::logic_error("index < edges.size()");
        // The overlay is found through the row, so it has to go while the row still exists.
        GeometryScene::Get().removeGeneratedEdge(edges[index].bodyId, edges[index].edge);
        beginRemoveRows(QModelIndex(), int(index), int(index));
        // The key is built from the row and must go before the row is erased. A key left behind
        // would make a later pick of the same edge look like a duplicate.
        forgetRow(edges[index]);
        edges.erase(edges.begin() + index);
        endRemoveRows();
        emit edgeCountChanged();
    });
}

void EdgeListModel::clear()
{
    // Overlays are removed while the rows that name them are still there; the vector and the key
    // set are then emptied inside one model reset, so views do not see them half cleared.
    GeometryScene& scene = GeometryScene::Get();
    for (const EdgeData& row : edges)
        scene.removeGeneratedEdge(row.bodyId, row.edge);
    beginResetModel();
    edges.clear();
    faceEdges.clear();
    endResetModel();
    emit edgeCountChanged();
}

void EdgeListModel::onItemSelected(uint index)
{
    if (index >= edges.size())
        return;
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    // Only the highlight in the scene changes; the rows and their overlays stay as they are.
    GeometryScene::Get().selectGeneratedEdge(edges[index].bodyId, edges[index].edge);
}

void EdgeListModel::clearSelection()
{
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    GeometryScene::Get().clearSelectedVisuals();
}

} // namespace vtl::gui

#include "moc_EdgeListModel.cpp"

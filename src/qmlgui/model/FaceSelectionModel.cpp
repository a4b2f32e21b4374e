/*
 * Keeps an ordered list of picked faces and makes the Qt rows and the scene highlight follow it. A
 * click goes through addFace, which checks the part, duplicates and, if required, an edge shared
 * with the last face, and may then expand the pick along a strip or over tangent faces. The
 * containers faces, listedFaces, faceIsoTypes and commonEdges describe the same selection, so a
 * change to the rows has to be carried through to the others. An expansion that fails keeps the
 * faces it had already added.
 */
#include "qmlgui/model/FaceSelectionModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/EdgeTools.h"
#include "geometry/FaceTools.h"
#include "geometry/GeometryUtils.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "physics/World.h"

#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace vtl::gui {

namespace {

constexpr const char* kFaceSelectionWho = "Face selection";

// Gives 0 for a body that is not found as well as for one without a parent.
std::uint32_t partOf(std::uint32_t bodyId)
{
    const auto* body = LookupObject<layout::Body>(bodyId);
    return body && body->isObjParentSet() ? body->getObjParentId() : 0;
}

// Whether the edge runs along u in the face's parameter space, with its end
// points there.
struct UVSpan
{
    gp_Pnt2d p1, p2;
    // Compares how far the ends lie apart in u and in v. From (0, 2) to (5, 3) that is 5 against
    // 1, so the edge runs along u. Equal distances count as along v.
    bool alongU() const { return std::abs(p2.Y() - p1.Y()) < std::abs(p2.X() - p1.X()); }
};

UVSpan spanOn(const TopoDS_Edge& edge, const TopoDS_Face& face)
{
    UVSpan span;
    BRep_Tool::UVPoints(edge, face, span.p1, span.p2);
    return span;
}

std::vector<TopoDS_Edge> wireEdges(const TopoDS_Face& face)
{
    std::vector<TopoDS_Edge> edges;
    // Only the outer boundary is used, so the edges of holes play no part in a strip. A face
    // without an outer wire gives an empty list, and the strip ends there.
    const TopoDS_Wire wire = geometry::GetOuterWire(face);
    if (wire.IsNull())
        return edges;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        edges.push_back(TopoDS::Edge(it.Current()));
    return edges;
}

FaceSelectionModel::CommonEdge makeCommonEdge(const TopoDS_Edge& edge, const TopoDS_Face& previous,
                                              const TopoDS_Face& face)
{
    FaceSelectionModel::CommonEdge common;
    double f = 0, l = 0;
    // Both calls write their range to f and l, which are dropped; the range kept in the result is
    // that of the 3D curve below.
    common.pcurveOnPrevious = BRep_Tool::CurveOnSurface(edge, previous, f, l);
    common.pcurveOnFace = BRep_Tool::CurveOnSurface(edge, face, f, l);
    common.curve = BRep_Tool::Curve(edge, common.first, common.last);
    return common;
}

// The body, its picked face and the map from its edges to their faces.
struct BodyFaces
{
    layout::Body* body = nullptr;
    TopoDS_Face picked;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;

    bool load(std::uint32_t bodyId, std::uint32_t faceIndex)
    {
        body = LookupObject<layout::Body>(bodyId);
        if (!body || !LookupBodyFace(bodyId, faceIndex, picked, kFaceSelectionWho))
            return false;
        // The map covers the whole body and not just the picked face, because an expansion moves
        // on to neighbours of neighbours.
        TopExp::MapShapesAndAncestors(body->getShape(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        return true;
    }
    const TopTools_ListOfShape* facesOf(const TopoDS_Edge& edge) const
    {
        // FindFromKey raises for an unknown key, so Contains is asked first. The pointer refers
        // into the map and is valid only as long as this object.
        return edgeFaces.Contains(edge) ? &edgeFaces.FindFromKey(edge) : nullptr;
    }
};

template <typename Work>
void guardedExpansion(const char* what, Work&& work)
{
    // An OpenCASCADE failure ends the expansion with what it added so far.
    try {
        work();
    } catch (const Standard_Failure& failure) {
        AppLogger::inst().error(common::format("{}: {} failed: {}", kFaceSelectionWho, what,
                                               failure.GetMessageString() ? failure.GetMessageString() : ""));
    } catch (const std::exception& e) {
        AppLogger::inst().error(common::format("{}: {} failed: {}", kFaceSelectionWho, what, e.what()));
    }
}

} // namespace

FaceSelectionModel::FaceSelectionModel(QObject* parent) : FaceSelectionModel(false, false, parent) {}

FaceSelectionModel::FaceSelectionModel(bool requireCommonEdge, bool showUVIndicator, QObject* parent)
    : QAbstractListModel(parent)
    , requireCommonEdge(requireCommonEdge)
    , showUVIndicator(showUVIndicator)
{
    connect(MouseHandler::Get(), &MouseHandler::faceClicked, this,
            [this](uint bodyId, uint faceIndex, int btn, int modifiers) {
                Guarded(kFaceSelectionWho, "a face click", [&] { onFaceClicked(bodyId, faceIndex, btn, modifiers); });
            });
}

FaceSelectionModel::~FaceSelectionModel()
{
    // The destructor must not let an exception out, so the clean-up, including the signal that
    // clear() emits, runs under the guard.
    Guarded(kFaceSelectionWho, "clearing the faces", [&] {
        if (showUVIndicator)
            GeometryScene::Get().deleteUVIndicator();
        clear();
    });
}

int FaceSelectionModel::rowCount(const QModelIndex&) const { return int(faces.size()); }

QVariant FaceSelectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || std::size_t(index.row()) >= faces.size())
        return {};
    const BodyFace& face = faces[std::size_t(index.row())];
    // The row shows the name of the part the body belongs to, not of the body. Face 7 of a part
    // named Plate reads "Plate - Face(7)", and a part that is not found leaves the name empty.
    const auto* part = LookupObject<layout::Part>(partOf(face.bodyId));
    return QStringLiteral("%1 - Face(%2)")
        .arg(part ? QString::fromStdString(part->getName()) : QString())
        .arg(face.faceIndex);
}

rob::PoseTemplate<double> FaceSelectionModel::getPartPose() const { return physics::GetWorldPose(partId); }

void FaceSelectionModel::setActive(bool on)
{
    if (active == on)
        return;
    active = on;
    emit activeChanged();
}

void FaceSelectionModel::setSingleSelection(bool on)
{
    if (singleSelection == on)
        return;
    // A longer list is not cut down here; the setting takes effect at the next click.
    singleSelection = on;
    emit singleSelectionChanged();
}

void FaceSelectionModel::onFaceClicked(uint bodyId, uint faceIndex, int btn, int)
{
    if (!active || bodyId == 0 || faceIndex == 0 || btn != 1)
        return;
    // Clearing first also resets partId, so the click may go to another part and is not asked for
    // an edge shared with the old face. addFace itself does not look at singleSelection.
    if (singleSelection && !faces.empty())
        clear();
    addFace(bodyId, faceIndex);
}

void FaceSelectionModel::showUVOn(const BodyFace& face)
{
    GeometryScene& scene = GeometryScene::Get();
    scene.showUVIndicator(scene.bodyFaceInWorld(face.bodyId, face.faceIndex));
}

void FaceSelectionModel::addFace(uint bodyId, uint faceIndex)
{
    if (bodyId == 0 || faceIndex == 0)
        return;
    TopoDS_Face picked;
    if (!LookupBodyFace(bodyId, faceIndex, picked, kFaceSelectionWho))
        return;
    const BodyFace face(bodyId, faceIndex);
    // The indicator follows the pick, also to a face refused below.
    if (showUVIndicator)
        showUVOn(face);
    const std::uint32_t part = partOf(bodyId);
    // The first face fixes the part, and faces of other parts are refused until the list is empty
    // again.
    if (partId == 0)
        partId = part;
    else if (part != partId)
        return;
    if (listed(face))
        return;
    // This test comes last because it also records the edge it finds. Run any earlier, it could
    // leave an entry in commonEdges for a face that is then refused.
    if (!faces.empty() && requireCommonEdge && !computeCommonEdge(faces.back(), face))
        return;
    appendRow(face);
    // Only the picked face takes the direction set by the user; faces added by an expansion start
    // with None.
    faceIsoTypes.emplace(face, extendDirection);
    if (selectionMode == SelectionMode::ExpandToAdjacent)
        guardedExpansion("the adjacent strip", [&] { addFirstAdjacentFaces(bodyId, faceIndex); });
    else if (selectionMode == SelectionMode::ExpandToTangent)
        guardedExpansion("the tangent faces", [&] { addTangentFaces(bodyId, faceIndex); });
    emit faceChanged();
    setFacesColor(-1);
}

void FaceSelectionModel::appendRow(const BodyFace& face)
{
    const int n = rowCount();
    beginInsertRows(QModelIndex(), n, n);
    faces.push_back(face);
    // A count and not a flag: addFaces does not filter duplicates, so a face may have two rows,
    // and removing one must leave it listed.
    ++listedFaces[face];
    endInsertRows();
}

void FaceSelectionModel::addSelectedFace(const BodyFace& face)
{
    appendRow(face);
    faceIsoTypes.emplace(face, IsoType::None);
}

// Goes through the edges of the previous face until one also has a curve on the other face's
// surface, and records the first such edge. Returns false when either face can't be looked up, no
// edge is shared or the search fails.
bool FaceSelectionModel::computeCommonEdge(const BodyFace& previous, const BodyFace& face)
{
    TopoDS_Face a, b;
    if (!LookupBodyFace(previous.bodyId, previous.faceIndex, a, kFaceSelectionWho) ||
        !LookupBodyFace(face.bodyId, face.faceIndex, b, kFaceSelectionWho))
        return false;
    bool found = false;
    guardedExpansion("finding the shared edge", [&] {
        for (TopExp_Explorer it(a, TopAbs_EDGE); it.More() && !found; it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            // The edge carries a curve on the very surface of the other face.
            if (!geometry::GetCurveOnSurface(edge, b))
                continue;
            // The key is the later face of the pair, so an entry describes how a face joins the
            // one before it. An existing entry would be kept, since emplace does not overwrite.
            commonEdges.emplace(face, makeCommonEdge(edge, a, b));
            found = true;
        }
    });
    return found;
}

// One step of a strip: the face across `edge` from `from`, when it is taken.
struct FaceSelectionModel::StripStep
{
    TopoDS_Face face;
    TopoDS_Edge edge;  // the edge the strip entered by
    BodyFace row;
    UVSpan span;       // of `edge` on `face`
};

// Grows the pick into a strip one face wide. It finds the boundary edge of the picked face that
// lies furthest in the extend direction, crosses it, and on each new face looks for a parallel
// edge to leave by. Listed faces are not entered again, so a closed ring of faces ends as well.
void FaceSelectionModel::addFirstAdjacentFaces(uint bodyId, uint faceIndex)
{
    BodyFaces shape;
    if (!shape.load(bodyId, faceIndex))
        return;
    layout::Body* body = shape.body;
    const TopoDS_Face& picked = shape.picked;

    // None goes the way NegativeV does.
    const bool useU = IsoDirectionOrderModel::IsU(extendDirection);
    const bool positive = IsoDirectionOrderModel::IsPositive(extendDirection);
    std::optional<TopoDS_Edge> leaving;
    // Starts at the worst possible value, so that the first suitable edge wins. It has to be
    // lowest(), because min() is the smallest positive double.
    double best = positive ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    for (const TopoDS_Edge& edge : wireEdges(picked)) {
        const UVSpan span = spanOn(edge, picked);
        if (span.alongU() == useU)
            continue;  // with useU only edges along v count, and the other way round
        // The middle of the edge along the direction of travel. In u, an edge with ends at 4 and 6
        // lies at 5; it beats one at 0 when the direction is positive and loses to it when
        // negative.
        const double position =
            useU ? (span.p1.X() + span.p2.X()) / 2 : (span.p1.Y() + span.p2.Y()) / 2;
        if (positive ? position > best : position < best) {
            best = position;
            leaving = edge;
        }
    }
    if (!leaving)
        return;

    // The face across `edge` from `from` that the edge covers for more than
    // half its extent, appended with its shared edge.
    auto processAdjacentFace = [&](const TopoDS_Edge& edge, const TopoDS_Face& from) -> std::optional<StripStep> {
        const TopTools_ListOfShape* across = shape.facesOf(edge);
        if (!across)
            return std::nullopt;
        for (TopTools_ListOfShape::Iterator it(*across); it.More(); it.Next()) {
            const TopoDS_Face& candidate = TopoDS::Face(it.Value());
            // The list of faces at an edge includes the one the strip comes from. IsSame finds it
            // whichever orientation it has in the list.
            if (candidate.IsSame(from))
                continue;
            const BodyFace row(bodyId, std::uint32_t(body->getFaceIndex(candidate)));
            if (listed(row))
                continue;
            GProp_GProps props;
            // For surface properties the mass is the area. The last argument keeps any
            // triangulation out of it, so the result does not depend on the display mesh.
            BRepGProp::SurfaceProperties(candidate, props, false, false);
            if (props.Mass() < minFaceArea)
                continue;
            const UVSpan span = spanOn(edge, candidate);
            double umin = 0, umax = 0, vmin = 0, vmax = 0;
            BRepTools::UVBounds(candidate, umin, umax, vmin, vmax);
            // The share of the face's extent that the edge spans in its own direction. An edge
            // from u 0 to 6 on a face from u 0 to 10 covers 0.6 and qualifies; one from 0 to 5
            // covers exactly 0.5 and does not.
            const double coverage = span.alongU() ? std::abs(span.p2.X() - span.p1.X()) / std::abs(umax - umin)
                                                  : std::abs(span.p2.Y() - span.p1.Y()) / std::abs(vmax - vmin);
            // Written as a negation so that NaN, which 0 divided by 0 gives on a face without
            // extent, is refused too.
            if (!(coverage > 0.5))
                continue;
            appendRow(row);
            faceIsoTypes.emplace(row, IsoType::None);
            commonEdges.emplace(row, makeCommonEdge(edge, from, candidate));
            return StripStep{candidate, edge, row, span};
        }
        return std::nullopt;
    };

    // Each face of the strip records the direction from the edge it was
    // entered by towards the edge the strip leaves by; the last keeps None.
    auto lookForExtendingEdge = [&](const StripStep& current) -> std::optional<StripStep> {
        for (const TopoDS_Edge& candidate : wireEdges(current.face)) {
            // Without this the strip would consider going back through the edge it came in by.
            if (candidate.IsSame(current.edge))
                continue;
            const UVSpan r = spanOn(candidate, current.face);
            if (r.alongU() != current.span.alongU())
                continue;  // only edges parallel to the one the strip came in by
            // This call appends the row when it succeeds, so the first parallel edge that leads to
            // an acceptable face settles the way and the others are not tried.
            std::optional<StripStep> next = processAdjacentFace(candidate, current.face);
            if (!next)
                continue;
            const UVSpan& q = current.span;
            IsoType& type = faceIsoTypes[current.row];
            // Edges along u mean that the strip travels in v. The sums order the midpoints without
            // halving them: entered at v 0 and left at v 1, the sums are 0 and 2, which gives
            // PositiveV.
            if (q.alongU())
                type = q.p1.Y() + q.p2.Y() < r.p1.Y() + r.p2.Y() ? IsoType::PositiveV : IsoType::NegativeV;
            else
                type = q.p1.X() + q.p2.X() < r.p1.X() + r.p2.X() ? IsoType::PositiveU : IsoType::NegativeU;
            return next;
        }
        return std::nullopt;
    };
    // The strip's recursion, walked as a loop.
    for (std::optional<StripStep> current = processAdjacentFace(*leaving, picked); current;)
        current = lookForExtendingEdge(*current);
}

// Spreads breadth first from the picked face over its edges. Tangency is tested between direct
// neighbours only, so the region can bend far away from the pick as long as each joint is smooth.
void FaceSelectionModel::addTangentFaces(uint bodyId, uint faceIndex)
{
    BodyFaces shape;
    if (!shape.load(bodyId, faceIndex))
        return;
    std::deque<TopoDS_Face> queue{shape.picked};
    // The map compares with IsSame, so a face met again with the other orientation still counts as
    // visited.
    TopTools_IndexedMapOfShape visited;
    visited.Add(shape.picked);
    while (!queue.empty()) {
        // A copy is needed, because pop_front destroys the element a reference would point to.
        const TopoDS_Face current = queue.front();
        queue.pop_front();
        for (TopExp_Explorer it(current, TopAbs_EDGE); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            const TopTools_ListOfShape* across = shape.facesOf(edge);
            if (!across)
                continue;
            for (TopTools_ListOfShape::Iterator f(*across); f.More(); f.Next()) {
                // Marked at the first meeting: a face met across a sharp edge
                // first is not tried again across a tangent one.
                if (visited.Contains(f.Value()))
                    continue;
                visited.Add(f.Value());
                const TopoDS_Face& next = TopoDS::Face(f.Value());
                const BodyFace row(bodyId, std::uint32_t(shape.body->getFaceIndex(next)));
                // A face that was already listed is neither added nor queued, so the spread does
                // not pass through it.
                if (!listed(row) && geometry::AreFacesTangent(current, next, edge)) {
                    addSelectedFace(row);
                    queue.push_back(next);
                }
            }
        }
    }
}

void FaceSelectionModel::addFaces(const std::vector<BodyFace>& list)
{
    // Filtered beforehand, because beginInsertRows needs to know how many rows will come, and a
    // face that can't be looked up must not be among them.
    std::vector<BodyFace> valid;
    for (const BodyFace& face : list) {
        TopoDS_Face checked;
        if (LookupBodyFace(face.bodyId, face.faceIndex, checked, kFaceSelectionWho))
            valid.push_back(face);
    }
    if (valid.empty())
        return;
    partId = partOf(valid.front().bodyId);
    const int n = rowCount();
    // The last row is inclusive: with 2 rows present and 3 valid faces, rows 2 to 4 are announced.
    beginInsertRows(QModelIndex(), n, n + int(valid.size()) - 1);
    for (const BodyFace& face : valid) {
        faces.push_back(face);
        ++listedFaces[face];
    }
    endInsertRows();
    // Stored chains come back as they were picked: no direction imposed on
    // any face, each joined to the one before it by their shared edge.
    for (std::size_t i = 0; i < valid.size(); ++i) {
        faceIsoTypes[valid[i]] = IsoType::None;
        // The position in the whole list, so the first added face is joined to the face already
        // listed before it, if there is one.
        const std::size_t at = std::size_t(n) + i;
        if (requireCommonEdge && at > 0 && !containsCommonEdge(faces[at]))
            computeCommonEdge(faces[at - 1], faces[at]);
    }
    emit faceChanged();
    setFacesColor(-1);
}

void FaceSelectionModel::removeFace(uint index)
{
    if (index >= faces.size())
        return;
    // A copy, since the element is erased below while the face is still needed to update
    // listedFaces.
    const BodyFace face = faces[index];
    commonEdges.erase(face);
    // The next face's shared edge was with the face that goes.
    if (index + 1 < faces.size())
        commonEdges.erase(faces[index + 1]);
    faceIsoTypes.erase(face);
    beginRemoveRows(QModelIndex(), int(index), int(index));
    faces.erase(faces.begin() + index);
    if (--listedFaces[face] == 0)
        listedFaces.erase(face);
    endRemoveRows();
    // An empty list gives up its part, and the next pick may come from any other.
    if (faces.empty())
        partId = 0;
    emit faceChanged();
    setFacesColor(-1);
    if (showUVIndicator)
        GeometryScene::Get().hideUVIndicator();
}

void FaceSelectionModel::clear()
{
    GeometryScene& scene = GeometryScene::Get();
    scene.clearSelectedFaces();
    if (showUVIndicator)
        scene.hideUVIndicator();
    beginResetModel();
    faces.clear();
    listedFaces.clear();
    endResetModel();
    faceIsoTypes.clear();
    // As in removeFace, the next pick is free to choose the part.
    partId = 0;
    commonEdges.clear();
    emit faceChanged();
}

void FaceSelectionModel::reverse()
{
    if (faces.size() < 2)
        return;
    beginResetModel();
    std::reverse(faces.begin(), faces.end());
    endResetModel();
    // The list now runs the other way, so the direction stored for each face is turned as well.
    for (auto& [face, type] : faceIsoTypes)
        IsoDirectionOrderModel::Reverse(type);
    // The former last face now leads, and its turned direction becomes the setting for further
    // picks.
    extendDirection = faceIsoTypes[faces.front()];
    emit extendDirectionChanged();
    // Entries are keyed by the later face of a pair, and the reversal swaps which one that is. For
    // A, B, C the keys were B and C; for C, B, A they are B and A, so all of them are rebuilt.
    commonEdges.clear();
    for (std::size_t i = 1; i < faces.size(); ++i)
        computeCommonEdge(faces[i - 1], faces[i]);
}

// Repaints the whole list: the face at index gets the side highlight and the others the base one.
// Callers pass -1, which matches no row, to give all faces the base highlight.
void FaceSelectionModel::setFacesColor(int index)
{
    GeometryScene& scene = GeometryScene::Get();
    scene.clearSelectedFaces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (int(i) == index)
            scene.selectSideFace(faces[i].bodyId, faces[i].faceIndex);
        else
            scene.selectBaseFace(faces[i].bodyId, faces[i].faceIndex);
    }
}

void FaceSelectionModel::onItemSelected(uint index)
{
    if (index >= faces.size())
        return;
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    setFacesColor(int(index));
    if (showUVIndicator)
        showUVOn(faces[index]);
}

void FaceSelectionModel::clearSelection()
{
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    // The rows stay. Faces go back to the base highlight, so only the emphasis on a single item is
    // dropped.
    setFacesColor(-1);
    if (showUVIndicator)
        GeometryScene::Get().hideUVIndicator();
}

} // namespace vtl::gui

#include "moc_FaceSelectionModel.cpp"

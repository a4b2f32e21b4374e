/*
 * Turns an edge path into scene objects: a triangle strip through the tool directions, a pickable
 * line per used vector, a start arrow and the edge curves. Drawing asks the shape for path points
 * and vectors, evaluates them on their edges inside DrawGuarded, and appends the results, so a
 * redraw has to clear the last drawing first. Colours are written to the sections that a draw
 * creates and so must follow it. Child visuals are deleted through the Scene, the two manual
 * objects through the scene manager. A selected vector is either borrowed from the drawn list or
 * made for the occasion.
 */
#include "visual/VectorBand.h"

#include "visual/DrawGuard.h"
#include "visual/Scene.h"

#include "geometry/EdgeTools.h"
#include "selection/VisualSelection.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <Ogre.h>

#include <cassert>
#include <cmath>

namespace vtl::visual {

namespace {

using PosD = rob::PosTemplate<double>;
using VecD = rob::Vec3Template<double>;

// Vector lines and ribbon share this length, so a line spans the ribbon from the edge to its outer
// rim.
constexpr double VectorLength = 25;

Ogre::SceneManager* bandSceneManager() { return Scene::Get()->GetSceneManager(); }

// The colour lives in the sections, not in the material. Clearing the object drops its sections,
// so call this after the strip has been drawn again.
void setSectionColour(Ogre::ManualObject* object, float r, float g, float b, float a)
{
    if (!object)
        return;
    for (auto* section : object->getSections())
        section->setCustomParameter(0, Ogre::Vector4(r, g, b, a));
}

// The band's two vertices at one path point: the point on the edge and the
// tip of its tool direction, with the normal across the band. A direction
// along the tangent gives no normal: the segment is drawn all the same.
bool addBandVertices(Ogre::ManualObject* object, const task::EdgeMfgShape& shape,
                     const task::EdgeMfgShape::PathPoint& point)
{
    // Lookups and evaluation come before the first position call: a point that fails adds no
    // vertex, and the strip keeps its pairs of edge point and tip.
    return DrawGuarded("a band point", [&] {
        const TopoDS_Edge& edge = shape.getMfgVectors().at(std::size_t(point.edgeIndex)).getEdge();
        const geometry::MfgVector vector = shape.getMfgVector(point);
        const PosD p = vector.getPos(edge);
        const VecD t(vector.getEdgeTangent(edge));
        const VecD d(vector.getDir(edge));
        VecD n = t.cross(d);
        const double length = n.length();
        // For tangent (1,0,0) and direction (0,0,1) the cross product is (0,-1,0), length 1, and
        // stays as it is. A length near zero would blow up in the division, so it gives a zero
        // normal instead.
        n = length > 1e-7 ? n * (1 / length) : VecD(0, 0, 0);
        const PosD tip = p + d * VectorLength;
        object->position(float(p.x), float(p.y), float(p.z));
        object->normal(float(n.x), float(n.y), float(n.z));
        object->position(float(tip.x), float(tip.y), float(tip.z));
        object->normal(float(n.x), float(n.y), float(n.z));
    });
}

// Each point that evaluates adds two vertices, so three points give six vertices and four
// triangles. A point left out makes its neighbours join directly. This adds a section, so a reused
// object must be cleared beforehand.
void drawStrip(Ogre::ManualObject* object, const char* material, const task::EdgeMfgShape& shape,
               const std::vector<task::EdgeMfgShape::PathPoint>& points)
{
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_STRIP, Ogre::RGN_AUTODETECT);
    for (const auto& point : points)
        addBandVertices(object, shape, point);
    object->end();
}

} // namespace

// ---------------------------------------------------------------- band vectors

BandVectorVisual::BandVectorVisual(Visual* parent, const TopoDS_Edge& e, const geometry::MfgVector& vector)
    : LineVisual(parent), edge(e), param(vector.param)
{
    type = VisualType::Curve;
    // The line is added last: if the direction fails, the line list stays empty, which is what
    // isDrawn reports.
    DrawGuarded("a manufacturing vector", [&] {
        const gp_Pnt at = geometry::GetPointAtParameter(edge, param);
        const PosD p(at.X(), at.Y(), at.Z());
        const VecD d(vector.getDir(edge));
        addLine(p, p + d * VectorLength);
    });
    setMaterial("BandVector", "BandVectorSelect", "BandVectorHighlight");
}

// The path point is stored before registration, so whoever finds this visual by picking can
// already ask for its place on the path.
BandVectorVisual::BandVectorVisual(Visual* parent, const TopoDS_Edge& e, const geometry::MfgVector& vector,
                                   const PathPoint& point)
    : BandVectorVisual(parent, e, vector)
{
    pathPoint = point;
    selection::VisualSelection::Get()->addLineVisual(this);
}

// Picking was given a raw pointer, which must be withdrawn before the object goes. Loose vectors
// were not registered, hence the hasVisual check; picking itself may be gone already.
BandVectorVisual::~BandVectorVisual()
{
    if (auto* picking = selection::VisualSelection::Get(); picking && picking->hasVisual(this))
        picking->removeObject(this);
}

void BandVectorVisual::addLine(const PosD& from, const PosD& to)
{
    DynamicLines* line = createDynamicLine(RenderOpType::LineList);
    line->addPoint(float(from.x), float(from.y), float(from.z));
    line->addPoint(float(to.x), float(to.y), float(to.z));
    update();
}

void BandVectorVisual::setColor(float r, float g, float b, float a)
{
    for (DynamicLines* line : lines)
        line->setCustomParameter(0, Ogre::Vector4(r, g, b, a));
}

// The tint from setSelected or setHighlighted stays on the lines until overwritten; white undoes
// it.
void BandVectorVisual::resetAppearance()
{
    setColor(1, 1, 1, 1);
    Visual::resetAppearance();
}

void BandVectorVisual::setSelected()
{
    setColor(227 / 255.0f, 144 / 255.0f, 206 / 255.0f, 1);
    Visual::setSelected();
}

void BandVectorVisual::setHighlighted()
{
    setColor(0, 0, 1, 1);
    Visual::setHighlighted();
}

// ---------------------------------------------------------------- the band

VectorBandVisual::VectorBandVisual(unsigned visualId, Visual* parent, const task::EdgeMfgShape& shape)
    : Visual(visualId, parent)
{
    // The band must exist before the draw fills it, and the colour comes last because it needs the
    // drawn sections. The range object waits for the first selectRange.
    band = bandSceneManager()->createManualObject();
    drawMfgShape(shape);
    attachObject(band);
    resetAppearance();
}

VectorBandVisual::~VectorBandVisual()
{
    // A destroyed object leaves its scene node itself.
    bandSceneManager()->destroyManualObject(band);
    if (range)
        bandSceneManager()->destroyManualObject(range);
}

// The tolerance absorbs rounding: on one edge 0.5 and 0.5000004 match, 0.5 and 0.50001 do not. Two
// edges meeting at a corner still give two different vectors there, as the index differs.
bool VectorBandVisual::SameVector(const PathPoint& a, const PathPoint& b)
{
    return a.edgeIndex == b.edgeIndex && std::abs(a.param - b.param) < 1e-6;
}

// Null is accepted. The caller's own pointer dangles afterwards, so it has to be reset or dropped
// from its list.
void VectorBandVisual::dropChild(Visual* child)
{
    if (child)
        Scene::Get()->deleteVisual(child);
}

// Everything a draw made: the ribbon, the vectors, the start arrow and the
// curves of the edges, so that a redraw leaves nothing of the last one.
void VectorBandVisual::clearDrawing()
{
    // Clearing empties the band but keeps the object attached for the next draw. Any selection
    // must be cleared before this point, as `selected` points into the list deleted here.
    band->clear();
    for (BandVectorVisual* vector : vectors)
        dropChild(vector);
    vectors.clear();
    dropChild(startArrow);
    startArrow = nullptr;
    for (CurveVisual* curve : curves)
        dropChild(curve);
    curves.clear();
}

void VectorBandVisual::drawMfgShape(const task::EdgeMfgShape& shape)
{
    // Declared outside the guard so that a failed query leaves an empty list and the remaining
    // parts are still drawn.
    std::vector<PathPoint> points;
    DrawGuarded("the band", [&] { points = shape.getPathPointsForRender(); });
    drawStrip(band, "VectorBand", shape, points);

    std::vector<geometry::MfgVectors> used;
    DrawGuarded("the band vectors", [&] { used = shape.getUsedMfgVectors(); });
    for (const geometry::MfgVectors& chain : used) {
        // A path point's edgeIndex counts along getMfgVectors(), so it is looked up by edge rather
        // than counted along `used`. Without asserts, an edge that is not found is skipped.
        const std::optional<int> edgeIndex = shape.getMfgVectorsIndex(chain.getEdge());
        assert(edgeIndex.has_value() && "edgeIndex.has_value()");
        if (!edgeIndex)
            continue;
        for (const geometry::MfgVector& vector : chain.vectors)
            vectors.push_back(new BandVectorVisual(this, chain.getEdge(), vector, PathPoint{*edgeIndex, vector.param}));
    }

    // The arrow follows the edge tangent, not the tool direction. An empty path has no edge to
    // look up and gets no arrow.
    DrawGuarded("the start arrow", [&] {
        if (shape.getMfgVectors().empty())
            return;
        const PathPoint start = shape.getStart();
        const TopoDS_Edge& edge = shape.getMfgVectors().at(std::size_t(start.edgeIndex)).getEdge();
        const auto [point, tangent] = geometry::GetEdgePointInfoAtParam(edge, start.param);
        startArrow = MeshVisual::BuildArrow(this, rob::PosTemplate<float>(point), rob::DirTemplate<float>(tangent));
    });

    // The guard sits inside the loop, so an edge that fails costs its own curve and no other.
    for (const geometry::MfgVectors& chain : shape.getMfgVectors())
        DrawGuarded("the curve of an edge", [&] { curves.push_back(CurveVisual::Build(this, chain.getEdge())); });
}

// The selection goes first: clearing it resets the look of a vector that clearDrawing then
// deletes. The colour is set last, on the new sections.
void VectorBandVisual::updateBand(const task::EdgeMfgShape& shape)
{
    clearPreviewVector();
    clearSelectedVector();
    clearSelectedRange();
    clearDrawing();
    drawMfgShape(shape);
    resetAppearance();
}

BandVectorVisual* VectorBandVisual::findBandVector(const PathPoint& point) const
{
    for (BandVectorVisual* vector : vectors)
        if (const auto at = vector->getPathPoint(); at && SameVector(*at, point))
            return vector;
    return nullptr;
}

// Uses the constructor without a path point, so the result cannot be picked. Returns null on
// failure; the caller must drop the visual later.
BandVectorVisual* VectorBandVisual::makeLooseVector(const task::EdgeMfgShape& shape, const PathPoint& point)
{
    BandVectorVisual* made = nullptr;
    DrawGuarded("a manufacturing vector", [&] {
        const geometry::MfgVector vector = shape.getMfgVector(point);
        made = new BandVectorVisual(this, shape.getMfgVectors().at(std::size_t(point.edgeIndex)).getEdge(), vector);
    });
    return made;
}

void VectorBandVisual::previewVector(const task::EdgeMfgShape& shape, const PathPoint& point)
{
    clearPreviewVector();
    preview = makeLooseVector(shape, point);
    if (preview)
        preview->setHighlighted();
}

void VectorBandVisual::clearPreviewVector()
{
    dropChild(preview);
    preview = nullptr;
}

// With vectors at 0.2 and 0.8 on an edge, choosing 0.8 tints the drawn one, while 0.5 makes an
// extra one. At most one of `selected` and `extraSelected` is set.
void VectorBandVisual::selectVector(const task::EdgeMfgShape& shape, const PathPoint& point)
{
    clearSelectedVector();
    if ((selected = findBandVector(point))) {
        selected->setSelected();
        return;
    }
    extraSelected = makeLooseVector(shape, point);
    if (extraSelected)
        extraSelected->setSelected();
}

// A borrowed vector stays in the list and just gets its normal look back; deleting it would leave
// a dangling entry there. The extra one has no other holder and is deleted.
void VectorBandVisual::clearSelectedVector()
{
    if (selected)
        selected->resetAppearance();
    selected = nullptr;
    dropChild(extraSelected);
    extraSelected = nullptr;
}

// The range is a second strip over part of the path, so the band keeps its own colour. A failed
// query leaves it empty, with the old range already gone.
void VectorBandVisual::selectRange(const task::EdgeMfgShape& shape, const PathPoint& from, const PathPoint& to)
{
    if (range) {
        range->clear();
    } else {
        range = bandSceneManager()->createManualObject();
        attachObject(range);
    }
    std::vector<PathPoint> points;
    DrawGuarded("the selected range", [&] { points = shape.getPathPointsForRender(from, to); });
    drawStrip(range, "SelectedBand", shape, points);
    setSectionColour(range, 252 / 255.0f, 100 / 255.0f, 54 / 255.0f, 0.5f);
}

void VectorBandVisual::clearSelectedRange()
{
    if (range)
        range->clear();
}

void VectorBandVisual::setColor(float r, float g, float b, float a) { setSectionColour(band, r, g, b, a); }

void VectorBandVisual::resetAppearance() { setColor(88 / 255.0f, 252 / 255.0f, 253 / 255.0f, 0.5f); }

void VectorBandVisual::setSelected() { setColor(252 / 255.0f, 255 / 255.0f, 54 / 255.0f, 0.5f); }

// Same yellow as the selection, but at alpha 0.1 instead of 0.5. No state is recorded: the latest
// colour call wins.
void VectorBandVisual::setHighlighted() { setColor(252 / 255.0f, 255 / 255.0f, 54 / 255.0f, 0.1f); }

void VectorBandVisual::setRegionReorderSelected() { setColor(1, 136 / 255.0f, 0, 0.7f); }

void VectorBandVisual::setRegionReorderCandidate() { setColor(40 / 255.0f, 130 / 255.0f, 1, 0.55f); }

// Unlike updateBand, this keeps the drawn vectors and curves and needs no shape.
void VectorBandVisual::clearHighlightOrSelect()
{
    resetAppearance();
    clearSelectedVector();
    clearSelectedRange();
    clearPreviewVector();
}

} // namespace vtl::visual

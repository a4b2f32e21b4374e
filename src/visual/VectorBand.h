#pragma once

// Include only where edge paths are drawn: the band carries OpenCASCADE edges.

#include "visual/CurveVisuals.h"
#include "visual/Visuals.h"

#include "task/EdgeMfgShape.h"

#include <TopoDS_Edge.hxx>

#include <optional>
#include <vector>

namespace Ogre {
class ManualObject;
}

namespace vtl::visual {

// One manufacturing vector of an edge path as a 25-unit line along its tool
// direction. One that knows its place on the path can be picked.
class BandVectorVisual : public LineVisual
{
public:
    using PathPoint = task::EdgeMfgShape::PathPoint;

    // Not registered for picking.
    BandVectorVisual(Visual* parent, const TopoDS_Edge& edge, const geometry::MfgVector& vector);
    // Registered for picking as a line.
    BandVectorVisual(Visual* parent, const TopoDS_Edge& edge, const geometry::MfgVector& vector,
                     const PathPoint& point);
    ~BandVectorVisual() override;
    BandVectorVisual(const BandVectorVisual&) = delete;
    BandVectorVisual& operator=(const BandVectorVisual&) = delete;

    std::optional<PathPoint> getPathPoint() const { return pathPoint; }
    const TopoDS_Edge& getEdge() const { return edge; }
    double getParam() const { return param; }
    // False for a vector without a usable tool direction: it draws nothing.
    bool isDrawn() const { return !lines.empty(); }

    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

private:
    void addLine(const rob::PosTemplate<double>& from, const rob::PosTemplate<double>& to);
    void setColor(float r, float g, float b, float a);

    std::optional<PathPoint> pathPoint;
    TopoDS_Edge edge;
    double param = 0;
};

// An edge path in the 3D view: a translucent ribbon through the tool
// directions, one line per manufacturing vector, an arrow at the start and a
// curve per edge; on demand a previewed vector, a selected vector and a
// selected range. Render thread only. A path point whose vector cannot be
// evaluated is left out; the rest draws.
class VectorBandVisual : public Visual
{
public:
    using PathPoint = task::EdgeMfgShape::PathPoint;

    VectorBandVisual(unsigned id, Visual* parent, const task::EdgeMfgShape& shape);
    ~VectorBandVisual() override;
    VectorBandVisual(const VectorBandVisual&) = delete;
    VectorBandVisual& operator=(const VectorBandVisual&) = delete;

    // Draws the changed path anew, dropping preview and selections.
    void updateBand(const task::EdgeMfgShape& shape);
    void previewVector(const task::EdgeMfgShape& shape, const PathPoint& point);
    void clearPreviewVector();
    void selectVector(const task::EdgeMfgShape& shape, const PathPoint& point);
    void clearSelectedVector();
    void selectRange(const task::EdgeMfgShape& shape, const PathPoint& from, const PathPoint& to);
    void updateSelectedBand(const task::EdgeMfgShape& shape, const PathPoint& from, const PathPoint& to)
    {
        selectRange(shape, from, to);
    }
    void clearSelectedRange();
    void setRegionReorderSelected();
    void setRegionReorderCandidate();

    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;

    // Two path points name the same vector: same edge, parameters within 1e-6.
    static bool SameVector(const PathPoint& a, const PathPoint& b);

    const std::vector<BandVectorVisual*>& getVectors() const { return vectors; }
    BandVectorVisual* getPreviewVector() const { return preview; }
    // The selected vector of the list, or the one made for a point off it.
    BandVectorVisual* getSelectedVector() const { return selected ? selected : extraSelected; }
    BandVectorVisual* getExtraSelectedVector() const { return extraSelected; }
    MeshVisual* getStartArrow() const { return startArrow; }
    const std::vector<CurveVisual*>& getCurveVisuals() const { return curves; }
    Ogre::ManualObject* getBand() const { return band; }
    Ogre::ManualObject* getRange() const { return range; }

private:
    void drawMfgShape(const task::EdgeMfgShape& shape);
    void clearDrawing();
    BandVectorVisual* findBandVector(const PathPoint& point) const;
    BandVectorVisual* makeLooseVector(const task::EdgeMfgShape& shape, const PathPoint& point);
    void dropChild(Visual* child);
    void setColor(float r, float g, float b, float a);

    Ogre::ManualObject* band = nullptr;
    Ogre::ManualObject* range = nullptr;
    std::vector<BandVectorVisual*> vectors;
    BandVectorVisual* preview = nullptr;
    BandVectorVisual* extraSelected = nullptr;
    BandVectorVisual* selected = nullptr;
    MeshVisual* startArrow = nullptr;
    std::vector<CurveVisual*> curves;
};

} // namespace vtl::visual

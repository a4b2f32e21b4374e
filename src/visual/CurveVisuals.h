#pragma once

#include "visual/Visuals.h"

#include "rob/Color.h"
#include "rob/Dir.h"
#include "rob/Pos.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TopoDS_Edge;
class TopoDS_Shape;
class gp_Pnt;

namespace vtl::visual {

// Lines that keep the look they were built with when a part or robot above
// them passes its body materials down the tree.
class OwnLookLineVisual : public LineVisual
{
public:
    using LineVisual::LineVisual;
    void setLook(const std::string& normal, const std::string& selected, const std::string& highlighted);
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

private:
    void show(const std::string& name);
    std::string look[3];
};

// All edges of a B-rep shape as one line list, from the polylines that the
// meshing stored on the edges. An edge shared by two faces is drawn once.
class WireFrameVisual : public OwnLookLineVisual
{
public:
    static WireFrameVisual* Build(Visual* parent, const TopoDS_Shape& shape);
    // Drops the segment when a coordinate is not finite.
    void addSegment(const gp_Pnt& a, const gp_Pnt& b);
    const DynamicLines& lineObject() const { return *line; }

private:
    WireFrameVisual(Visual* parent, unsigned id, const std::string& name);
    DynamicLines* line = nullptr;
};

// One edge as a polyline that can carry a direction arrow.
class EdgeVisual : public OwnLookLineVisual
{
public:
    EdgeVisual(Visual* parent, unsigned id, const std::string& name, const TopoDS_Edge& edge, bool generated);
    ~EdgeVisual() override;

    void addPoint(float x, float y, float z);
    // The arrow at the start (false) or end (true) of the edge in the
    // direction the edge is used in.
    void addArrow(bool atEnd);
    void clearArrow();
    void setRenderQueueGroup(std::uint8_t group);
    const TopoDS_Edge& getEdge() const;
    MeshVisual* getArrow() const { return arrow; }
    const DynamicLines& lineObject() const { return *line; }

private:
    std::unique_ptr<TopoDS_Edge> edge;
    DynamicLines* line = nullptr;
    MeshVisual* arrow = nullptr;
};

// The factory takes the highlighted material before the selected one.
std::optional<EdgeVisual*> CreateEdgeVisual(Visual* parent, const std::string& namePrefix, const TopoDS_Edge& edge,
                                            const std::string& material, const std::string& highlightedMaterial,
                                            const std::string& selectedMaterial, bool generated);

// A curve body (an edge or a wire): one edge visual per edge.
class CurveVisual : public BodyVisual
{
public:
    CurveVisual(const std::string& name, Visual* parent, const TopoDS_Shape& shape);
    ~CurveVisual() override;

    static void Build(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& shape);
    // A single edge that belongs to no station body; its owner deletes it.
    static CurveVisual* Build(Visual* parent, const TopoDS_Shape& shape);

    const TopoDS_Shape& getShape() const;
    std::vector<EdgeVisual*> edgeVisuals() const;
    // Not reversed: at the first edge's start; reversed: at the last edge's end.
    void addArrow(bool reversed);
    void clearArrow();
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

private:
    CurveVisual(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& shape);
    void addEdges(const std::string& prefix);
    std::unique_ptr<TopoDS_Shape> shape;
};

// A single point, coloured through shader parameter 0 by its state.
class PointVisual : public Visual
{
public:
    ~PointVisual() override;

    // The point of a station body whose shape is a vertex.
    static Visual* Build(Visual* parent, sdf::SdfNode* node, const rob::PosTemplate<float>& position);
    // Preview points (gold), registered nowhere.
    static Visual* Build(Visual* parent, const rob::PosTemplate<float>& position);
    static PointVisual* Build(unsigned parentId, double x, double y, double z);

    rob::PosTemplate<float> getPntPos() const { return position; }
    void setColor(const rob::ColorTemplate<float>& color, float alpha);
    rob::ColorTemplate<float> getColor() const { return color; }
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

    static constexpr float Normal[3] = {0.8f, 0.8f, 0.8f};
    static constexpr float Selected[3] = {0.0f, 0.184f, 0.655f};
    static constexpr float Highlighted[3] = {0.88f, 0.69f, 0.25f};
    static constexpr float Preview[3] = {1.0f, 0.843f, 0.0f};

protected:
    void useMaterial(const std::string& name) override;

private:
    PointVisual(Visual* parent, sdf::SdfNode* node, const rob::PosTemplate<float>& position);
    PointVisual(Visual* parent, const rob::PosTemplate<float>& position);
    void buildObject(const std::string& material);
    static PointVisual* BuildPreview(Visual* parent, const rob::PosTemplate<float>& position);

    Ogre::ManualObject* manualObject = nullptr;
    rob::PosTemplate<float> position;
    rob::ColorTemplate<float> color{0.8f, 0.8f, 0.8f};
};

// Many preview points in one colour, one renderable.
class PointsVisual : public Visual
{
public:
    PointsVisual(Visual* parent, std::vector<rob::PosTemplate<float>>& points);
    ~PointsVisual() override;
    void setColor(const rob::ColorTemplate<float>& color, float alpha);
    std::size_t pointCount() const { return count; }

private:
    Ogre::ManualObject* manualObject = nullptr;
    std::size_t count = 0;
};

} // namespace vtl::visual

#pragma once

#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <QObject>

#include <TopoDS_Edge.hxx>

#include <array>
#include <cstdint>
#include <string>

namespace vtl::gui {

// Owns one temporary arrow visual of the scene, by a transient id (0: none).
// The arrow is built and removed by render tasks, in queue order, so a handle
// that dies before its build ran still removes what the build makes.
class TempArrow
{
public:
    TempArrow() = default;
    // parentId 0 places the arrow in the world.
    TempArrow(std::uint32_t parentId, const rob::PosTemplate<float>& position,
              const rob::Vec3Template<float>& direction, const std::string& colour);
    TempArrow(TempArrow&& other) noexcept;
    TempArrow& operator=(TempArrow&& other) noexcept;
    TempArrow(const TempArrow&) = delete;
    TempArrow& operator=(const TempArrow&) = delete;
    ~TempArrow();

    std::uint32_t id() const { return arrowId; }
    bool empty() const { return arrowId == 0; }
    void reset();

private:
    std::uint32_t arrowId = 0;
};

// While enabled, hovering a face edge of a solid body shows the edge's
// direction at its start and the face normals at its two ends.
class EdgeArrowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit EdgeArrowModel(QObject* parent = nullptr);
    ~EdgeArrowModel() override;

    bool isEnabled() const { return enabled; }
    void setEnabled(bool on);

    void clearArrows();
    void onFaceEdgeHovered(uint bodyId, uint faceId, const TopoDS_Edge& edge, double edgeParam);

    // The arrows shown: the edge's, then the normals at its first and last vertex.
    const TempArrow& edgeArrow() const { return edgeDirection; }
    const std::array<TempArrow, 2>& normalArrows() const { return normals; }

signals:
    void enabledChanged();

private:
    std::array<TempArrow, 2> normals;
    TempArrow edgeDirection;
    std::uint32_t lastBodyId = 0;
    std::uint32_t lastFaceId = 0;
    TopoDS_Edge lastEdge;
    bool enabled = false;
};

} // namespace vtl::gui

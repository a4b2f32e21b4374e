#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class TopoDS_Edge;

// The edge signals carry OpenCASCADE edges; only the generated meta-object
// code sees their definition.
Q_MOC_INCLUDE(<TopoDS_Edge.hxx>)

namespace vtl::gui {

struct ViewPick;

// The one receiver of mouse input over the 3D view. The view's mouse area
// ("ogreitemMouseArea") calls the invokables with each event; drags become
// camera moves or handle drags, and the mouse area's "cursorShape" carries the
// drag state: 9 while panning, 17 over a handle, 18 while dragging one.
// Clicks and button-less moves pick through ViewPicking and act by the
// geometry tools' selection mode: click signals, broker events and tree
// selections, or hover highlights and snapping.
class MouseHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSnapping READ getIsSnapping WRITE setIsSnapping NOTIFY isSnappingChanged)

public:
    static MouseHandler* Get();

    bool getIsSnapping() const { return isSnapping; }
    void setIsSnapping(bool on);

    // Announces a camera move the camera itself does not report (a resize).
    void notifyCameraMoved() { emit cameraMoved(); }

    // The edge of the last curve-edge or face-edge click (a null edge before
    // one) and, for a face edge, its index in the pick; 0 otherwise. Read by
    // the handlers of curveEdgeClicked and faceEdgeClicked.
    const TopoDS_Edge& getClickedEdge() const;
    unsigned getClickedEdgeIndex() const { return clickedEdgeIndex; }
    // The pick stores the clicked edge before it announces the click.
    void setClickedEdge(const TopoDS_Edge& edge, unsigned index);

    // A click on nothing also clears the object tree's selection: whoever
    // shows the tree hands in how (empty: nothing to clear).
    void setTreeSelectionClearer(std::function<void()> clear) { clearTreeSelection = std::move(clear); }

    // The selected points per point-cloud visual id. A removal leaves no
    // cloud with an empty list; an addition holds no index twice.
    using PointCloudPoints = std::map<std::uint32_t, std::vector<std::uint64_t>>;
    PointCloudPoints& getPointCloudResults() { return pointCloudPoints; }
    // Combines the indices of one cloud with the selection by `flag` (Select
    // adds, Deselect removes, ClearAndSelect replaces, others keep) and
    // publishes the result to the broker, the layout tree and the scene.
    void selectPointCloud(std::uint32_t cloudId, const std::vector<std::uint64_t>& indices,
                          QItemSelectionModel::SelectionFlag flag);
    // The flag of a click's or gesture's keys, compared whole: Shift adds,
    // Shift+Alt removes, anything else replaces.
    static QItemSelectionModel::SelectionFlag SelectionFlagOf(int modifiers);

    Q_INVOKABLE void onMouseMove(float x, float y, int btn, int key);
    Q_INVOKABLE void onMouseClick(float x, float y, int btn, int modifiers);
    Q_INVOKABLE void onMousePress(float x, float y, int btn, int key);
    Q_INVOKABLE void onMouseRelease(float x, float y, int btn);
    Q_INVOKABLE void onMouseWheel(float x, float y, float deltaX, float deltaY);
    Q_INVOKABLE void onMouseExited();
    // Point-cloud gestures, finished, in view positions: the box and the
    // convex outline select in the Point mode only, the lasso in every mode.
    Q_INVOKABLE void boxSelection(float x0, float y0, float x1, float y1, int modifiers);
    Q_INVOKABLE void convexSelection(const QList<QPointF>& points, int modifiers);
    Q_INVOKABLE void lassoSelection(const QList<QPointF>& points, int modifiers);

signals:
    void mouseMovedNoButton();
    void handHovered(float x, float y);
    void handMoving(float x, float y);
    void handPressed(float x, float y);
    void handReleased();
    void snappedPositionClicked(float x, float y, float z, int modifiers);
    void isSnappingChanged();
    void cameraMoved();
    void mouseExited();
    void nothingClicked(int btn, int modifiers);
    void faceClicked(uint bodyId, uint faceIndex, int btn, int modifiers);
    void curveEdgeClicked(uint bodyId, const TopoDS_Edge& edge, double edgeParam, int btn, int modifiers);
    void faceEdgeClicked(uint bodyId, uint faceId, const TopoDS_Edge& edge, double edgeParam, int btn,
                         int modifiers);
    void mfgVectorClicked(uint pathId, int edgeIndex, double edgeParam, int btn, int modifiers);
    void bodyClicked(uint bodyId, int btn, int modifiers);
    void partClicked(uint partId, int btn, int modifiers);
    void assemblyClicked(uint assemblyId, int btn, int modifiers);
    void linkClicked(uint linkId, int btn, int modifiers);
    void manipulatorClicked(uint manipId, int btn, int modifiers);
    void toolClicked(uint toolId, int btn, int modifiers);
    void deviceClicked(uint deviceId, int btn, int modifiers);
    void nothingHovered();
    void edgeHovered(uint bodyId, const TopoDS_Edge& edge, double edgeParam);
    void faceEdgeHovered(uint bodyId, uint faceId, const TopoDS_Edge& edge, double edgeParam);
    void mfgVectorHovered(uint pathId, int edgeIndex, double edgeParam);
    void facePointClicked(uint bodyId, uint faceIndex, float x, float y, float z);
    void pointClicked(uint bodyId);
    // After a curve's edge was clicked: the edge of the face behind the curve
    // near the click (the curve may have been made from it), now the clicked
    // edge, for the lists that take no curves.
    void faceEdgeBehindCurveClicked(uint bodyId, uint faceId, const TopoDS_Edge& edge, double edgeParam, int btn,
                                    int modifiers);

private:
    MouseHandler();
    ~MouseHandler() override;
    void onMouseMoveNoButton(float x, float y);
    void selectAndSnap(float x, float y);
    // The click's action by selection mode; (px, py, pz) is the clicked position.
    void clickAction(const ViewPick& pick, int mode, int btn, int modifiers, float px, float py, float pz);
    static void lookThroughToFace(ViewPick& pick, int mode, float x, float y);
    void clickFaceEdgeBehindCurve(float x, float y, int btn, int modifiers);
    // The hover's action by selection mode; false when it ends the hover
    // before the snapping.
    bool hoverAction(const ViewPick& pick, int mode);
    void setSelectedVisual(std::uint32_t id, TreeItemType type, QItemSelectionModel::SelectionFlag flag);
    void clearSelectedPointClouds() { pointCloudPoints.clear(); }
    void clearSelectedModel();
    void selectPointCloud(PointCloudPoints candidate, QItemSelectionModel::SelectionFlag flag);
    int cursorShape() const;
    void setCursorShape(int shape);
    void setMovingHandle(bool moving);

    int pressedButton = 0;
    bool isSnapping = false;
    std::unique_ptr<TopoDS_Edge> clickedEdge;
    unsigned clickedEdgeIndex = 0;
    std::function<void()> clearTreeSelection;
    PointCloudPoints pointCloudPoints;
    double lastX = 0;
    double lastY = 0;
    // Where the button went down, and whether what followed was a drag (of
    // the handle or beyond a click's slack): the click its release brings
    // then selects nothing, so a drag never deselects what it moved.
    double pressX = 0;
    double pressY = 0;
    bool pressDragged = false;
};

// The mouse area over the 3D view, found by the view's first frame; not owned.
extern QPointer<QObject> gMouseArea;

} // namespace vtl::gui

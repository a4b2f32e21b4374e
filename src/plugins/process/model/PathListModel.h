#pragma once

#include "rob/Pose.h"
#include "task/EdgeMfgShape.h"

class TopoDS_Edge;

#include <QAbstractListModel>
#include <QPointF>
#include <QString>
#include <QUndoStack>

#include <exception>
#include <memory>
#include <utility>
#include <optional>
#include <vector>

namespace plugin::process {

// The edge paths an edge operation pane builds before the operation is
// created: one row per path, drawn as a vector band in the 3D view. Every
// edit is an undo command on the list's own stack, which never reaches the
// station's undo history. A path keeps its number and its band's visual id
// through every reorder, edit, undo and redo.
class PathListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(uint pathCount READ pathCount NOTIFY pathCountChanged)
    Q_PROPERTY(bool vectorSelected READ isVectorSelected NOTIFY vectorSelectedChanged)
    Q_PROPERTY(bool vectorRangeSelected READ isVectorRangeSelected NOTIFY vectorSelectedChanged)
    Q_PROPERTY(bool pathSplittable READ isPathSplittable NOTIFY vectorSelectedChanged)
    Q_PROPERTY(bool pathEditable READ isPathEditable WRITE setPathEditable NOTIFY pathEditableChanged)
    Q_PROPERTY(bool isHandleEditingValue READ isHandleEditingValue NOTIFY isHandleEditingValueChanged)
    Q_PROPERTY(bool handleInfoVisible READ isHandleInfoVisible WRITE setHandleInfoVisible NOTIFY
                   handleInfoVisibleChanged)
    Q_PROPERTY(double handleValue READ handleValue WRITE setHandleValue NOTIFY handleValueChanged)
    Q_PROPERTY(QPointF handlePos READ handlePos WRITE setHandlePos NOTIFY handlePosChanged)
    Q_PROPERTY(bool canUndoPathList READ canUndoPathList NOTIFY canUndoPathListChanged)
    Q_PROPERTY(bool canRedoPathList READ canRedoPathList NOTIFY canUndoPathListChanged)
    Q_PROPERTY(bool regionReorderMode READ isRegionReorderMode WRITE setRegionReorderMode NOTIFY
                   regionReorderModeChanged)

public:
    using EdgeMfgShape = vtl::task::EdgeMfgShape;
    using PathPoint = EdgeMfgShape::PathPoint;

    enum PathEditState { Idle = 0, VectorHandleShown = 1, PathEndEditing = 2, PathMenuOpen = 3 };
    Q_ENUM(PathEditState)
    // The handle parts carry exactly these names.
    enum HandleType {
        None = 0,
        VectorDirHandle = 1,
        TiltHandle = 2,
        TwistHandle = 3,
        PathStartHandle = 4,
        PathEndHandle = 5
    };
    Q_ENUM(HandleType)
    // The vectors a tilt or twist changes.
    enum class TiltScope { None = 0, WholePath = 1, SingleVector = 2, VectorRange = 3 };
    Q_ENUM(TiltScope)
    using Point3 = vtl::rob::PosTemplate<float>;
    enum Roles { DisplayRole = Qt::DisplayRole, RegionSeqRole = Qt::UserRole + 1 };

    explicit PathListModel(QObject* parent = nullptr);
    ~PathListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- used by the operation models ---
    const std::vector<EdgeMfgShape>& getMfgShapes() const { return mfgShapes; }
    void setFeatureMode(bool on);
    void clear();
    // Replaces the list; the new list cannot be undone back to the old one.
    void setMfgShapes(std::vector<EdgeMfgShape> shapes);
    void addMfgShapes(std::vector<EdgeMfgShape> shapes);
    void addMfgShape(EdgeMfgShape shape);
    // setMfgShapes with copies of the stored paths (empty pointers skipped).
    void setMfgShapes(const std::vector<std::shared_ptr<EdgeMfgShape>>& stored);
    // A shared copy of every path in row order; with featureShapesOnly, of
    // those that carry a feature shape.
    std::vector<std::shared_ptr<vtl::task::MfgShape>> sharedCopies(bool featureShapesOnly) const;
    void beginUndoMacro(const QString& text);
    void endUndoMacro();
    bool isEditing() const { return editState != Idle; }

    // --- the selection (picking sets the point) ---
    int getSelectedIndex() const { return selectedIndex; }
    const std::optional<PathPoint>& getSelectedPathPoint() const { return selectedPathPntOpt; }
    // The picked point on the selected path and, for a range, its other end.
    void setSelectedPathPoint(std::optional<PathPoint> point, std::optional<PathPoint> rangeAnchor = std::nullopt);
    void clearVectorSelection();
    const std::vector<int>& getPathNumbers() const { return pathNumbers; }
    const std::vector<unsigned>& getVisualIds() const { return visualIds; }
    QUndoStack& undoStack() { return stack; }

    // --- row primitives, for the undo commands ---
    int nextPathNumber() { return nextNumber++; }
    // -1 when no row has that number.
    int rowOfPath(int pathNumber) const;
    void insertPaths(int row, const std::vector<EdgeMfgShape>& shapes, const std::vector<int>& numbers,
                     const std::vector<unsigned>& ids);
    void removePaths(int row, int count);
    void movePath(int from, int to);
    void reversePaths(const std::vector<int>& rows);
    void reverseOrderOfPaths();
    void reorderPaths(const std::vector<int>& order);
    void replaceMfgShape(int pathNumber, const EdgeMfgShape& shape);
    // A row's shape after a vector edit: its band redrawn and, when it is the
    // selected row, shown selected with the vector selection cleared.
    void setVectorsOfPath(int row, EdgeMfgShape shape);
    const std::vector<int>& getRegionReorderSeq() const { return regionReorderSeq; }
    void setRegionReorderSeq(std::vector<int> sequence);

    uint pathCount() const { return uint(mfgShapes.size()); }
    bool isVectorSelected() const;
    bool isVectorRangeSelected() const { return rangeAnchorPntOpt && isVectorSelected(); }
    bool isPathSplittable() const;
    // Where a split cuts: the selected vector, else the last click on the selected path.
    std::optional<PathPoint> splitPoint() const;
    bool isPathEditable() const { return pathEditable; }
    void setPathEditable(bool on);
    bool isHandleEditingValue() const;
    bool isHandleInfoVisible() const { return handleInfoVisible; }
    void setHandleInfoVisible(bool on);
    double handleValue() const;
    void setHandleValue(double value);
    QPointF handlePos() const { return handlePosition; }
    void setHandlePos(const QPointF& position);
    bool canUndoPathList() const { return stack.canUndo(); }
    bool canRedoPathList() const { return stack.canRedo(); }
    bool isRegionReorderMode() const { return regionReorderMode; }
    void setRegionReorderMode(bool on);

    Q_INVOKABLE void selectPathItem(int index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void reversePath(int index);
    Q_INVOKABLE void reverseAllPaths();
    Q_INVOKABLE void reverseOrder();
    Q_INVOKABLE void moveUpPath(int index);
    Q_INVOKABLE void moveDownPath(int index);
    Q_INVOKABLE void moveToPath(int srcIndex, int dstIndex);
    Q_INVOKABLE void bandAddVector();
    Q_INVOKABLE void ResetTilts();
    Q_INVOKABLE void removePath(int index);
    Q_INVOKABLE void splitSelectedPath();
    // "Sort by distance": from the path of row `index`, always on to the
    // path whose start lies nearest to the end of the one before (ties to
    // the lower row). "Sort by region": paths grouped by tool directions
    // less than 30 degrees apart, the groups visited by distance and turn,
    // the paths of a group chained start to start, beginning with `index`.
    // Both push one undo step, and only when the order changes.
    Q_INVOKABLE void sortPathsWithFirst(int index);
    Q_INVOKABLE void sortPathsByRegion(int index);
    // A click on a path in region reorder mode: it moves to the end of the
    // clicked sequence, and the rows follow the sequence.
    Q_INVOKABLE void onRegionReorderPathClicked(int row);
    // Region reorder mode marks every band a candidate and the clicked ones
    // as picked; outside it the bands look as they normally do.
    Q_INVOKABLE void refreshRegionReorderVisuals();

    // --- picking, as the 3D view's mouse handler reports it ---
    // A click on a point of the path in `row`, on the vector `reference`
    // when it hit one; buttons and modifiers as Qt gives them.
    void onPathPointClicked(int row, PathPoint point, std::optional<EdgeMfgShape::EVRef> reference, int button,
                            int modifiers);
    void onNothingClicked(int button);
    void onPathPointHovered(int row, PathPoint point, std::optional<EdgeMfgShape::EVRef> reference);
    void onNothingHovered();
    PathEditState getEditState() const { return editState; }

    // --- the handles: the path's end markers and the tilt/twist handle ---
    // Attach the vector handle to the selected vector (range) or, for the
    // whole path, to the point the menu was opened over.
    Q_INVOKABLE void tiltSelectedVectors();
    Q_INVOKABLE void tiltWholePath();
    // As the mouse handler reports them over a handle: they pick at the pixel.
    void handHovered(float x, float y);
    void handPressed(float x, float y);
    void handMoving(float x, float y);
    void handReleased();
    // The same steps with the pick already made: the part by its name (an
    // unknown name is no handle), the pressed visual's world pose, and the
    // mouse ray's point on the drag plane.
    static HandleType HandleTypeOf(const std::string& partName);
    void onHandleHovered(HandleType part);
    void onHandlePressed(HandleType part, const vtl::rob::PoseTemplate<float>& partWorldPose,
                         std::optional<Point3> pointOnPlane);
    void onHandleDraggedTo(const Point3& pointOnPlane);
    HandleType getHandleType() const { return handleType; }
    TiltScope getTiltScope() const { return tiltScope; }
    const std::optional<PathPoint>& getHandlePathPoint() const { return handlePathPntOpt; }
    bool isDragging() const { return dragging; }
    const Point3& getDragNormal() const { return dragNormal; }
    bool hasShapeEdit() const { return editSnapshot.has_value(); }
    // Where the value box goes, in view pixels.
    void updateHandlePos();
    const std::optional<EdgeMfgShape::EVRef>& getSelectedVectorRef() const { return selectedRef; }
    const std::optional<PathPoint>& getRangeAnchor() const { return rangeAnchorPntOpt; }
    // The lowest row whose path has the edge, with the point on it.
    std::optional<std::pair<int, PathPoint>> findPathByEdge(const TopoDS_Edge& edge, double parameter) const;
    int findRowByVisualId(unsigned id) const;

    // The path edit menu: the vectors between the range's ends recomputed
    // from its two end vectors; the selected vector (or range) removed.
    Q_INVOKABLE void interpolateSelectedVectors();
    Q_INVOKABLE void removeSelectedVectors();
    Q_INVOKABLE void undoPathList();
    Q_INVOKABLE void redoPathList();
    Q_INVOKABLE void clearPathListUndo();

signals:
    void openPathMenu();
    void pathMenuClosed();
    void setCurrentIndex(int index);
    void vectorSelectedChanged();
    void pathCountChanged();
    void isHandleEditingValueChanged();
    void handleInfoVisibleChanged();
    void handleValueChanged();
    void handlePosChanged();
    void canUndoPathListChanged();
    void regionReorderModeChanged();
    void regionReorderSeqChanged();
    void pathEditableChanged();

private:
    // Runs `body`; a failure is logged and never reaches QML.
    template <typename Body>
    void guarded(const char* what, Body&& body)
    {
        try {
            body();
        } catch (const std::exception& error) {
            logFailure(what, error.what());
        }
    }
    static void logFailure(const char* what, const char* error);
    void push(QUndoCommand* command);
    void setEditState(PathEditState state);

    void addPathVisual(unsigned id, const EdgeMfgShape& shape);
    void removePathVisual(unsigned id);
    void updatePathVisual(unsigned id, const EdgeMfgShape& shape);
    void pathVisualSelect(unsigned id);
    void pathVisualClearHighlightOrSelect(unsigned id);
    void pathVisualSetRegionReorder(unsigned id);
    void pathVisualSetRegionReorderCandidate(unsigned id);
    void pathVisualClearRegionReorder(unsigned id);
    void pathVisSelectRange(unsigned id);
    void clearPathPreviewVec();
    void restorePathVisualState(int row);

    // handles
    void attachVectorHandle();
    void detachVectorHandle();
    void showPathEndsHandle();
    void detachPathEndsHandle();
    void pathEndsHandleUpdate(const EdgeMfgShape& shape);
    void vectorHandleSetTilts(const vtl::geometry::MfgVector& vector);
    void resetHandleHover();
    void setHighlightedPart(HandleType part);
    void beginShapeEdit(int row);
    void markShapeEdited();
    void commitShapeEdit();
    void cancelShapeEdit();
    void discardShapeEdit();
    void pushReplaceMfgShape(int row, const EdgeMfgShape& before, const EdgeMfgShape& after);
    void applyHandleAngle(EdgeMfgShape& shape, double angle) const;
    void setStartDistance(double value);
    void setEndDistance(double value);
    void setBoundaryDistance(double value, bool start);
    void leaveEditing();
    void resetDrag();
    // The end being moved follows a hover or click on the selected path.
    void movePathEnd(PathPoint point);
    double handleVectorAngle(HandleType part) const;

    std::vector<EdgeMfgShape> mfgShapes;
    std::vector<int> pathNumbers;
    std::vector<unsigned> visualIds;
    PathEditState editState = Idle;
    int selectedIndex = -1;
    std::optional<PathPoint> selectedPathPntOpt;
    std::optional<PathPoint> rangeAnchorPntOpt;
    std::optional<EdgeMfgShape::EVRef> selectedRef;
    std::optional<std::pair<int, PathPoint>> hoverPathPntOpt;
    HandleType handleType = None;
    TiltScope tiltScope = TiltScope::None;
    std::optional<PathPoint> handlePathPntOpt;
    bool dragging = false;
    Point3 dragOrigin{0, 0, 0};
    Point3 dragNormal{1, 0, 0};
    Point3 lastDragPoint{0, 0, 0};
    // The highlighted part, by the visual it names; none when 0.
    HandleType highlightedPart = None;
    std::optional<EdgeMfgShape> editSnapshot;
    int editPathNumber = -1;
    bool edited = false;
    bool handleInfoVisible = false;
    QPointF handlePosition;
    bool regionReorderMode = false;
    std::vector<int> regionReorderSeq;
    bool pathEditable = true;
    int nextNumber = 0;
    QUndoStack stack;
    bool featureMode = false;
};

}  // namespace plugin::process

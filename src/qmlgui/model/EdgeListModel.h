#pragma once

#include <QAbstractListModel>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vtl::gui {

// One listed edge: an edge of a face of a solid body (with the face's and the
// edge's 1-based indexes), or an edge of a curve body (no face index).
struct EdgeData
{
    std::uint32_t bodyId = 0;
    std::optional<std::uint32_t> faceIndex;
    TopoDS_Edge edge;
    std::uint32_t edgeIndex = 0;
    bool reversed = false;  // followed from its end to its start
};

// The edges a user picks in the 3D view as input of an operation. Each row
// has an overlay on its body, and a direction arrow while showDirection is
// set; in AutoExtend a pick grows into the chain of tangent-continuous edges
// that follows it. Owners read `edges`.
class EdgeListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool showDirection READ getShowDirection WRITE setShowDirection NOTIFY showDirectionChanged)
    Q_PROPERTY(unsigned int edgeCount READ size NOTIFY edgeCountChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(SelectionMode selectionMode MEMBER selectionMode NOTIFY selectionModeChanged)
    Q_PROPERTY(double tangentAngle MEMBER tangentAngle NOTIFY tangentAngleChanged)

public:
    enum class SelectionMode { SelectIndividually = 0, AutoExtend = 1 };
    Q_ENUM(SelectionMode)

    explicit EdgeListModel(QObject* parent = nullptr);
    EdgeListModel(bool showDirection, bool singleBodyOnly, bool solidBodiesOnly, QObject* parent = nullptr);
    ~EdgeListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Q_INVOKABLE void clear();
    Q_INVOKABLE void onEdgeClicked(uint _bodyId);
    Q_INVOKABLE void onFaceEdgeClicked(uint _bodyId, uint faceIndex);
    // Row indexes out of range are ignored.
    Q_INVOKABLE void removeEdge(uint index);
    Q_INVOKABLE void reverseEdge(uint index);
    Q_INVOKABLE void onItemSelected(uint index);
    Q_INVOKABLE void clearSelection();

    // Rebuilds a row from a stored record (faceIndex 0: the first edge of a
    // curve body). Never extends.
    void addEdge(uint bodyId, uint faceIndex, uint edgeIndex, bool reversed);
    void onEdgeClickedCommon(uint bodyId, std::optional<uint> faceIndex);
    void setEdgeReversed(uint index, bool reversed);
    unsigned int size() const { return unsigned(edges.size()); }

    bool getShowDirection() const { return showDirection; }
    void setShowDirection(bool show);
    bool isActive() const { return active; }
    void setActive(bool on);
    SelectionMode getSelectionMode() const { return selectionMode; }
    double getTangentAngle() const { return tangentAngle; }

    std::vector<EdgeData> edges;

signals:
    void edgeCountChanged();
    void activeChanged();
    void showDirectionChanged();
    void selectionModeChanged();
    void tangentAngleChanged();
    void edgeReversed();

private:
    struct FaceEdgeKey
    {
        std::uint32_t bodyId;
        std::uint32_t faceIndex;
        std::uint32_t edgeIndex;
        bool operator==(const FaceEdgeKey&) const = default;
    };
    struct FaceEdgeHash
    {
        std::size_t operator()(const FaceEdgeKey& k) const noexcept;
    };

    bool acceptBody(uint bodyId);
    bool containsEdge(uint bodyId, std::optional<uint> faceIndex, uint edgeIndex, const TopoDS_Edge& edge) const;
    void insertEdge(EdgeData row);
    void extendEdge(uint bodyId, uint faceIndex, const TopoDS_Edge& edge);
    void forgetRow(const EdgeData& row);

    bool showDirection = false;
    bool active = false;
    bool singleBodyOnly = false;
    bool solidBodiesOnly = false;
    std::uint32_t lockedBodyId = 0;
    SelectionMode selectionMode = SelectionMode::SelectIndividually;
    double tangentAngle = 5.0;  // degrees
    // The face rows by identity: a chain of thousands of edges tests each
    // continuation against the list.
    std::unordered_set<FaceEdgeKey, FaceEdgeHash> faceEdges;
    // The edges of the face the last stored record named: a list rebuilt
    // from records walks the edges of one face after another.
    struct FaceEdgeMap
    {
        std::uint32_t bodyId = 0;
        std::uint32_t faceIndex = 0;
        TopoDS_Face face;
        TopTools_IndexedMapOfShape edges;
    } lastFace;
};

} // namespace vtl::gui

#pragma once

#include "qmlgui/model/IsoDirectionOrderModel.h"

#include "geometry/BodyFace.h"
#include "rob/Pose.h"

#include <QAbstractListModel>

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Handle.hxx>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;

namespace vtl::layout {
class Body;
}

namespace vtl::gui {

struct BodyFaceHash
{
    std::size_t operator()(const geometry::BodyFace& face) const noexcept
    {
        return (std::size_t(face.bodyId) << 32) ^ face.faceIndex;
    }
};

// The faces a user picks in the 3D view, in pick order, all of bodies of one
// part. A pick may grow into a strip of adjacent faces in an iso direction or
// into every face joined to it by tangent edges. Per face the model keeps the
// iso direction in which the chain goes on and the edge it shares with the
// face before it; both are keyed by body and face, since faces of two bodies
// of the part can share a face number.
class FaceSelectionModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(unsigned int faceCount READ faceCount NOTIFY faceChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool singleSelection READ isSingleSelection WRITE setSingleSelection NOTIFY singleSelectionChanged)
    Q_PROPERTY(SelectionMode selectionMode MEMBER selectionMode NOTIFY selectionModeChanged)
    Q_PROPERTY(vtl::gui::IsoDirectionOrderModel::IsoType extendDirection MEMBER extendDirection NOTIFY
                   extendDirectionChanged)

public:
    using IsoType = IsoDirectionOrderModel::IsoType;
    using BodyFace = geometry::BodyFace;

    enum class SelectionMode { SelectIndividually = 0, ExpandToAdjacent = 1, ExpandToTangent = 2 };
    Q_ENUM(SelectionMode)

    // The edge a face shares with the face before it in the chain.
    struct CommonEdge
    {
        opencascade::handle<Geom_Curve> curve;
        opencascade::handle<Geom2d_Curve> pcurveOnPrevious;
        opencascade::handle<Geom2d_Curve> pcurveOnFace;
        double first = 0;
        double last = 0;
    };

    explicit FaceSelectionModel(QObject* parent = nullptr);
    FaceSelectionModel(bool requireCommonEdge, bool showUVIndicator, QObject* parent = nullptr);
    ~FaceSelectionModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Q_INVOKABLE void addFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void onFaceClicked(uint bodyId, uint faceIndex, int btn, int modifiers);
    // Row indexes out of range are ignored.
    Q_INVOKABLE void removeFace(uint index);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void onItemSelected(uint index);
    Q_INVOKABLE void clearSelection();

    // Appends the faces as they are (no checks, no expansion), each with no
    // direction and, when shared edges are required, with the edge it shares
    // with the face before it; faces that name no face of their body are
    // skipped.
    void addFaces(const std::vector<BodyFace>& faces);
    // The first face; the list must not be empty.
    BodyFace getFace() const { return faces.front(); }
    const std::vector<BodyFace>& getFaces() const { return faces; }
    std::uint64_t getFaceNumber() const { return faces.size(); }
    bool hasFace() const { return !faces.empty(); }
    unsigned int faceCount() const { return unsigned(faces.size()); }
    unsigned int getPartId() const { return partId; }
    rob::PoseTemplate<double> getPartPose() const;
    SelectionMode getSelectionMode() const { return selectionMode; }
    IsoType getExtendDir() const { return extendDirection; }
    bool isActive() const { return active; }
    bool isSingleSelection() const { return singleSelection; }
    void setActive(bool on);
    void setSingleSelection(bool on);
    bool containsCommonEdge(const BodyFace& face) const { return commonEdges.count(face) != 0; }
    // The entry must exist (containsCommonEdge).
    CommonEdge getCommonEdge(const BodyFace& face) const { return commonEdges.at(face); }
    // Runs the chain the other way: rows, iso directions and shared edges.
    void reverse();

    // Read by the owners; a missing face reads as PositiveV.
    std::unordered_map<BodyFace, IsoType, BodyFaceHash> faceIsoTypes;
    double minFaceArea = 0.1;

signals:
    void selectionModeChanged();
    void faceChanged();
    void extendDirectionChanged();
    void activeChanged();
    void singleSelectionChanged();

private:
    struct StripStep;

    bool computeCommonEdge(const BodyFace& previous, const BodyFace& face);
    void addFirstAdjacentFaces(uint bodyId, uint faceIndex);
    void addTangentFaces(uint bodyId, uint faceIndex);
    void addSelectedFace(const BodyFace& face);
    void appendRow(const BodyFace& face);
    bool listed(const BodyFace& face) const { return listedFaces.count(face) != 0; }
    void setFacesColor(int index);
    void showUVOn(const BodyFace& face);

    std::vector<BodyFace> faces;
    // How often each face is listed (addFaces does not check for repeats).
    std::unordered_map<BodyFace, int, BodyFaceHash> listedFaces;
    std::uint32_t partId = 0;
    bool requireCommonEdge = false;
    bool showUVIndicator = false;
    std::unordered_map<BodyFace, CommonEdge, BodyFaceHash> commonEdges;
    SelectionMode selectionMode = SelectionMode::SelectIndividually;
    bool active = false;
    bool singleSelection = false;
    IsoType extendDirection = IsoType::None;
};

} // namespace vtl::gui

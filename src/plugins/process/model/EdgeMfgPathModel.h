#pragma once

#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/PathListModel.h"

#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class TopoDS_Edge;

namespace vtl::task {
class EdgeMfgShape;
}

namespace plugin::process {


// The model of the "Edge Operation" page: edges clicked in the 3D view, each
// extended along the edges that continue it smoothly, become edge paths of
// the path list, new or combined with a listed one by the join mode. The
// list's own undo stack records every addition until the operation exists.
// Stored as "process_edgeoperation".
class EdgeMfgPathModel : public MfgModel
{
    Q_OBJECT
public:
    enum JoinMergeType { NoJoin = 0, JoinAndMerge = 1, Join = 2, JoinWhenSameDirection = 3 };
    Q_ENUM(JoinMergeType)

    Q_PROPERTY(plugin::process::PathListModel* pathListModel READ getPathListModel NOTIFY pathListModelChanged)
    Q_PROPERTY(JoinMergeType joinMergeType READ getJoinMergeType WRITE setJoinMergeType NOTIFY joinMergeTypeChanged)
    Q_PROPERTY(QStringList joinMergeTypeNames READ getJoinMergeTypeNames CONSTANT)
    Q_PROPERTY(bool autoSelectTangentEdge READ getAutoSelectTangentEdge WRITE setAutoSelectTangentEdge NOTIFY
                   autoSelectTangentEdgeChanged)

    // The largest angle between tangents, and between face normals, at which
    // the next edge still continues a clicked one.
    static constexpr double TangentAngle = 0.08726646259971647;

    EdgeMfgPathModel();
    ~EdgeMfgPathModel() override;

    PathListModel* getPathListModel() const { return pathList; }
    JoinMergeType getJoinMergeType() const { return joinMergeType; }
    void setJoinMergeType(JoinMergeType type);
    QStringList getJoinMergeTypeNames() const;
    bool getAutoSelectTangentEdge() const { return autoSelectTangentEdge; }
    void setAutoSelectTangentEdge(bool on);

    // The handler of the mouse handler's faceEdgeClicked.
    void faceEdgeClicked(uint bodyId, uint faceIndex, const TopoDS_Edge& edge, double param, int button,
                         int modifiers);

    // The edges after `edge` (in its orientation) that continue it with
    // tangents and face normals within maxAngle, as (face index, edge), in
    // walking order; a closed loop stops before the clicked edge again.
    static std::vector<std::pair<unsigned, TopoDS_Edge>> TangentContinuation(unsigned bodyId, unsigned faceIndex,
                                                                           const TopoDS_Edge& edge, double maxAngle);

    void loadOperation() override;
    bool isGenerateEnabled() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;
    void setGenerateFeatureOperation(bool on) override;

signals:
    void pathListModelChanged();
    void joinMergeTypeChanged();
    void dataLoaded();
    void autoSelectTangentEdgeChanged();

private:
    vtl::task::EdgeMfgShape buildEdgeShape(unsigned bodyId, unsigned faceIndex, const TopoDS_Edge& edge) const;
    void addPath(vtl::task::EdgeMfgShape shape);
    void combineAdd(const vtl::task::EdgeMfgShape& shape, JoinMergeType type);

    PathListModel* pathList;
    JoinMergeType joinMergeType = JoinAndMerge;
    bool autoSelectTangentEdge = true;
};

} // namespace plugin::process

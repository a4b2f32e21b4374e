#pragma once

#include "plugins/taskdata/model/GridVertices.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSGNode>

#include <vector>

class QSGGeometryNode;

namespace plugin::taskdata {

class OptimizeModel;

// The grid's geometry: its children are batches of at most 65532 vertices.
class GridNode : public QSGNode {
public:
    GridNode() = default;
    ~GridNode() override;
    GridNode(const GridNode&) = delete;
    GridNode& operator=(const GridNode&) = delete;

    void clearBatches();
    void buildBatches(const std::vector<GridVertex>& vertices);
    const std::vector<QSGGeometryNode*>& batches() const { return m_batches; }

private:
    std::vector<QSGGeometryNode*> m_batches;
};

// Draws the optimisation model's reachability grid in the legend colours,
// with markers on the turn curve for instructions that flip the wrist or
// run into a joint limit. The node is rebuilt only after `refresh`, a size
// change or a new model; the vertices are made by worker threads on the
// render thread from values taken while the GUI thread waits.
class GridRenderer : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/OptimizeModel.h")
    Q_PROPERTY(plugin::taskdata::OptimizeModel* model READ model WRITE setModel NOTIFY optimizeModelChanged)
    // The turn curve's value at instruction 1, 2, ..., computed by the pane
    // on the GUI thread whenever the curve changes.
    Q_PROPERTY(QList<qreal> curveValues READ curveValues WRITE setCurveValues NOTIFY curveValuesChanged)

public:
    explicit GridRenderer(QQuickItem* parent = nullptr);
    ~GridRenderer() override;

    OptimizeModel* model() const;
    void setModel(OptimizeModel* model);
    QList<qreal> curveValues() const { return m_curveValues; }
    void setCurveValues(const QList<qreal>& values);
    // Workers of the vertex passes; 0 takes the hardware threads.
    void setThreadCount(int count) { m_threadCount = count; }

    Q_INVOKABLE void refresh();

    // What the next frame draws, read from the model on the caller's thread.
    GridPicture picture() const;

signals:
    void optimizeModelChanged();
    void curveValuesChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void rebuild(GridNode* node);

    QPointer<OptimizeModel> m_model;
    QList<qreal> m_curveValues;
    bool m_needsRebuild = true;
    int m_threadCount = 0;
    // Render thread only: the vertices and the workers' lists, reused.
    std::vector<GridVertex> m_vertices;
    GridScratch m_scratch;
};

// Registers the optimisation editor's types under `uri`.
void RegisterOptimizeTypes(const char* uri);

}  // namespace plugin::taskdata

/*
 * Turns the optimisation model's grid into coloured triangles in the Qt Quick scene graph. A
 * refresh merely sets m_needsRebuild and asks for a frame; updatePaintNode later sees the flag,
 * takes a GridPicture of the model, lets generateVertices fill m_vertices and hands them to the
 * GridNode as child batches. Frames without the flag reuse the node as it is.
 */
#include "plugins/taskdata/model/GridRenderer.h"

#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"
#include "plugins/taskdata/model/OptimizeModel.h"

#include "common/AppLogger.h"

#include <QColor>
#include <QQmlEngine>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

namespace plugin::taskdata {

// Equal size is all this checks. The order x, y, r, g, b, a has to match as well, since
// buildBatches copies raw bytes.
static_assert(sizeof(GridVertex) == sizeof(QSGGeometry::ColoredPoint2D),
              "grid vertices are copied into coloured-point geometry as they are");

namespace {

// An empty result switches the layer off; a null object, one of another type and an unchecked item
// all give it.
std::optional<GridColor> legendColor(QObject* item)
{
    const auto* legend = qobject_cast<LegendItem*>(item);
    if (!legend || !legend->checked())
        return std::nullopt;
    const QColor color(legend->color());
    return GridColor{std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()),
                     std::uint8_t(color.alpha())};
}

}  // namespace

GridNode::~GridNode()
{
    clearBatches();
}

// Deleting a batch also frees its geometry and material through the ownership flags set in
// buildBatches. Emptying the list leaves the node ready for the next build.
void GridNode::clearBatches()
{
    for (QSGGeometryNode* batch : m_batches) {
        removeChildNode(batch);
        delete batch;
    }
    m_batches.clear();
}

// Appends to the batches already there, so rebuild clears the node first.
void GridNode::buildBatches(const std::vector<GridVertex>& vertices)
{
    std::size_t offset = 0;
    // For example, 65538 vertices become a batch of 65532 and one of 6, with offset marking where
    // the next copy starts.
    for (const std::size_t count : batchSizes(vertices.size())) {
        // The index count of 0 makes the vertices draw in sequence, each three forming a triangle.
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), int(count), 0,
                                         QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        std::memcpy(geometry->vertexData(), vertices.data() + offset, count * sizeof(GridVertex));
        auto* batch = new QSGGeometryNode;
        batch->setGeometry(geometry);
        batch->setMaterial(new QSGVertexColorMaterial);
        // Without these flags, deleting the batch would leak both objects allocated above.
        batch->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        batch->markDirty(QSGNode::DirtyGeometry);
        appendChildNode(batch);
        m_batches.push_back(batch);
        offset += count;
    }
}

GridRenderer::GridRenderer(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::widthChanged, this, &GridRenderer::refresh);
    connect(this, &QQuickItem::heightChanged, this, &GridRenderer::refresh);
}

GridRenderer::~GridRenderer() = default;

OptimizeModel* GridRenderer::model() const
{
    return m_model;
}

void GridRenderer::setModel(OptimizeModel* model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    emit optimizeModelChanged();
    refresh();
}

void GridRenderer::setCurveValues(const QList<qreal>& values)
{
    if (values == m_curveValues)
        return;
    m_curveValues = values;
    emit curveValuesChanged();
    // Taken on the GUI thread; the markers show them from the next refresh on.
}

void GridRenderer::refresh()
{
    m_needsRebuild = true;
    update();
}

GridPicture GridRenderer::picture() const
{
    GridPicture p;
    // The QPointer also reads as null once the model has been destroyed. The default picture has
    // no grid, and generateVertices adds nothing for it.
    if (!m_model)
        return p;
    const OptimizeModel& m = *m_model;
    // The grid is borrowed, not copied, so the picture may be used only while the model leaves its
    // grid alone.
    p.grid = &m.grid();
    p.xMin = m.xMin();
    p.xMax = m.xMax();
    p.yMin = m.yMin();
    p.yMax = m.yMax();
    p.xBlockStep = m.xBlockStep();
    p.yResolution = m.yResolution();
    p.yBlockStepOnCurve = m.yBlockStepOnCurve();
    p.width = width();
    p.height = height();
    p.unreachable = legendColor(m.unreachable());
    p.collision = legendColor(m.collision());
    p.singularity = legendColor(m.singularity());
    p.wristFlip = legendColor(m.wristFlip());
    p.jointLimited = legendColor(m.jointLimited());
    // Only the markers read the statuses and the curve, so neither is fetched while both marker
    // layers are off.
    if (p.wristFlip || p.jointLimited) {
        p.statuses = m.recordStatuses();
        p.curve.assign(m_curveValues.begin(), m_curveValues.end());
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one
    // worker.
    p.threadCount = m_threadCount > 0 ? m_threadCount : int(std::max(1u, std::thread::hardware_concurrency()));
    return p;
}

void GridRenderer::rebuild(GridNode* node)
{
    m_vertices.clear();
    // Clearing keeps the capacity, so this reserve allocates only while the buffer is still
    // smaller than that.
    m_vertices.reserve(100000);
    generateVertices(picture(), m_vertices, m_scratch);
    node->clearBatches();
    if (!m_vertices.empty())
        node->buildBatches(m_vertices);
}

QSGNode* GridRenderer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // Written as negated comparisons so that a NaN size is refused too. The item has to delete the
    // old node itself when it returns none.
    if (!m_model || !(width() > 0) || !(height() > 0)) {
        delete oldNode;
        return nullptr;
    }
    auto* node = oldNode ? static_cast<GridNode*>(oldNode) : new GridNode;
    if (m_needsRebuild) {
        try {
            rebuild(node);
        } catch (const std::exception& e) {
            vtl::AppLogger::inst().error(std::string("Drawing the optimisation grid: ") + e.what());
            // A failure inside generateVertices leaves the previous batches in place, so they are
            // dropped here rather than shown as if current.
            node->clearBatches();
        }
        // Cleared after a failure as well; otherwise the same error would be logged again on each
        // following frame.
        m_needsRebuild = false;
    }
    return node;
}

// QML can create OptimizeModel and GridRenderer itself. The uncreatable types are registered so
// that QML can name them and use instances it gets from C++.
void RegisterOptimizeTypes(const char* uri)
{
    qmlRegisterType<OptimizeModel>(uri, 1, 0, "OptimizeModel");
    qmlRegisterUncreatableType<OptimizeAutoConfiguration>(uri, 1, 0, "OptimizeAutoConfiguration",
                                                         QStringLiteral("owned by OptimizeModel"));
    qmlRegisterUncreatableType<ConfigListItem>(uri, 1, 0, "ConfigListItem", QStringLiteral("listed by the model"));
    qmlRegisterUncreatableType<LegendItem>(uri, 1, 0, "LegendItem", QStringLiteral("listed by the model"));
    qmlRegisterUncreatableType<DirectionItem>(uri, 1, 0, "DirectionItem", QStringLiteral("listed by the model"));
    qmlRegisterUncreatableMetaObject(OptimizationDirectionNs::staticMetaObject, uri, 1, 0, "OptimizationDirection",
                                     QStringLiteral("an enumeration"));
    qmlRegisterType<GridRenderer>(uri, 1, 0, "GridRenderer");
}

}  // namespace plugin::taskdata

#include "moc_GridRenderer.cpp"

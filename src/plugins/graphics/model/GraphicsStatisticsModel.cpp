/*
 * Counts the geometry of the scene's links and parts once, at construction, and serves the result
 * to QML as a flat list. SceneRows gathers one row for each visual that HasOwnRow accepts, then
 * addTotalRow sums the rows and puts the total in front. After that the rows do not change, so a
 * later state of the scene needs a new model. The total row is told from the others by the prefix
 * of its name.
 */
#include "plugins/graphics/model/GraphicsStatisticsModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <algorithm>
#include <limits>

namespace plugin::graphics {

namespace {

// Has to stay the beginning of the name built in addTotalRow, since total() and getTotalParts()
// recognise the total row by it.
const QString kTotal = QStringLiteral("Total:");

// The visual as the row rule sees it.
struct VisualNode {
    vtl::visual::Visual* visual;

    bool isLink() const { return visual->isType(vtl::VisualType::Link); }
    bool isPart() const { return visual->isType(vtl::VisualType::Part); }
    bool isAnchored() const { return visual->isAnchored(); }
    bool isAttached() const { return visual->isAttached(); }
    std::optional<VisualNode> parent() const
    {
        // A visual without a parent gives an empty optional, which ends the upward search in
        // HasOwnRow.
        if (vtl::visual::Visual* up = visual->getParent())
            return VisualNode{up};
        return std::nullopt;
    }
};

std::uint32_t Clamped(std::uint64_t count)
{
    // The comparison is made in 64 bits before narrowing: 5,000,000,000 becomes 4,294,967,295,
    // where a plain cast would give 705,032,704.
    return std::uint32_t(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

// Under the scene's lock: the rows of the links and parts, by object id.
std::vector<StatisticsRow> SceneRows()
{
    std::vector<StatisticsRow> rows;
    ReadScene("the graphics statistics", [&rows](vtl::visual::Scene& scene) {
        std::vector<std::pair<unsigned, QString>> objects;
        sdf::SdfManager::ForEach([&objects](unsigned id, sdf::SdfObject* object) {
            objects.emplace_back(id, QString::fromStdString(object->getName()));
        });
        // Sorting by id makes the row order independent of the order in which ForEach visits the
        // objects.
        std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [id, name] : objects) {
            // An object may have no visual in the scene; it gets no row and is not counted as a
            // part.
            if (!scene.HasVisual(id))
                continue;
            vtl::visual::Visual* visual = scene.GetVisual(id);
            if (!GraphicsStatisticsModel::HasOwnRow(VisualNode{visual}))
                continue;
            GraphicsStatisticsModel::addVisualRow(rows, name, visual->getBodiesNum(), visual->getFacesNum(),
                                                  visual->getTrianglesNum(), visual->getVerticesNum());
        }
    });
    return rows;
}

} // namespace

GraphicsStatisticsModel::GraphicsStatisticsModel(QObject* parent) : GraphicsStatisticsModel(SceneRows(), parent) {}

GraphicsStatisticsModel::GraphicsStatisticsModel(std::vector<StatisticsRow> visualRows, QObject* parent)
    : QAbstractListModel(parent), m_rows(std::move(visualRows))
{
    // Runs once the rows are in place, because the total is computed from m_rows.
    addTotalRow();
}

void GraphicsStatisticsModel::addVisualRow(std::vector<StatisticsRow>& rows, const QString& name, std::uint32_t bodies,
                                           std::uint32_t faces, std::uint64_t triangles, std::uint64_t vertices)
{
    rows.push_back({name, bodies, faces, Clamped(triangles), Clamped(vertices)});
}

void GraphicsStatisticsModel::addTotalRow()
{
    // The totals are taken before the insertion, so size() counts visuals alone. Three rows with
    // 2, 1 and 4 bodies give "Total: 3 parts" with 7 bodies at index 0, and the visuals move to
    // rows 1 to 3.
    StatisticsRow totalRow{QStringLiteral("Total: %1 parts").arg(m_rows.size()), getTotalBodies(), getTotalFaces(),
                           getTotalTriangles(), getTotalVertices()};
    m_rows.insert(m_rows.begin(), std::move(totalRow));
}

int GraphicsStatisticsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GraphicsStatisticsModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list before the cast to size_t, which would turn a negative
    // row into a huge index.
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const StatisticsRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case NameRole:
        return row.name;
    case BodiesRole:
        return row.bodies;
    case FacesRole:
        return row.faces;
    case TrianglesRole:
        return row.triangles;
    case VerticesRole:
        return row.vertices;
    default:
        return {};
    }
}

QHash<int, QByteArray> GraphicsStatisticsModel::roleNames() const
{
    return {{NameRole, "name"},
            {BodiesRole, "bodies"},
            {FacesRole, "faces"},
            {TrianglesRole, "triangles"},
            {VerticesRole, "vertices"}};
}

// Sums one column, chosen by the member pointer. The total row is left out, so the result is the
// same before and after it is inserted.
uint GraphicsStatisticsModel::total(std::uint32_t StatisticsRow::*field) const
{
    // The sum needs 64 bits: two rows of 3,000,000,000 triangles make 6,000,000,000, which is then
    // held at 4,294,967,295 instead of wrapping to 1,705,032,704.
    std::uint64_t sum = 0;
    for (const StatisticsRow& row : m_rows) {
        if (!row.name.startsWith(kTotal))
            sum += row.*field;
    }
    return Clamped(sum);
}

uint GraphicsStatisticsModel::getTotalParts() const
{
    // The emptiness test guards front(). With the total row and three visuals the result is 4 - 1
    // = 3.
    const bool headed = !m_rows.empty() && m_rows.front().name.startsWith(kTotal);
    return uint(m_rows.size()) - (headed ? 1u : 0u);
}

uint GraphicsStatisticsModel::getTotalBodies() const { return total(&StatisticsRow::bodies); }
uint GraphicsStatisticsModel::getTotalFaces() const { return total(&StatisticsRow::faces); }
uint GraphicsStatisticsModel::getTotalTriangles() const { return total(&StatisticsRow::triangles); }
uint GraphicsStatisticsModel::getTotalVertices() const { return total(&StatisticsRow::vertices); }

} // namespace plugin::graphics

#include "moc_GraphicsStatisticsModel.cpp"

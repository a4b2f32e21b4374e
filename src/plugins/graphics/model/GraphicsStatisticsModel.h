#pragma once

#include <QAbstractListModel>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plugin::graphics {

// One row of the statistics table: a link or part drawn in the scene, or the
// total row.
struct StatisticsRow {
    QString name;
    std::uint32_t bodies = 0;
    std::uint32_t faces = 0;
    std::uint32_t triangles = 0;
    std::uint32_t vertices = 0;
};

// The geometry counts of the links and parts in the scene at the moment the
// model is made, headed by a total row.
class GraphicsStatisticsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, BodiesRole, FacesRole, TrianglesRole, VerticesRole };

    // A snapshot of the scene; the total row alone while there is no scene.
    explicit GraphicsStatisticsModel(QObject* parent = nullptr);
    // The rows of these visuals under a new total row.
    explicit GraphicsStatisticsModel(std::vector<StatisticsRow> visualRows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE uint getTotalParts() const;
    Q_INVOKABLE uint getTotalBodies() const;
    Q_INVOKABLE uint getTotalFaces() const;
    Q_INVOKABLE uint getTotalTriangles() const;
    Q_INVOKABLE uint getTotalVertices() const;

    // Appends the row of one visual; the 64-bit counts are held at the
    // largest 32-bit value rather than wrapped to a small wrong one.
    static void addVisualRow(std::vector<StatisticsRow>& rows, const QString& name, std::uint32_t bodies,
                             std::uint32_t faces, std::uint64_t triangles, std::uint64_t vertices);

    // Whether a visual has a row of its own: a link always, a part unless its
    // geometry belongs to a link above it. The search upwards stops at the
    // first link (no row), or at an anchored or attached parent (a row).
    // Node is a small handle whose parent() gives an optional Node.
    template <typename Node>
    static bool HasOwnRow(const Node& visual);

private:
    void addTotalRow();
    uint total(std::uint32_t StatisticsRow::*field) const;

    std::vector<StatisticsRow> m_rows;
};

template <typename Node>
bool GraphicsStatisticsModel::HasOwnRow(const Node& visual)
{
    if (visual.isLink())
        return true;
    if (!visual.isPart())
        return false;
    for (std::optional<Node> up = visual.parent(); up; up = up->parent()) {
        if (up->isLink())
            return false;
        if (up->isAnchored() || up->isAttached())
            return true;
    }
    return true;
}

} // namespace plugin::graphics

#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace plugin::modeling {

// The station parts and assemblies picked for a link, in the order they were
// added; each id at most once.
class GeometrySelectionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(uint geometryCount READ geometryCount NOTIFY geometryCountChanged)
public:
    enum ComponentDataRole { NameRole = Qt::UserRole, TypeRole, IdRole };
    Q_ENUM(ComponentDataRole)

    explicit GeometrySelectionModel(QObject* parent = nullptr);
    ~GeometrySelectionModel() override;

    uint geometryCount() const { return uint(rows.size()); }
    // The ids in row order.
    QList<unsigned> ids() const;

    Q_INVOKABLE void removeGeometry(int index);
    Q_INVOKABLE void addGeometry(uint id);
    // Empty when the object may go into a link; else why not, in words.
    Q_INVOKABLE QString checkSelection(uint selectedId) const;
    Q_INVOKABLE void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void geometryCountChanged();

private:
    struct Row {
        unsigned id = 0;
        QString name;
        int type = 0;
    };
    std::vector<Row> rows;
};

}  // namespace plugin::modeling

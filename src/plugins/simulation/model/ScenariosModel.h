#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace plugin::simulation {

// The station's scenarios as the setup pane's list box shows them: one row
// per scenario, with its id and name, in the order the engine announced
// them. Kept in step by SimulationControlModel. GUI thread only.
class ScenariosModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = 257, NameRole = 258 };

    explicit ScenariosModel(QObject* parent = nullptr);
    ~ScenariosModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a row; an id listed already keeps its row.
    void addScenario(uint id, const QString& name);
    // Drops the row of the id; when that was the active scenario, the first
    // remaining one becomes active. An unknown id changes nothing.
    void removeScenario(uint id);
    // Renames the engine's scenario (std::out_of_range for an unknown id)
    // and its row.
    void renameScenario(uint id, const QString& name);
    // Replaces every row by the engine's scenarios (none without a station).
    void reload();

    Q_INVOKABLE int rowOf(uint id) const { return static_cast<int>(ids.indexOf(id)); }

private:
    QList<uint> ids;
    QList<QString> names;
};

} // namespace plugin::simulation

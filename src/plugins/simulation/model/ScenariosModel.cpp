/*
 * Serves the engine's scenarios to Qt views from two parallel lists, where one index in ids and
 * names is one row. Adding, removing and reloading change both lists between the matching begin
 * and end calls, so a view never sees them differ in length. Adding and reloading only follow the
 * engine, while renaming and removing can also change it.
 */
#include "plugins/simulation/model/ScenariosModel.h"

#include "simulation/Manager.h"
#include "simulation/Scenario.h"

#include <algorithm>
#include <vector>

namespace plugin::simulation {

ScenariosModel::ScenariosModel(QObject* parent) : QAbstractListModel(parent) {}

ScenariosModel::~ScenariosModel() = default;

int ScenariosModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows only under the invalid root index.
    return parent.isValid() ? 0 : static_cast<int>(ids.size());
}

QVariant ScenariosModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= ids.size())
        return {};
    switch (role) {
    case IdRole:
        return ids[index.row()];
    case NameRole:
        return names[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> ScenariosModel::roleNames() const
{
    return {{IdRole, "id"}, {NameRole, "name"}};
}

void ScenariosModel::addScenario(uint id, const QString& name)
{
    if (ids.contains(id))
        return;
    const int row = static_cast<int>(ids.size());
    beginInsertRows({}, row, row);
    ids.append(id);
    names.append(name);
    endInsertRows();
}

void ScenariosModel::removeScenario(uint id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    ids.removeAt(row);
    names.removeAt(row);
    endRemoveRows();
    // An active id of 0 means that no scenario is active. The check comes after the row is gone,
    // so ids.front() is a remaining scenario; removing an inactive one leaves the active one
    // alone.
    if (vtl::simulation::GetActiveScenarioId() == 0 && !ids.isEmpty())
        vtl::simulation::SetActiveScenarioId(ids.front());
}

void ScenariosModel::renameScenario(uint id, const QString& name)
{
    // The engine goes first: if it throws for an unknown id, the row keeps its old name.
    vtl::simulation::RenameScenario(id, name.toStdString());
    const int row = rowOf(id);
    if (row < 0)
        return;
    names[row] = name;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {NameRole});
}

void ScenariosModel::reload()
{
    // The engine keeps its scenarios in a hash: listed by id, which is the
    // order they were made in.
    std::vector<std::pair<uint, QString>> scenarios;
    for (const auto& [id, scenario] : vtl::simulation::GetScenarios())
        scenarios.emplace_back(id, QString::fromStdString(scenario->getName()));
    std::sort(scenarios.begin(), scenarios.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    beginResetModel();
    ids.clear();
    names.clear();
    for (const auto& [id, name] : scenarios) {
        ids.append(id);
        names.append(name);
    }
    endResetModel();
}

} // namespace plugin::simulation

#include "moc_ScenariosModel.cpp"

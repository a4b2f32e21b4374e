/*
 * Presents the signals, signal wires or property bindings of one component as table rows, and a
 * property list as a three-column table. Setting a component id empties the table and refills it;
 * from then on the notifications of EditSmartComponentModel, filtered by that id, add, rewrite or
 * remove rows. Cell texts are built afresh from the objects by rowTexts, while a map from id to
 * first-column item tells which row belongs to which object. Map and rows must change together, so
 * edits go through the base class helpers. DynamicPropertyTableModel keeps no rows of its own and
 * forwards to its source model.
 */
#include "plugins/smart/model/TableModels.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/ListModels.h"

#include "controller/ControllerInterface.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace plugin::smart {

namespace {


QString tableText(const std::string& value)
{
    return QString::fromStdString(value);
}

// Hands out a reference so that callers can chain calls without a null check; an id that yields no
// aggregation throws instead.
vtl::smartcomp::Aggregation& tableAggregationOf(uint id)
{
    auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!aggregation)
        throw std::invalid_argument("object " + std::to_string(id) + " holds no wires");
    return *aggregation;
}

vtl::smartcomp::SmartComponent& tableComponentOf(uint id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return *component;
}

// A connection end is a smart component's signal or else a controller's.
std::pair<QString, QString> signalEndNames(uint objectId, uint signalId)
{
    // The component is tried first, the controller second. An object that is neither gives two
    // empty texts, not an error. A known object with an unknown signal keeps its name and leaves
    // just the signal text empty.
    if (auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(objectId)) {
        const vtl::SignalInterface* signal = component->getSignal(signalId);
        return {tableText(component->getName()), signal ? tableText(signal->getName()) : QString()};
    }
    if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(objectId)) {
        const vtl::SignalInterface* signal = controller->getSignal(signalId);
        return {tableText(controller->getName()), signal ? tableText(signal->getName()) : QString()};
    }
    return {};
}

// Stricter than signalEndNames: an end that is no smart component makes tableComponentOf throw. An
// unknown property merely leaves the second text empty.
std::pair<QString, QString> propertyEndNames(uint componentId, uint propertyId)
{
    const vtl::smartcomp::SmartComponent& component = tableComponentOf(componentId);
    const auto* property = component.getProperty(propertyId);
    return {tableText(component.getName()), property ? tableText(property->getName()) : QString()};
}

// Fixes the column order of both wire tables: source object, source signal or property, target
// object, target signal or property.
QStringList wireTexts(const std::pair<QString, QString>& source, const std::pair<QString, QString>& target)
{
    return {source.first, source.second, target.first, target.second};
}

} // namespace

// The root item is cached for the life of the model. QStandardItemModel::clear() would replace
// that item and leave the pointer dangling, so rows are emptied with clearRows() instead.
SmartComponentTableModel::SmartComponentTableModel() : QStandardItemModel(nullptr), rootItem(invisibleRootItem()) {}

SmartComponentTableModel::~SmartComponentTableModel() = default;

// Finds the id by comparing item pointers, because the map is keyed by id and not by row; the cost
// grows with the number of rows. An id of 0 stands for "no row", so callers have to test for it.
uint SmartComponentTableModel::getItemId(uint row) const
{
    const QStandardItem* rowItem = item(int(row), 0);
    if (!rowItem)
        return 0;
    for (const auto& [id, mapped] : firstColumnItems) {
        if (mapped == rowItem)
            return id;
    }
    return 0;
}

void SmartComponentTableModel::clearRows()
{
    // Removing the rows deletes their items, and the map holds plain pointers to them, so the two
    // are emptied together.
    rootItem->removeRows(0, rootItem->rowCount());
    firstColumnItems.clear();
}

namespace {

// The new items have no owner until insertRow hands them to the model. That is why the callers
// look for a duplicate id before they build items.
QList<QStandardItem*> itemsOf(const QStringList& texts)
{
    QList<QStandardItem*> items;
    for (const QString& cell : texts)
        items.append(new QStandardItem(cell));
    return items;
}

} // namespace

void SmartComponentTableModel::addRowInIdOrder(uint id, const QStringList& texts)
{
    if (firstColumnItems.count(id))
        return;
    const QList<QStandardItem*> items = itemsOf(texts);
    // The row of the next larger id is the insertion point. With ids 3, 7 and 9 shown, id 8 finds
    // 9 in row 2, takes row 2 and pushes 9 to row 3; id 12 finds no larger id and goes to the end.
    const auto next = firstColumnItems.upper_bound(id);
    const int row = next == firstColumnItems.end() ? rootItem->rowCount() : next->second->row();
    // Mapped before the insertion, so that a slot run by the model's row-inserted signal can
    // already get the id from getItemId. The row was worked out beforehand and is not affected.
    firstColumnItems.emplace(id, items.front());
    rootItem->insertRow(row, items);
}

// For tables whose order is not that of the ids. As in addRowInIdOrder, an id that already has a
// row is left alone, even if the wanted row differs.
void SmartComponentTableModel::insertRowAt(uint id, int row, const QStringList& texts)
{
    if (firstColumnItems.count(id))
        return;
    const QList<QStandardItem*> items = itemsOf(texts);
    firstColumnItems.emplace(id, items.front());
    // Keeps the position within what insertRow accepts: in a table of 3 rows, position 5 becomes 3
    // and appends, and a negative one becomes 0.
    rootItem->insertRow(std::clamp(row, 0, rootItem->rowCount()), items);
}

void SmartComponentTableModel::removeRowOf(uint id)
{
    const auto found = firstColumnItems.find(id);
    if (found == firstColumnItems.end())
        return;
    // The row is read from the item first, since erasing invalidates the iterator. The map entry
    // goes before the item is deleted, so it does not outlive its target.
    const int row = found->second->row();
    firstColumnItems.erase(found);
    rootItem->removeRow(row);
}

void SmartComponentTableModel::rewriteRow(uint id, const QStringList& texts, int firstColumn)
{
    const auto found = firstColumnItems.find(id);
    if (found == firstColumnItems.end())
        return;
    // The item is asked for its current row each time, because insertions and removals above it
    // shift the row number.
    const int row = found->second->row();
    for (int column = firstColumn; column < texts.size(); ++column)
        item(row, column)->setData(texts[column], Qt::DisplayRole);
}

// With this object as context the connections end when the model is destroyed. Each handler
// compares the component id first, since the editor reports changes of other components too.
SignalsTableModel::SignalsTableModel()
{
    auto* editor = EditSmartComponentModel::inst();
    connect(editor, &EditSmartComponentModel::componentSignalCreated, this, [this](uint signalId, uint scId) {
        if (scId == componentId)
            addRowInIdOrder(signalId, rowTexts(signalId));
    });
    connect(editor, &EditSmartComponentModel::componentSignalDeleted, this, [this](uint signalId, uint scId) {
        if (scId == componentId)
            removeRowOf(signalId);
    });
    connect(editor, &EditSmartComponentModel::componentSignalModified, this, [this](uint signalId, uint scId) {
        // The count test comes before rowTexts, which throws for a signal the component does not
        // have; rewriteRow's own test would come too late, after the texts were built.
        if (scId == componentId && firstColumnItems.count(signalId))
            rewriteRow(signalId, rowTexts(signalId));
    });
    connect(editor, &EditSmartComponentModel::scSignalValueChanged, this, [this](uint signalId, uint scId) {
        // A new value touches the last column alone: starting at column 3 of four texts, the loop
        // in rewriteRow runs once and name, direction and kind stay as they are.
        if (scId == componentId && firstColumnItems.count(signalId))
            rewriteRow(signalId, rowTexts(signalId), 3);
    });
}

void SignalsTableModel::setComponentId(uint id)
{
    // Set before the rows are added, because rowTexts looks the signal up in the component stored
    // here.
    componentId = id;
    clearRows();
    std::vector<uint> ids;
    for (const auto& entry : tableComponentOf(id).getSignals())
        ids.push_back(entry.first);
    // Sorted ids make each insertion an append, whatever order getSignals gives.
    std::sort(ids.begin(), ids.end());
    for (uint signalId : ids)
        addRowInIdOrder(signalId, rowTexts(signalId));
}

QStringList SignalsTableModel::rowTexts(uint signalId) const
{
    const vtl::SignalInterface* signal = tableComponentOf(componentId).getSignal(signalId);
    if (!signal)
        throw std::invalid_argument("component " + std::to_string(componentId) + " has no signal " +
                                    std::to_string(signalId));
    // Digital is asked first, then analog; a signal that is neither is shown as a group.
    const QString kind = signal->isDigital()  ? QStringLiteral("Digital")
                         : signal->isAnalog() ? QStringLiteral("Analog")
                                              : QStringLiteral("Group");
    return {tableText(signal->getName()), signal->isInput() ? QStringLiteral("Input") : QStringLiteral("Output"), kind,
            tableText(signal->getValueString())};
}

// Here rows follow the connection's index in its aggregation and not its id, so a created wire may
// land between existing rows.
SignalConnectionsTableModel::SignalConnectionsTableModel()
{
    auto* editor = EditSmartComponentModel::inst();
    connect(editor, &EditSmartComponentModel::signalConnectionCreated, this, [this](uint connId, uint parentId) {
        if (parentId == componentId)
            insertRowAt(connId, int(tableAggregationOf(componentId).getConnection(connId)->getIndex()), rowTexts(connId));
    });
    connect(editor, &EditSmartComponentModel::signalConnectionDeleted, this, [this](uint connId, uint parentId) {
        if (parentId == componentId)
            removeRowOf(connId);
    });
    connect(editor, &EditSmartComponentModel::signalConnectionModified, this, [this](uint connId, uint scId) {
        if (scId == componentId && firstColumnItems.count(connId))
            rewriteRow(connId, rowTexts(connId));
    });
    connect(editor, &EditSmartComponentModel::signalConnectionMoved, this, [this](uint, uint scId) {
        // A move can shift the rows of other wires as well, so the moved wire's id is ignored and
        // the table is built again.
        if (scId == componentId)
            rebuild();
    });
}

void SignalConnectionsTableModel::setComponentId(uint id)
{
    componentId = id;
    rebuild();
}

void SignalConnectionsTableModel::rebuild()
{
    clearRows();
    const vtl::smartcomp::Aggregation& aggregation = tableAggregationOf(componentId);
    // The index is clamped against the rows inserted so far, so walking the wires in the
    // aggregation's own order matters: one visited too early would be appended at the wrong place.
    for (uint connId : aggregation.signalConnectionOrder())
        insertRowAt(connId, int(aggregation.getConnection(connId)->getIndex()), rowTexts(connId));
}

QStringList SignalConnectionsTableModel::rowTexts(uint connectionId) const
{
    // Signal wires and property bindings are looked up by different calls on the aggregation, so
    // an id of the other sort is meant to be caught by the null test below.
    const vtl::smartcomp::Connection* connection = tableAggregationOf(componentId).getConnection(connectionId);
    if (!connection)
        throw std::invalid_argument("wire " + std::to_string(connectionId) + " is no signal connection");
    return wireTexts(signalEndNames(connection->getSrcComponentId(), connection->getSrcSignalId()),
                     signalEndNames(connection->getDstComponentId(), connection->getDstSignalId()));
}

PropertyConnectionsTableModel::PropertyConnectionsTableModel()
{
    auto* editor = EditSmartComponentModel::inst();
    connect(editor, &EditSmartComponentModel::propertyConnectionCreated, this, [this](uint bindingId, uint parentId) {
        if (parentId == componentId)
            addRowInIdOrder(bindingId, rowTexts(bindingId));
    });
    connect(editor, &EditSmartComponentModel::propertyConnectionDeleted, this, [this](uint bindingId, uint parentId) {
        if (parentId == componentId)
            removeRowOf(bindingId);
    });
    connect(editor, &EditSmartComponentModel::propertyConnectionModified, this, [this](uint bindingId, uint scId) {
        if (scId == componentId && firstColumnItems.count(bindingId))
            rewriteRow(bindingId, rowTexts(bindingId));
    });
}

void PropertyConnectionsTableModel::setComponentId(uint id)
{
    componentId = id;
    clearRows();
    // No sorting is needed here: addRowInIdOrder puts each binding in its place, whatever order
    // the list has.
    for (const vtl::smartcomp::Connection* binding : tableAggregationOf(id).bindings())
        addRowInIdOrder(binding->getId(), rowTexts(binding->getId()));
}

QStringList PropertyConnectionsTableModel::rowTexts(uint bindingId) const
{
    const vtl::smartcomp::Connection* binding = tableAggregationOf(componentId).getBinding(bindingId);
    if (!binding)
        throw std::invalid_argument("wire " + std::to_string(bindingId) + " is no property binding");
    return wireTexts(propertyEndNames(binding->getSrcComponentId(), binding->getSrcPropertyId()),
                     propertyEndNames(binding->getDstComponentId(), binding->getDstPropertyId()));
}

DynamicPropertyTableModel::DynamicPropertyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Since null is ignored, a source is let go only when another replaces it or when it is destroyed.
// The exchange sits inside one reset, so that views drop their old indexes before the row count
// changes.
void DynamicPropertyTableModel::setSourceModel(PropertyListModel* model)
{
    if (!model || model == m_sourceModel)
        return;
    beginResetModel();
    // Cuts the reset and destroyed connections of the old source together; otherwise its later
    // destruction would clear the pointer to the new one.
    if (m_sourceModel)
        disconnect(m_sourceModel, nullptr, this, nullptr);
    m_sourceModel = model;
    // The source refills itself with a reset; views of this table follow it.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &DynamicPropertyTableModel::beginResetModel);
    connect(model, &QAbstractItemModel::modelReset, this, &DynamicPropertyTableModel::endResetModel);
    connect(model, &QObject::destroyed, this, [this] {
        beginResetModel();
        // Cleared before the reset ends, because views then ask for the row count again and must
        // get 0 instead of reaching a destroyed model.
        m_sourceModel = nullptr;
        endResetModel();
    });
    endResetModel();
    emit sourceModelChanaged();
}

int DynamicPropertyTableModel::rowCount(const QModelIndex& parent) const
{
    return m_sourceModel ? m_sourceModel->rowCount(parent) : 0;
}

int DynamicPropertyTableModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant DynamicPropertyTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_sourceModel || !index.isValid() || index.row() >= m_sourceModel->rowCount())
        return {};
    const QModelIndex source = m_sourceModel->index(index.row());
    // Display text is spread over the columns by role: column 1 asks the source for TypeRole.
    // Other roles pass through unchanged, so they give the same answer in each column of a row. A
    // further column needs a new entry in the array, a higher limit here and a higher columnCount.
    if (role == Qt::DisplayRole && index.column() <= 2) {
        static constexpr int roles[] = {PropertyListModel::NameRole, PropertyListModel::TypeRole,
                                        PropertyListModel::ValueRole};
        return m_sourceModel->data(source, roles[index.column()]).toString();
    }
    return m_sourceModel->data(source, role);
}

} // namespace plugin::smart

#include "moc_TableModels.cpp"

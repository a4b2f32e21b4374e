/*
 * Joins a table row and a stored record per recorded run through one history id. A run opens with
 * newRow, which leaves the row without a record; closeRun then fills in the row and stores the
 * record, and may do so again for the same run. Viewing and deleting look the id up and pass the
 * result on to the analyzer, if one is set.
 */
#include "plugins/simulation/model/SignalHistoryModel.h"

#include "plugins/simulation/model/Guarded.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardItem>

namespace plugin::simulation {

SignalHistoryModel::SignalHistoryModel(QObject* parent) : vtl::gui::TTableModel(parent)
{
    auto* app = QCoreApplication::instance();
    if (auto* engine = app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr)
        engine->rootContext()->setContextProperty(QStringLiteral("signalHistoryModel"), this);
}

SignalHistoryModel::~SignalHistoryModel() = default;

unsigned SignalHistoryModel::newRow(const QString& name)
{
    ++lastId;
    QList<QStandardItem*> row;
    QStandardItem* first = createItem(row, name, ItemType::Display);
    // The id sits on the cell in column 0, the only place where rowOf looks for it.
    first->setData(lastId, IDRole);
    createItem(row, QStringLiteral("---"), ItemType::Display);
    createItem(row, QStringLiteral("0"), ItemType::Display);
    addRow(row);
    addFirstColumnItem(lastId, first);
    // The new run becomes the current one, so deleting an older run meanwhile does not make the
    // analyzer load another record.
    currentId = lastId;
    return lastId;
}

int SignalHistoryModel::rowOf(unsigned id) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (const QStandardItem* cell = item(row, 0); cell && cell->data(IDRole).toUInt() == id)
            return row;
    return -1;
}

void SignalHistoryModel::closeRun(double max, double min, double time, const RecordedSignals& recorded)
{
    // The open run is the last one made; its row may be gone when the user
    // deleted it while paused.
    const int row = rowOf(lastId);
    if (row < 0)
        return;
    // Points are summed over all signals: two signals with 100 and 150 points show as 250.
    qsizetype points = 0;
    for (const auto& [id, signal] : recorded)
        points += signal.points.size();
    item(row, 1)->setText(QString::number(time, 'g', 6));
    item(row, 2)->setText(QString::number(points));
    // A resumed run stores again: the newest record replaces the earlier one.
    records.insert_or_assign(lastId, HistoryRecord{max, min, time, recorded});
}

const HistoryRecord* SignalHistoryModel::record(unsigned id) const
{
    const auto found = records.find(id);
    return found == records.end() ? nullptr : &found->second;
}

void SignalHistoryModel::analyze(uint id)
{
    Guarded("analysing a recorded run", [&] {
        const HistoryRecord* stored = record(id);
        // An id without a record (a deleted or unfinished run) shows nothing new.
        if (!stored || !analyzer)
            return;
        currentId = id;
        analyzer->load(*stored);
        analyzer->selectHistoryEntry(id);
    });
}

void SignalHistoryModel::deleteHistoryItem(uint id)
{
    Guarded("deleting a recorded run", [&] {
        if (rowOf(id) < 0)
            return;
        removeItem(id);
        records.erase(id);
        if (analyzer)
            analyzer->dropHistoryEntry(id);
        // Rows may still remain here, since an open run has a row before it has a record.
        if (records.empty()) {
            if (analyzer)
                analyzer->resetAnalyzer();
            return;
        }
        // Deleting the run on view moves on to the run in the last row; deleting another leaves
        // the view alone.
        if (id == currentId && rowCount() > 0)
            analyze(getId(uint(rowCount() - 1)));
    });
}

} // namespace plugin::simulation

#include "moc_SignalHistoryModel.cpp"

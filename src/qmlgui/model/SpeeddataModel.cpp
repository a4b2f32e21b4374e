/*
 * Offers one task's speed data to pickers and keeps one table of display texts shared by all
 * instances. A broker event for the same task or a write of the task id rebuilds the rows.
 * Replacing the table rebuilds no model by itself.
 */
#include "qmlgui/model/SpeeddataModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QByteArray>
#include <QHash>

namespace vtl::gui {

namespace {

QHash<QByteArray, QString>& nameMap()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialization.
    static QHash<QByteArray, QString> map;
    return map;
}

} // namespace

SpeeddataModel::SpeeddataModel(QObject* parent) : TaskDataListModel(parent)
{
    using Broker = broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::speeddataAdded, this, &SpeeddataModel::onSpeedDataChanged);
    connect(Broker::inst(), &Broker::speeddataRemoved, this, &SpeeddataModel::onSpeedDataChanged);
}

void SpeeddataModel::setTaskId(unsigned int id)
{
    taskId = id;
    // The rows are rebuilt before the signal, so a listener calling indexOf finds the new task's
    // ids.
    resetModel();
    emit taskIdChanged();
}

void SpeeddataModel::onSpeedDataChanged(unsigned int, unsigned int itemTaskId)
{
    if (itemTaskId == taskId)
        resetModel();
}

const QStringList& SpeeddataModel::StandardSpeedNames()
{
    static const QStringList names{"v5",    "v10",   "v20",   "v30",   "v40",   "v50",   "v60",
                                   "v80",   "v100",  "v150",  "v200",  "v300",  "v400",  "v500",
                                   "v600",  "v800",  "v1000", "v1500", "v2000", "v2500", "v3000",
                                   "v4000", "v5000", "v6000", "v7000"};
    return names;
}

QString SpeeddataModel::GetSpeedDisplay(const std::string& name)
{
    const auto found = nameMap().constFind(QByteArray::fromStdString(name));
    return found != nameMap().constEnd() ? *found : QString::fromStdString(name);
}

void SpeeddataModel::SetSpeedDisplays(QStringList displays)
{
    const QStringList& names = StandardSpeedNames();
    // Checked before the clear, so a refused list leaves the old table whole.
    if (displays.size() != names.size())
        return;
    nameMap().clear();
    // Name and text are paired by position: the text at index 2 becomes the display of v20.
    for (qsizetype i = 0; i < names.size(); ++i)
        nameMap().insert(names.at(i).toUtf8(), displays.at(i));
}

} // namespace vtl::gui

#include "moc_SpeeddataModel.cpp"

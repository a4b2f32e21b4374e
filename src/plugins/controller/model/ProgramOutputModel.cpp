#include "plugins/controller/model/ProgramOutputModel.h"

#include "broker/SignalBrokerPrivate.h"

namespace plugin::controller {

ProgramOutputModel::ProgramOutputModel(QObject* parent) : QAbstractListModel(parent)
{
    // The tasks print on their own threads: the pieces queue up in order.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::appendOutputContent, this,
            [this](const std::string& piece) { append(QString::fromStdString(piece)); }, Qt::QueuedConnection);
    // The output tells of the runs of one station: the next starts without it.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::stationLoaded, this,
            &ProgramOutputModel::clear);
}

int ProgramOutputModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines.size());
}

QVariant ProgramOutputModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines.size() || role != Qt::DisplayRole)
        return {};
    return lines[index.row()];
}

QHash<int, QByteArray> ProgramOutputModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}};
}

QString ProgramOutputModel::text() const
{
    return lines.join(QLatin1Char('\n'));
}

void ProgramOutputModel::clear()
{
    if (lines.isEmpty())
        return;
    beginResetModel();
    lines.clear();
    lastOpen = false;
    endResetModel();
    emit lineCountChanged();
}

void ProgramOutputModel::append(const QString& piece)
{
    if (piece.isEmpty())
        return;
    QStringList parts = piece.split(QLatin1Char('\n'));
    // A piece that ends with a line feed leaves an empty part: the next piece starts a new line.
    const bool endsOpen = !parts.back().isEmpty();
    if (!endsOpen)
        parts.removeLast();
    if (lastOpen && !lines.isEmpty() && !parts.isEmpty()) {
        lines.last() += parts.takeFirst();
        const QModelIndex last = index(int(lines.size()) - 1);
        emit dataChanged(last, last);
    }
    if (!parts.isEmpty()) {
        const int first = int(lines.size());
        beginInsertRows(QModelIndex(), first, first + int(parts.size()) - 1);
        lines.append(parts);
        endInsertRows();
    }
    lastOpen = endsOpen;
    trim();
    emit lineCountChanged();
}

void ProgramOutputModel::trim()
{
    const int excess = int(lines.size()) - MaxLines;
    if (excess <= 0)
        return;
    beginRemoveRows(QModelIndex(), 0, excess - 1);
    lines.erase(lines.begin(), lines.begin() + excess);
    endRemoveRows();
}

} // namespace plugin::controller

#include "moc_ProgramOutputModel.cpp"

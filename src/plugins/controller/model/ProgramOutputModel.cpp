#include "plugins/controller/model/ProgramOutputModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QMetaObject>

#include <mutex>
#include <string>

namespace plugin::controller {

// The printed text not yet taken by the GUI thread, shared with the tasks'
// threads. One take is posted at a time, however much is printed meanwhile.
struct ProgramOutputModel::Pending {
    std::mutex mutex;
    // Null once the model is gone: nothing more is posted to it.
    ProgramOutputModel* model = nullptr;
    std::string text;
    bool dropped = false;
    bool posted = false;

    void add(const std::string& piece)
    {
        const std::lock_guard lock(mutex);
        if (!model || piece.empty())
            return;
        text += piece;
        // Cut back to the bound only when twice over it, so that the cost of
        // cutting is spread over what was printed since.
        if (text.size() > 2 * MaxPendingBytes) {
            std::size_t cut = text.size() - MaxPendingBytes;
            // At a line's end when one is near, and never inside a character.
            if (const std::size_t feed = text.find('\n', cut); feed != std::string::npos && feed - cut < MaxLineLength)
                cut = feed + 1;
            while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                ++cut;
            text.erase(0, cut);
            dropped = true;
        }
        if (posted)
            return;
        posted = true;
        QMetaObject::invokeMethod(model, &ProgramOutputModel::takePending, Qt::QueuedConnection);
    }
};

ProgramOutputModel::ProgramOutputModel(QObject* parent)
    : QAbstractListModel(parent), pending(std::make_shared<Pending>())
{
    pending->model = this;
    // The tasks print on their own threads: the pieces are joined there, in
    // order, and taken over here.
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::appendOutputContent, this,
            [shared = pending](const std::string& piece) { shared->add(piece); }, Qt::DirectConnection);
    // The output tells of the runs of one station: the next starts without it.
    connect(broker, &vtl::broker::SignalBrokerPrivate::stationLoaded, this, &ProgramOutputModel::clear);
    // Each run tells of its own output left out.
    connect(broker, &vtl::broker::SignalBrokerPrivate::startSimulation, this, [this] { setDropped(false); },
            Qt::QueuedConnection);
}

ProgramOutputModel::~ProgramOutputModel()
{
    const std::lock_guard lock(pending->mutex);
    pending->model = nullptr;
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

void ProgramOutputModel::setDropped(bool on)
{
    if (dropped == on)
        return;
    dropped = on;
    emit outputDroppedChanged();
}

void ProgramOutputModel::clear()
{
    setDropped(false);
    if (lines.isEmpty())
        return;
    beginResetModel();
    lines.clear();
    lastOpen = false;
    endResetModel();
    emit lineCountChanged();
}

void ProgramOutputModel::takePending()
{
    std::string text;
    bool cut = false;
    {
        const std::lock_guard lock(pending->mutex);
        text.swap(pending->text);
        cut = pending->dropped;
        pending->dropped = false;
        pending->posted = false;
    }
    if (cut) {
        // What is left begins a line of its own.
        lastOpen = false;
        setDropped(true);
    }
    append(QString::fromStdString(text));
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
    bool lastChanged = false;
    QStringList added;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (i == 0 && lastOpen && !lines.isEmpty()) {
            const qsizetype room = MaxLineLength - lines.last().size();
            if (room > 0 && !part.isEmpty()) {
                lines.last() += part.left(room);
                part.remove(0, room);
                lastChanged = true;
            }
            if (part.isEmpty())
                continue;
        }
        // A line longer than the pane shows goes on in the next.
        do {
            added << part.left(MaxLineLength);
            part.remove(0, MaxLineLength);
        } while (!part.isEmpty());
    }
    if (lastChanged) {
        const QModelIndex last = index(int(lines.size()) - 1);
        emit dataChanged(last, last);
    }
    if (added.size() >= MaxLines) {
        // Only the newest of these stay, and nothing of what was there.
        beginResetModel();
        lines = added.mid(added.size() - MaxLines);
        endResetModel();
    } else if (!added.isEmpty()) {
        const int first = int(lines.size());
        beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
        lines.append(added);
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

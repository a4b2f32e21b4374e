#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVector3D>

#include <string>

namespace plugin::simulation {

// The motion events of single move instructions during a run, newest last:
// time and code per row; a row shows its text in the 3D view's info box at
// the instruction's tool. One per plug-in, published as
// "simulationEventModel"; GUI thread.
class SimulationEventPaneModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum EventRoles {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        PositionRole,
        TimeRole,
        InstructionIdRole,
    };
    Q_ENUM(EventRoles)

    struct Record {
        QString id;
        QString title;
        QVector3D position;
        QString time;
        unsigned instructionId = 0;
    };

    explicit SimulationEventPaneModel(QObject* parent = nullptr);
    ~SimulationEventPaneModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void showEvent(int index);

    // One reported event, as the broker delivers it.
    void addEvent(const std::string& code, unsigned instructionId);
    const QList<Record>& records() const { return events; }

private:
    QList<Record> events;
};

} // namespace plugin::simulation

#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <vector>

namespace plugin::simulation {

// The system whose digital signals the I/O simulator shows: the station
// logic, a smart component or a robot's controller, picked in the object
// tree. Presses go out through the signal broker, whose listeners set the
// value at once or, during a run, through the simulation engine. One per
// pane; GUI thread.
class IOSimulatorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint selectedId READ selectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(bool isController READ isController NOTIFY selectedIdChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedNameChanged)
public:
    explicit IOSimulatorModel(QObject* parent = nullptr);
    ~IOSimulatorModel() override;

    uint selectedId() const { return id; }
    bool isController() const { return controller; }
    QString selectedName() const { return name; }

    // Takes the object tree's single selection when it names a system.
    Q_INVOKABLE void updateSignals();
    Q_INVOKABLE void setDSignalValue(int value, uint signalId);

    // The selection step of updateSignals: anything but one station, robot
    // with a controller or smart component changes nothing.
    void select(const std::vector<unsigned>& ids, const std::vector<vtl::gui::TreeItemType>& types);

signals:
    void signalsChanged();
    void selectedIdChanged();
    void selectedNameChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    bool controller = true;
    uint id = 0;
    QString name;
};

} // namespace plugin::simulation

#pragma once

#include <QList>
#include <QObject>
#include <QStandardItemModel>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace plugin::controller {

// The model of the new/edit signal pane: one argument (a controller id)
// opens it to create a signal, two (controller id, signal id) to edit one.
class ControllerSignalModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint controllerId READ controllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(uint signalId READ signalId WRITE setSignalId NOTIFY signalChanged)
    Q_PROPERTY(QString signalName READ signalName WRITE setSignalName NOTIFY signalChanged)
    Q_PROPERTY(QVariant signalType READ signalType WRITE setSignalType NOTIFY signalChanged)
    Q_PROPERTY(QString signalValue READ signalValue WRITE setSignalValue NOTIFY signalChanged)
    Q_PROPERTY(bool isCreateMode READ isCreateMode WRITE setCreateMode NOTIFY modeChanged)

public:
    explicit ControllerSignalModel(QObject* parent = nullptr);

    uint controllerId() const { return controller; }
    void setControllerId(uint id);
    uint signalId() const { return signal; }
    void setSignalId(uint id);
    QString signalName() const { return name; }
    void setSignalName(const QString& value);
    QVariant signalType() const { return type; }
    void setSignalType(const QVariant& value);
    QString signalValue() const { return value; }
    void setSignalValue(const QString& text);
    bool isCreateMode() const { return createMode; }
    void setCreateMode(bool on);

signals:
    void controllerIdChanged();
    void signalChanged();
    void modeChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    void load(const QVariantList& args);

    uint controller = 0;
    uint signal = 0;
    QString name;
    QVariant type;
    QString value;
    bool createMode = true;
};

// One controller's signals as a table of name, type text and value, in the
// controller's signal order; it follows the broker's announcements for that
// controller only.
class ControllerSignalsTableModel : public QStandardItemModel {
    Q_OBJECT
    Q_PROPERTY(uint controllerId READ controllerId WRITE setControllerId NOTIFY controllerIdChanged)

public:
    explicit ControllerSignalsTableModel(QObject* parent = nullptr);

    uint controllerId() const { return controller; }
    void setControllerId(uint id);

    Q_INVOKABLE void deleteSignal(int row);
    Q_INVOKABLE uint getIdByRow(int row) const;

    const QList<uint>& rowIds() const { return ids; }

signals:
    void controllerIdChanged(uint controllerId);

private:
    void refresh();
    void addRow(uint controllerId, uint signalId);
    void removeRow(uint controllerId, uint signalId);
    void updateRow(uint controllerId, uint signalId);

    uint controller = 0;
    QList<uint> ids;
};

} // namespace plugin::controller

#pragma once

#include "plugins/process/model/EditOperationParentModel.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace plugin::process {

// What every operation needs besides its own machining settings: its name,
// task, parent and the four task-data items its moves use. Data ids are
// written through setters that check them against the task and fall back to
// the task's default item ("v100", "z0" or "CNT0", "wobj0", "tool0").
class OperationCommonSettingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(QString opName MEMBER m_opName NOTIFY opNameChanged)
    Q_PROPERTY(uint speedId READ speedId WRITE setSpeedId NOTIFY speedIdChanged)
    Q_PROPERTY(uint zoneId READ zoneId WRITE setZoneId NOTIFY zoneIdChanged)
    Q_PROPERTY(uint wobjId READ wobjId WRITE setWobjId NOTIFY wobjIdChanged)
    Q_PROPERTY(uint tooldataId READ tooldataId WRITE setTooldataId NOTIFY tooldataIdChanged)
    Q_PROPERTY(plugin::process::EditOperationParentModel* parentEditModel MEMBER m_parentEditModel NOTIFY parentEditModelChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
    Q_PROPERTY(uint oldTaskId READ oldTaskId NOTIFY oldTaskIdChanged)
    Q_PROPERTY(QString oldName READ oldName NOTIFY oldNameChanged)

public:
    explicit OperationCommonSettingsModel(QObject* parent = nullptr);

    uint taskId() const { return m_taskId; }
    QString opName() const { return m_opName; }
    uint speedId() const { return m_speedId; }
    uint zoneId() const { return m_zoneId; }
    uint wobjId() const { return m_wobjId; }
    uint tooldataId() const { return m_tooldataId; }
    bool editMode() const { return m_editMode; }
    uint oldTaskId() const { return m_oldTaskId; }
    QString oldName() const { return m_oldName; }
    EditOperationParentModel* parentEditModel() const { return m_parentEditModel; }

    void setTaskId(uint id);
    void setSpeedId(uint id);
    void setZoneId(uint id);
    void setWobjId(uint id);
    void setTooldataId(uint id);

    // Edit mode reads the operation's name, task, "path_gen" data and parent.
    void init(uint opId, bool editMode);
    // Where the operation goes among the chosen parent's children.
    std::uint32_t insertIndex() const;
    uint parentId() const;

signals:
    void opNameChanged();
    void taskIdChanged(uint taskId);
    void speedIdChanged();
    void zoneIdChanged();
    void wobjIdChanged();
    void tooldataIdChanged();
    void parentEditModelChanged();
    void editModeChanged();
    void oldTaskIdChanged();
    void oldNameChanged();

private:
    QString m_opName;
    uint m_taskId = 0;
    uint m_speedId = 0;
    uint m_zoneId = 0;
    uint m_wobjId = 0;
    uint m_tooldataId = 0;
    bool m_editMode = false;
    QString m_oldName;
    uint m_oldTaskId = 0;
    uint m_openingIndex = 0;
    EditOperationParentModel* m_parentEditModel = nullptr;
};

}  // namespace plugin::process

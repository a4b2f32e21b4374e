#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::process {

// The page that makes a generic operation with an empty path in one undo
// step. Its parent follows the object tree's selection of process and
// compound operations from the page's creation on.
class GenericOperationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(QString opName READ opName WRITE setOpName NOTIFY opNameChanged)
    Q_PROPERTY(QString parentOperationName READ parentOperationName WRITE setParentOperationName NOTIFY
                   parentOperationNameChanged)

public:
    explicit GenericOperationModel(QObject* parent = nullptr);

    uint taskId() const { return m_taskId; }
    // A new task renames the operation to the task's next free name.
    void setTaskId(uint value);
    QString opName() const { return m_opName; }
    void setOpName(const QString& value);
    QString parentOperationName() const { return m_parentName; }
    void setParentOperationName(const QString& value);
    uint parentOperationId() const { return m_parentId; }

    Q_INVOKABLE void createGenericOperation(QString name);
    Q_INVOKABLE QString getNextName() const;

public slots:
    void onOpenPane(QVariantList args);

signals:
    void parentOperationNameChanged();
    void taskIdChanged();
    void opNameChanged();

private:
    void followSelection();

    uint m_parentId = 0;
    QString m_parentName;
    uint m_taskId = 0;
    QString m_opName;
};

// The page that makes a compound operation at a task's top level.
class CreateCompoundOperationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(QString opName READ opName WRITE setOpName NOTIFY opNameChanged)

public:
    explicit CreateCompoundOperationModel(QObject* parent = nullptr);

    uint taskId() const { return m_taskId; }
    void setTaskId(uint value);
    QString opName() const { return m_opName; }
    void setOpName(const QString& value);

    Q_INVOKABLE QString getNextName() const;
    // Nothing happens while no task is chosen.
    Q_INVOKABLE void createOperation(QString name);
    Q_INVOKABLE void updateOpName();

public slots:
    void onOpenPane(QVariantList args);

signals:
    void taskIdChanged();
    void opNameChanged();

private:
    uint m_taskId = 0;
    QString m_opName;
};

} // namespace plugin::process

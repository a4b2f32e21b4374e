#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::process {

// Chooses a new parent compound operation for one operation, from the
// object tree's selection, and applies it as one undo step. Also serves,
// without a pane of its own, as the parent chooser of the common settings.
class EditOperationParentModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString parentOperationName READ parentOperationName NOTIFY parentNameChanged)
    Q_PROPERTY(bool enable READ enable NOTIFY enableChanged)

public:
    // The pane's form: handles the first pane-opened signal after creation.
    explicit EditOperationParentModel(QObject* parent = nullptr);
    EditOperationParentModel(bool followPaneOpened, QObject* parent);
    ~EditOperationParentModel() override;

    QString parentOperationName() const;
    bool enable() const { return chosenParentId != openingParentId; }

    Q_INVOKABLE void apply();
    Q_INVOKABLE void init(uint opId);
    Q_INVOKABLE void clearParent();
    Q_INVOKABLE void setInputChecked(bool checked);

    // A new task drops the chosen parent; the same task changes nothing.
    void setTaskId(uint id);
    uint getTaskId() const { return taskId; }
    uint getParentId() const { return chosenParentId; }
    uint getOpeningParentId() const { return openingParentId; }

public slots:
    void onOpenPane(QVariantList args);
    void onSelectionChanged();
    // The chosen parent when it is a compound operation of the task that is
    // neither the operation nor inside it; anything else changes nothing.
    void choose(uint id);

signals:
    void parentNameChanged();
    void enableChanged();

private:
    void setChosenParent(uint id);

    uint operationId = 0;
    uint taskId = 0;
    uint chosenParentId = 0;
    uint openingParentId = 0;
    QMetaObject::Connection selectionConnection;
};

}  // namespace plugin::process

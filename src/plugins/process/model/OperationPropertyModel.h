#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::process {

// The read-only page of one operation's name and kind. Its id comes with the
// first pane-opened announcement after it was made; when the page goes, the
// operation becomes the object tree's selection again.
class OperationPropertyModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint operationId READ operationId WRITE setOperationId NOTIFY opIdChanged)
    Q_PROPERTY(QString operationName READ operationName NOTIFY opIdChanged)
    Q_PROPERTY(QString operationType READ operationType NOTIFY opIdChanged)

public:
    explicit OperationPropertyModel(QObject* parent = nullptr);
    ~OperationPropertyModel() override;

    uint operationId() const { return id; }
    // Announces the change also when the id stays.
    void setOperationId(uint value);
    // Empty for id 0 and for an id the registry no longer holds.
    QString operationName() const;
    // The object's kind by its type's name ("ProcessOperation", ...).
    QString operationType() const;

    // The name of a station object kind, empty outside the known kinds.
    static QString TypeName(unsigned type);

public slots:
    void onOpenPane(QVariantList args);

signals:
    void opIdChanged();

private:
    uint id = 0;
};

} // namespace plugin::process

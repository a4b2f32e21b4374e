#pragma once

#include <QObject>
#include <QString>

namespace vtl::gui {

// One station object's display name, following its renames.
class ObjectNameModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(unsigned int objectId READ getObjectId WRITE setObjectId NOTIFY objectIdChanged)
    Q_PROPERTY(QString name READ getName NOTIFY nameChanged)
public:
    ObjectNameModel();
    ~ObjectNameModel() override;

    unsigned int getObjectId() const { return objectId; }
    // Emits both signals, also for the same id.
    void setObjectId(unsigned int id);
    // Empty for id 0 and for an object no longer registered.
    QString getName() const;

signals:
    void objectIdChanged();
    void nameChanged();

private slots:
    void onItemNameChanged(unsigned int id);

private:
    uint32_t objectId = 0;
};

} // namespace vtl::gui

#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

namespace vtl::gui {

// An id and a name, for QML lists and combo boxes of choices.
class IdNameModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(unsigned int id MEMBER id NOTIFY dataChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY dataChanged)
public:
    IdNameModel() = default;
    IdNameModel(unsigned int id, const std::string& name) : id(id), name(QString::fromStdString(name)) {}
    ~IdNameModel() override = default;

signals:
    void dataChanged();

private:
    uint32_t id = 0;
    QString name;
};

// A choice that can be switched on and off.
class IdNameActivatedModel : public IdNameModel
{
    Q_OBJECT
    Q_PROPERTY(bool activated MEMBER activated NOTIFY activatedChanged)
public:
    IdNameActivatedModel(int id, const std::string& name, bool activated)
        : IdNameModel(static_cast<unsigned int>(id), name), activated(activated)
    {
    }
    ~IdNameActivatedModel() override = default;

signals:
    void activatedChanged();

private:
    bool activated = false;
};

} // namespace vtl::gui

#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

namespace vtl::common {
class DbService;
}

namespace plugin::home {

// One positioner model of the library, with its data from the device database.
class Device : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY deviceChanged)
    Q_PROPERTY(double capacity READ capacity NOTIFY deviceChanged)
    Q_PROPERTY(double height READ height NOTIFY deviceChanged)
    Q_PROPERTY(double diameter READ diameter NOTIFY deviceChanged)
    Q_PROPERTY(double length READ length NOTIFY deviceChanged)
    Q_PROPERTY(QString path READ pathText NOTIFY deviceChanged)
public:
    // The four numbers are texts of the database, read by their leading number.
    Device(const QString& name, const QString& family, const QString& capacity, const QString& height,
           const QString& diameter, const QString& length, std::filesystem::path path, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString family() const { return m_family; }
    double capacity() const { return m_capacity; }
    double height() const { return m_height; }
    double diameter() const { return m_diameter; }
    double length() const { return m_length; }
    const std::filesystem::path& path() const { return m_path; }
    QString pathText() const { return QString::fromStdString(m_path.generic_string()); }

signals:
    void deviceChanged();

private:
    QString m_name;
    QString m_family;
    double m_capacity;
    double m_height;
    double m_diameter;
    double m_length;
    std::filesystem::path m_path;
};

// The positioner files of the model library's "devices/positioners" that the
// device database knows, one row per family in the order the folder walk
// meets them.
class DeviceLibraryGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit DeviceLibraryGridModel(QObject* parent = nullptr);
    ~DeviceLibraryGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The devices of the family, empty for a family no row has.
    Q_INVOKABLE QList<plugin::home::Device*> getDevicesFromFamily(const QString& family) const;

    struct Family {
        QString name;
        std::filesystem::path preview;
        QList<Device*> devices;
    };

private:
    QList<Family> m_families;
    std::unique_ptr<vtl::common::DbService> m_db;
};

} // namespace plugin::home

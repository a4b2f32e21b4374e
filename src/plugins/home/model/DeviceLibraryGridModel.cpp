/*
 * Builds a library of positioners, grouped by family, once in the constructor, and then serves it
 * read-only to views. Files found under the library folder are matched by file name against the
 * device database, and a match becomes a Device in the group of its family. The rows show the
 * groups, while the devices behind a row are fetched separately by family name. The groups own
 * their devices through plain pointers, which the destructor frees.
 */
#include "plugins/home/model/DeviceLibraryGridModel.h"

#include "plugins/home/model/LeadingNumber.h"
#include "plugins/home/model/SystemLibraryGridModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/DbService.h"
#include "common/Paths.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace plugin::home {


// The texts for capacity, height, diameter and length become numbers here, once, so the getters
// return plain doubles.
Device::Device(const QString& name, const QString& family, const QString& capacity, const QString& height,
               const QString& diameter, const QString& length, std::filesystem::path path, QObject* parent)
    : QObject(parent),
      m_name(name),
      m_family(family),
      m_capacity(LeadingNumber(capacity)),
      m_height(LeadingNumber(height)),
      m_diameter(LeadingNumber(diameter)),
      m_length(LeadingNumber(length)),
      m_path(std::move(path))
{
}

DeviceLibraryGridModel::DeviceLibraryGridModel(QObject* parent)
    : QAbstractListModel(parent), m_db(std::make_unique<vtl::common::DbService>())
{
    // A database that fails to open is logged and construction goes on, so the model may end up
    // empty but is still usable.
    try {
        m_db->openFromResource("mechanisms/devices.db");
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("The device library cannot be read: ") + error.what());
    }
    const std::filesystem::path folder = vtl::common::GetLibraryPath() / "devices/positioners";
    std::error_code error;
    // The error code overload keeps a missing or unreadable folder from throwing; the folder is
    // then reported as an event and the list stays empty.
    if (!std::filesystem::is_directory(folder, error)) {
        vtl::broker::SignalBroker::reportEvent("10016", "devices/positioners", "", "");
        return;
    }
    // Tested after the folder, so a missing folder is reported even when the database did not
    // open.
    if (!m_db->isOpen())
        return;
    for (const std::filesystem::path& file : SystemLibraryGridModel::LibraryFiles(folder)) {
        std::optional<std::array<std::string, 6>> row;
        try {
            row = m_db->getModel("SELECT name, family, capacity, height, diameter, length FROM positioners_spec "
                                 "WHERE uri = ?",
                                 file.filename().string());
        } catch (const std::exception& failure) {
            // A failed query ends the walk, but families gathered from earlier files stay in the
            // list.
            vtl::AppLogger::inst().error(std::string("The device library cannot be read: ") + failure.what());
            return;
        }
        // A file the database has no row for is left out without a message.
        if (!row)
            continue;
        auto text = [&row](int i) { return QString::fromStdString((*row)[std::size_t(i)]); };
        auto* device = new Device(text(0), text(1), text(2), text(3), text(4), text(5), file);
        auto group = std::find_if(m_families.begin(), m_families.end(),
                                  [&](const Family& family) { return family.name == text(1); });
        // The first file of a family also becomes its preview; later ones just join the group. Two
        // files of one family thus give one row with two devices.
        if (group == m_families.end())
            m_families.append(Family{text(1), file, {device}});
        else
            group->devices.append(device);
    }
}

DeviceLibraryGridModel::~DeviceLibraryGridModel()
{
    // The devices were created without a QObject parent, so nothing else in this class would
    // delete them.
    for (Family& family : m_families)
        qDeleteAll(family.devices);
}

int DeviceLibraryGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_families.size());
}

QVariant DeviceLibraryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_families.size())
        return {};
    const Family& family = m_families[index.row()];
    if (role == Qt::DisplayRole)
        return family.name;
    if (role == Qt::UserRole)
        return QString::fromStdString(family.preview.generic_string());
    return {};
}

QHash<int, QByteArray> DeviceLibraryGridModel::roleNames() const
{
    return {{Qt::DisplayRole, "name"}, {Qt::UserRole, "preview"}};
}

QList<Device*> DeviceLibraryGridModel::getDevicesFromFamily(const QString& family) const
{
    for (const Family& group : m_families)
        if (group.name == family)
            return group.devices;
    return {};
}

} // namespace plugin::home

#include "moc_DeviceLibraryGridModel.cpp"

/*
 * Lists library files for a view that reads rows by role. The constructor resolves the folder
 * below the library path, walks it once through LibraryFiles and sorts the result; the rows do not
 * change afterwards, so no reset or insert signals are needed.
 */
#include "plugins/home/model/SystemLibraryGridModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Paths.h"
#include "esys/PathText.h"

#include <algorithm>
#include <system_error>

namespace plugin::home {


QList<std::filesystem::path> SystemLibraryGridModel::LibraryFiles(const std::filesystem::path& folder)
{
    QList<std::filesystem::path> files;
    std::error_code error;
    // Links are not followed: the library is a plain tree of files.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".vtlib")
            files.append(it->path());
    }
    // A failed walk is not fatal: the files found before the error are still returned.
    if (error)
        vtl::AppLogger::inst().warn("Reading the library folder " + folder.string() + " stopped: " + error.message());
    return files;
}

SystemLibraryGridModel::SystemLibraryGridModel(const QString& folder, QObject* parent) : QAbstractListModel(parent)
{
    const std::filesystem::path path = vtl::common::GetLibraryPath() / vtl::ToPath(folder);
    std::error_code error;
    // The error_code overload does not throw, so a missing or unreadable folder is reported as an
    // event and leaves an empty model.
    if (!std::filesystem::is_directory(path, error)) {
        vtl::broker::SignalBroker::reportEvent("10016", folder.toStdString(), "", "");
        return;
    }
    m_files = LibraryFiles(path);
    std::sort(m_files.begin(), m_files.end());
}

int SystemLibraryGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows under the invalid root index alone.
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant SystemLibraryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_files.size())
        return {};
    const std::filesystem::path& file = m_files[index.row()];
    // The stem drops just the last extension: "a.b.vtlib" is shown as "a.b".
    if (role == Qt::DisplayRole)
        return QString::fromStdString(file.stem().string());
    if (role == Qt::UserRole)
        return QString::fromStdString(file.generic_string());
    return {};
}

QHash<int, QByteArray> SystemLibraryGridModel::roleNames() const
{
    // These names replace the default ones, so delegates bind to "name" and "path".
    return {{Qt::DisplayRole, "name"}, {Qt::UserRole, "path"}};
}

} // namespace plugin::home

#include "moc_SystemLibraryGridModel.cpp"

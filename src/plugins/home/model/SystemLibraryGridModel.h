#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <filesystem>

namespace plugin::home {

// The ".vtlib" files of one folder of the model library (subfolders
// included), in ascending path order: a gallery of tools or tracks.
class SystemLibraryGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SystemLibraryGridModel(const QString& folder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<std::filesystem::path>& files() const { return m_files; }

    // The regular files with the extension ".vtlib" (exactly) below `folder`,
    // in the order the walk meets them.
    static QList<std::filesystem::path> LibraryFiles(const std::filesystem::path& folder);

private:
    QList<std::filesystem::path> m_files;
};

} // namespace plugin::home

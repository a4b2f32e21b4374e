/*
 * A list model that C++ code fills and QML reads by role name. The methods that change it are not
 * invokable from QML, which has the count and the lookups by id and title.
 */
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace plugin::core {

// One kind of thing the main window shows (tool groups, panels, editors...):
// rows of id, title, QML URL, icon URL and initial properties.
class ShellListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    struct Entry {
        QString id;
        QString title;
        QString url;
        QString iconUrl;
        QVariantMap properties;
    };

    // Starts above Qt's own roles. A new role also needs a case in data() and a name in
    // roleNames().
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, UrlRole, IconUrlRole, PropertiesRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_entries.size()); }
    // Throws std::out_of_range for a bad row, negative ones included, since the cast makes them
    // huge. The reference holds only until the rows next change.
    const Entry& at(int row) const { return m_entries.at(static_cast<size_t>(row)); }
    void append(Entry entry);
    void insert(int row, Entry entry);
    void replace(int row, Entry entry);
    bool removeAt(int row);
    void clear();
    Q_INVOKABLE int indexOfId(const QString& id) const;
    Q_INVOKABLE int indexOfTitle(const QString& title) const;
    int indexOfUrl(const QString& url) const;

signals:
    void countChanged();

private:
    // Takes the field to compare as a pointer to member, so the public lookups share one search.
    int indexOf(QString Entry::*field, const QString& value) const;

    std::vector<Entry> m_entries;
};

}  // namespace plugin::core

/*
 * Declares a list model that holds one file address, position and rotation per row. Views read a
 * row through the three roles, QML edits rows by index through the invokable methods, and
 * ImportGeometryModel walks the same rows through items().
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQuaternion>
#include <QUrl>
#include <QVector3D>

namespace plugin::home {

// The files of a geometry import, each with its own placement; no file twice.
class GeometryDataListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(unsigned count READ count NOTIFY countChanged)

public:
    // Starts above Qt::UserRole, so that no role collides with Qt's built-in ones.
    enum Roles { UrlRole = Qt::UserRole + 1, PosRole, RotRole };
    Q_ENUM(Roles)

    struct Item {
        QUrl url;
        QVector3D pos{0, 0, 0};
        // Default-constructed to the identity (1, 0, 0, 0), which means no turn.
        QQuaternion rot;
    };

    explicit GeometryDataListModel(QObject* parent = nullptr);

    unsigned count() const { return unsigned(m_items.size()); }
    // Refers to the live list, not a copy: iterators into it don't outlast a change of rows.
    const QList<Item>& items() const { return m_items; }

    Q_INVOKABLE void appendUrl(const QUrl& url);
    Q_INVOKABLE void addUrls(const QList<QUrl>& urls);
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setPosAt(int index, const QVector3D& pos);
    Q_INVOKABLE void setRotAt(int index, const QQuaternion& rot);
    Q_INVOKABLE void setUniformPose(const QVector3D& pos, const QQuaternion& rot);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // With three items 0 to 2 pass, -1 and 3 do not; an empty list refuses every index.
    bool isRow(int index) const { return index >= 0 && index < m_items.size(); }

    QList<Item> m_items;
};

} // namespace plugin::home

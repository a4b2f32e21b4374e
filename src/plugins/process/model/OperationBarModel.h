#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

namespace plugin::process {

// The tabs of one open operation pane, in the order they were added. Rows
// are never removed: the model dies with its pane.
class OperationBarModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole, UrlRole, TypeRole };

    explicit OperationBarModel(QObject* parent = nullptr);

    void addPane(const QString& name, const QString& url, int type);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Pane
    {
        QString name;
        QString url;
        int type = 0;
    };
    QVector<Pane> panes;
};

}  // namespace plugin::process

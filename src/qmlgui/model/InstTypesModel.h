#pragma once

#include "sdformat/ObjectType.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace vtl::gui {

// The instruction kinds of the task library with the names they are shown
// under, one row per kind in registration order. One per process; the
// instruction registry must be filled before the first inst().
class InstTypesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { TypeRole = Qt::UserRole + 1 };

    static InstTypesModel* inst();
    // std::logic_error "object type error" for a kind without a row.
    static QString GetTypeName(sdf::ObjectType type);
    // A kind without a row is ignored; views see the name on their next read.
    static void SetTypeName(sdf::ObjectType type, const QString& name);

    ~InstTypesModel() override = default;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        sdf::ObjectType type;
        QString name;
    };

    InstTypesModel();
    Row* findRow(sdf::ObjectType type);

    QList<Row> rows;
};

} // namespace vtl::gui

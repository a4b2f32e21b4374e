#pragma once

#include "sdformat/ObjectType.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace vtl::gui {

// The choices for changing the kind of several instructions at once: "Keep
// Original" (MoveInst), the first instruction's kind and the kinds it may be
// converted into. A list that is not all moves keeps the choices as they
// were; an empty list, or a first id that names no instruction, gives none.
class ModifyMultiMotionTypeModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QList<uint> instructions MEMBER instructions NOTIFY instructionsChanged)
public:
    enum Role { TypeRole = Qt::UserRole + 1 };

    explicit ModifyMultiMotionTypeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void instructionsChanged();

private:
    struct Row
    {
        sdf::ObjectType type;
        QString text;
    };

    void rebuild();

    QList<uint> instructions;
    QList<Row> rows;
};

// The kinds an instruction of kind `own` may become, own kind first.
QList<sdf::ObjectType> ConvertibleKinds(sdf::ObjectType own);

} // namespace vtl::gui

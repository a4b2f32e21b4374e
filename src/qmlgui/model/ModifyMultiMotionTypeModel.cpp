/*
 * Rebuilds a short row list whenever the instruction ids change and serves it to views as text
 * plus a numeric kind. The first id alone decides which kinds are offered; the others are merely
 * checked for being moves. The conversion table defined here also feeds the model for a single
 * instruction.
 */
#include "qmlgui/model/ModifyMultiMotionTypeModel.h"

#include "qmlgui/model/InstTypesModel.h"
#include "qmlgui/model/SlotGuard.h"

#include "task/Instruction.h"

#include <QCoreApplication>

#include <algorithm>

namespace vtl::gui {

QList<sdf::ObjectType> ConvertibleKinds(sdf::ObjectType own)
{
    using T = sdf::ObjectType;
    // Conversion is not symmetric: MoveC may become MoveL or MoveJ, but neither may become MoveC.
    // MoveAbsJ falls to the default and keeps only its own kind.
    switch (own) {
    case T::MoveL:
        return {own, T::MoveJ};
    case T::MoveJ:
        return {own, T::MoveL};
    case T::MoveC:
        return {own, T::MoveL, T::MoveJ};
    default:
        return {own};
    }
}

namespace {

bool isMove(unsigned id)
{
    const auto* instruction = LookupObject<task::Instruction>(id);
    if (!instruction)
        return false;
    const auto type = instruction->getType();
    // Relies on the order of the enum: the move kinds have to stay between MoveL and MoveAbsJ.
    return type >= sdf::ObjectType::MoveL && type <= sdf::ObjectType::MoveAbsJ;
}

} // namespace

ModifyMultiMotionTypeModel::ModifyMultiMotionTypeModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &ModifyMultiMotionTypeModel::instructionsChanged, this, &ModifyMultiMotionTypeModel::rebuild);
}

void ModifyMultiMotionTypeModel::rebuild()
{
    // Only lists of two or more are checked; a single id goes straight to the lookup.
    if (instructions.size() >= 2 && !std::all_of(instructions.begin(), instructions.end(), isMove))
        return;
    // Built aside first: a kind without a name leaves no half-filled list.
    const QList<Row> built = Guarded("ModifyMultiMotionTypeModel", "listing motion types", QList<Row>(), [&] {
        QList<Row> next;
        const auto* first = instructions.isEmpty() ? nullptr : LookupObject<task::Instruction>(instructions.front());
        if (!first)
            return next;
        next.append({sdf::ObjectType::MoveInst,
                     QCoreApplication::translate("vtl::gui::ModifyMultiMotionTypeModel", "Keep Original")});
        for (const sdf::ObjectType kind : ConvertibleKinds(first->getType()))
            next.append({kind, InstTypesModel::GetTypeName(kind)});
        return next;
    });
    // The reset brackets just the swap, so an empty result clears the rows too.
    beginResetModel();
    rows = built;
    endResetModel();
}

int ModifyMultiMotionTypeModel::rowCount(const QModelIndex&) const
{
    return int(rows.size());
}

QVariant ModifyMultiMotionTypeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const Row& row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case TypeRole:
        return int(row.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> ModifyMultiMotionTypeModel::roleNames() const
{
    // Starting from the base names keeps the display role reachable from QML beside type.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TypeRole, "type");
    return names;
}

} // namespace vtl::gui

#include "moc_ModifyMultiMotionTypeModel.cpp"

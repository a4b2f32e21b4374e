/*
 * Narrows the rows of InstTypesModel to the move kinds and then, if a list is set, to the allowed
 * ones.
 */
#include "qmlgui/model/MotionTypesModel.h"

#include "qmlgui/model/InstTypesModel.h"

#include <algorithm>
#include <optional>

namespace vtl::gui {

namespace {

// Kinds travel as numbers; anything else matches no kind.
std::optional<qulonglong> kindValue(const QVariant& value)
{
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok);
    return ok ? std::optional<qulonglong>(number) : std::nullopt;
}

} // namespace

MotionTypesModel::MotionTypesModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSourceModel(InstTypesModel::inst());
}

void MotionTypesModel::setAllowedMotionTypes(const QVariantList& types)
{
    allowedMotionTypes = types;
    // Directly connected handlers run before the refilter below, so they may still see the old
    // rows.
    emit allowedMotionTypesChanged();
    invalidateFilter();
}

bool MotionTypesModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto kind = kindValue(sourceModel()->data(index, InstTypesModel::TypeRole));
    // Rejecting an unreadable kind here matters: two empty optionals compare equal, so a
    // non-numeric entry in the allowed list would otherwise match it. The range test applies even
    // to kinds the list names.
    if (!kind || *kind < qulonglong(sdf::ObjectType::MoveInst) || *kind > qulonglong(sdf::ObjectType::MoveAbsJ))
        return false;
    return allowedMotionTypes.isEmpty() ||
           std::any_of(allowedMotionTypes.begin(), allowedMotionTypes.end(),
                       [&](const QVariant& allowed) { return kindValue(allowed) == kind; });
}

} // namespace vtl::gui

#include "moc_MotionTypesModel.cpp"

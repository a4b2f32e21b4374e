#pragma once

#include <QSortFilterProxyModel>
#include <QVariantList>

namespace vtl::gui {

// The move kinds of InstTypesModel (MoveInst to MoveAbsJ), optionally narrowed
// to a list of allowed kinds; rows keep the source's order.
class MotionTypesModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList allowedMotionTypes READ getAllowedMotionTypes WRITE setAllowedMotionTypes NOTIFY
                   allowedMotionTypesChanged)
public:
    explicit MotionTypesModel(QObject* parent = nullptr);

    QVariantList getAllowedMotionTypes() const { return allowedMotionTypes; }
    // Empty allows every move kind. Refilters on every write.
    void setAllowedMotionTypes(const QVariantList& types);

signals:
    void allowedMotionTypesChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QVariantList allowedMotionTypes;
};

} // namespace vtl::gui

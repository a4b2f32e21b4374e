#pragma once

#include <QHash>
#include <QSortFilterProxyModel>

namespace vtl::gui {

// Orders the station data tree's sibling rows for its view: top-level rows
// by object id, instructions and operations by their place in their parent,
// everything else by kind (stable). Re-sorts when the broker reports that a
// shown object changed its place. Filters nothing.
class StationDataSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Creates the one instance over the station data model and publishes it
    // as "stationDataSortModel"; called once by the GUI's start.
    static void Init();
    // Null before Init.
    static StationDataSortModel* Get();

    explicit StationDataSortModel(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void onObjectIndexChanged(uint objectId);
    // The place of an object among its parent's children.
    unsigned placeOf(unsigned id, unsigned parentId) const;

    // Places by parent, filled while sorting: one sort compares the same
    // siblings many times. A parent whose number of children changed is
    // read again; removals, moves and resets empty it before the proxy sees
    // them.
    struct Places
    {
        std::size_t count = 0;
        QHash<unsigned, unsigned> at;
    };
    mutable QHash<unsigned, Places> places;
    QList<QMetaObject::Connection> forgetting;
};

} // namespace vtl::gui

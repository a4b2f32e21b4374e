#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QHash>
#include <QSortFilterProxyModel>

namespace vtl::gui {

class TreeModel;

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

    // What one sort needs of a row's object, read from the registry once per
    // sort rather than at each of its many comparisons.
    struct SortKey
    {
        bool failed = false;   // the lookup threw: the row sorts by kind
        bool found = false;    // registered
        bool topLevel = false; // no parent: sorts by id
        bool placed = false;   // an instruction or operation: sorts by place
        unsigned place = 0;    // among its parent's children; 0 without one
    };
    SortKey keyOf(unsigned id) const;
    int idOf(const QModelIndex& index) const;
    TreeItemType typeOf(const QModelIndex& index) const;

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
    // Keys by object id, filled while sorting. Every change of the source
    // that may sort empties it before the proxy handles the change, as does a
    // reported change of place, so a sort never reads a key an earlier one made.
    mutable QHash<unsigned, SortKey> keys;
    QList<QMetaObject::Connection> forgetting;
    // The source when it is a tree model, whose rows are read directly.
    const TreeModel* tree = nullptr;
};

} // namespace vtl::gui

#pragma once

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

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void onObjectIndexChanged(uint objectId);
};

} // namespace vtl::gui

/*
 * Keeps an ordered list of curve bodies for a Qt view and mirrors it in the 3D scene as direction
 * arrows. A tree selection change reaches onTreeSelectionChanged, which, while the model is
 * active, passes the selected ids through addSelectedCurves to addCurves. Rows hold the body id
 * and the shape fetched when the row was added, while the displayed name is looked up at every
 * read. Arrows are addressed by body id, so they are cleared while the rows still exist.
 */
#include "qmlgui/model/CurveListModel.h"

#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "layout/Body.h"
#include "layout/Part.h"
#include "sdformat/SdfManager.h"

#include <algorithm>

namespace vtl::gui {

namespace {
constexpr const char* kCurveListWho = "Curve list";
}

CurveListModel::CurveListModel(QObject* parent) : CurveListModel(false, parent) {}

CurveListModel::CurveListModel(bool showDirection, QObject* parent)
    : QAbstractListModel(parent)
    , showDirection(showDirection)
{
    // Connected only here: without a tree model at construction, later selection changes never
    // reach this list.
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        connect(tree, &TreeSelectionModel::selectionChanged, this, &CurveListModel::onTreeSelectionChanged);
}

CurveListModel::~CurveListModel()
{
    Guarded(kCurveListWho, "removing the arrows", [&] {
        if (showDirection)
            for (const CurveData& row : curves)
                GeometryScene::Get().clearCurveArrow(row.bodyId);
        // The connection still exists in the destructor body, so clearing the tree may run
        // onTreeSelectionChanged once more; the members it uses are still alive.
        clearSelection();
    });
}

int CurveListModel::rowCount(const QModelIndex&) const { return int(curves.size()); }

QVariant CurveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || std::size_t(index.row()) >= curves.size())
        return {};
    const auto* body = LookupObject<layout::Body>(curves[std::size_t(index.row())].bodyId);
    // A body that is gone yields an empty string, an invalid index or another role an invalid
    // QVariant.
    return body ? QString::fromStdString(body->getFullName()) : QString();
}

void CurveListModel::setActive(bool on)
{
    if (active == on)
        return;
    active = on;
    emit activeChanged();
}

void CurveListModel::setCurrentIndex(int index)
{
    if (currentIndex == index)
        return;
    // Stored before the signal, so a handler that reads the property back sees the new value.
    currentIndex = index;
    emit currentIndexChanged();
}

void CurveListModel::addCurves(uint bodyId, bool reversed)
{
    GeometryScene& scene = GeometryScene::Get();
    TopoDS_Shape shape;
    // An id the scene has no curve for leaves rows, arrows and count untouched.
    if (!scene.curveShape(bodyId, shape))
        return;
    if (showDirection)
        scene.addCurveArrow(bodyId, reversed);
    const int n = rowCount();
    // With two rows n is 2, so the announced range 2 to 2 is the place push_back fills.
    beginInsertRows(QModelIndex(), n, n);
    curves.push_back({bodyId, shape, reversed});
    endInsertRows();
    emit curveCountChanged();
}

void CurveListModel::addSelectedCurves()
{
    const TreeSelectionModel* tree = TreeSelectionModel::Get();
    if (!tree)
        return;
    for (const unsigned id : tree->getSelectedIds()) {
        const bool listed =
            std::any_of(curves.begin(), curves.end(), [id](const CurveData& row) { return row.bodyId == id; });
        // With 7 listed and 7 and 9 selected, only 9 is appended.
        if (!listed)
            addCurves(id, false);
    }
}

void CurveListModel::onTreeSelectionChanged()
{
    Guarded(kCurveListWho, "following the tree selection", [&] {
        setCurrentIndex(-1);
        if (active)
            addSelectedCurves();
    });
}

void CurveListModel::onItemSelected(uint index)
{
    if (index >= curves.size())
        return;
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    // Clearing the tree may have run our slot; the row is still there.
    GeometryScene::Get().setVisualSelected(curves[index].bodyId);
    // Set last, because the slot run by clearing the tree resets the current row to -1.
    setCurrentIndex(int(index));
}

void CurveListModel::clearSelection()
{
    if (TreeSelectionModel* tree = TreeSelectionModel::Get())
        tree->clearSelection();
    GeometryScene::Get().clearSelectedVisuals();
}

void CurveListModel::removeCurve(uint index)
{
    if (index >= curves.size())
        return;
    if (showDirection)
        GeometryScene::Get().clearCurveArrow(curves[index].bodyId);
    beginRemoveRows(QModelIndex(), int(index), int(index));
    curves.erase(curves.begin() + index);
    endRemoveRows();
    emit curveCountChanged();
    // The row count is already the reduced one: removing row 0 of 3 while row 2 is current leaves
    // 2 rows, so 2 is past the end and becomes -1.
    if (int(index) == currentIndex || currentIndex >= rowCount())
        setCurrentIndex(-1);
}

void CurveListModel::reverseCurve(uint index)
{
    if (index >= curves.size())
        return;
    CurveData& row = curves[index];
    row.reversed = !row.reversed;
    GeometryScene& scene = GeometryScene::Get();
    scene.clearCurveArrow(row.bodyId);
    scene.addCurveArrow(row.bodyId, row.reversed);
    emit curveReversed();
}

void CurveListModel::clear()
{
    if (showDirection)
        for (const CurveData& row : curves)
            GeometryScene::Get().clearCurveArrow(row.bodyId);
    beginResetModel();
    curves.clear();
    endResetModel();
    emit curveCountChanged();
    setCurrentIndex(-1);
}

} // namespace vtl::gui

#include "moc_CurveListModel.cpp"

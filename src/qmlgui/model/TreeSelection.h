/*
 * Holds the selection summary that QML reads from the tree selection hub. TreeSelection keeps the
 * count, the common kind and visibility, and a copy of the first row in a TreeSingleSelection.
 * TreeSelectionModel, a friend of both classes, starts the refresh and reads the values directly;
 * QML has read access only.
 */
#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QModelIndex>
#include <QObject>
#include <QVariant>

#include <functional>

class QItemSelectionModel;

namespace vtl::gui {

class TreeSelectionModel;

// A read-only snapshot of one selected tree row, for QML.
class TreeSingleSelection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant display READ getDisplay CONSTANT)
    Q_PROPERTY(QVariant id READ getId CONSTANT)
    Q_PROPERTY(QVariant type READ getType CONSTANT)
    Q_PROPERTY(QVariant taskid READ getTaskId CONSTANT)
    Q_PROPERTY(QVariant status READ getStatus CONSTANT)
    Q_PROPERTY(QVariant visibility READ getVisibility CONSTANT)
    Q_PROPERTY(QVariant index READ getIndex CONSTANT)
    Q_PROPERTY(QVariant checkstate READ getCheckState CONSTANT)
    Q_PROPERTY(QVariant listindex READ getListIndex CONSTANT)
    Q_PROPERTY(QVariant filepath READ getFilePath CONSTANT)
public:
    TreeSingleSelection() = default;

    // Makes each value an invalid QVariant, as after construction, so QML reads undefined until a
    // row is copied in again.
    void clear();

    QVariant getDisplay() const { return display; }
    QVariant getId() const { return id; }
    QVariant getType() const { return type; }
    QVariant getTaskId() const { return taskid; }
    QVariant getStatus() const { return status; }
    QVariant getVisibility() const { return visibility; }
    QVariant getIndex() const { return index; }
    QVariant getCheckState() const { return checkstate; }
    QVariant getListIndex() const { return listindex; }
    QVariant getFilePath() const { return filepath; }

private:
    friend class TreeSelection;
    friend class TreeSelectionModel;

    // Copies taken at the last refresh: a later change in the tree does not reach them until the
    // owner refreshes or patches them.
    QVariant display;
    QVariant id;
    QVariant type;
    QVariant taskid;
    QVariant status;
    QVariant visibility;
    QVariant index;
    QVariant checkstate;
    QVariant listindex;
    QVariant filepath;
};

// What is selected in the current tree view: how many rows, their common
// kind and visibility, and the first row. Refreshed by its owning selection
// model after every change; holds no rows of its own.
class TreeSelection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
    Q_PROPERTY(QVariant type READ getType NOTIFY typeChanged)
    Q_PROPERTY(QVariant visibility READ getVisibility NOTIFY visibilityChanged)
    Q_PROPERTY(vtl::gui::TreeSingleSelection* current READ getCurrent NOTIFY currentChanged)
    Q_PROPERTY(vtl::gui::TreeSingleSelection* first READ getFirst NOTIFY firstChanged)
public:
    explicit TreeSelection(const TreeSelectionModel* owner = nullptr) : owner(owner) {}
    // A copy is a new, empty selection.
    TreeSelection(const TreeSelection& other) : QObject(), owner(other.owner) {}

    // True for exactly one selected row of kind t; areSameType also accepts several rows if they
    // share it.
    Q_INVOKABLE bool hasOnlyOne(vtl::gui::TreeItemType t) const;
    Q_INVOKABLE bool areSameType(vtl::gui::TreeItemType t) const;

    int getCount() const { return count; }
    // Invalid when nothing is selected or when the selected rows differ in kind.
    QVariant getType() const { return type; }
    QVariant getVisibility() const { return visibility; }
    // Never null, so QML can read current.id with nothing selected. Both objects are members and
    // live as long as this selection.
    TreeSingleSelection* getCurrent() { return count > 0 ? &first : &empty; }
    TreeSingleSelection* getFirst() { return &first; }

signals:
    void countChanged();
    void typeChanged();
    void visibilityChanged();
    void currentChanged();
    void firstChanged();

private:
    friend class TreeSelectionModel;

    void updateProperties();
    void setFirst(const QModelIndex& index);
    // True only if pred accepts each selected row and there is at least one; it stops at the first
    // refusal.
    bool checkEach(const std::function<bool(const QModelIndex&)>& pred) const;
    QItemSelectionModel* source() const;

    // Not owned. Without an owner source() gives null, and the summary stays empty.
    const TreeSelectionModel* owner = nullptr;
    int count = 0;
    QVariant type;
    QVariant visibility;
    // Nothing writes to this one; it is the blank row handed out by getCurrent when the count is
    // 0.
    TreeSingleSelection empty;
    TreeSingleSelection first;
};

} // namespace vtl::gui

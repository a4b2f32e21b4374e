/*
 * Keeps a list of open documents, the current row and an "open" flag in step, and asks the core
 * object by method name to add the editor for the first document and remove it after the last. A
 * document starts without an editor object; one is attached later through setData with ObjRole,
 * and the modified check and saving reach that object through its "isClean" property and "save"
 * method.
 */
#include "plugins/controller/model/OpenedDocsModel.h"

namespace plugin::controller {

namespace {

// The same id goes to addEditor and removeEditor, so that the removal names the editor that was
// added.
const QString EditorId = QStringLiteral("Controller");

} // namespace

OpenedDocsModel::OpenedDocsModel(QObject* core, QObject* parent) : QAbstractListModel(parent), core(core) {}

int OpenedDocsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(docs.size());
}

QVariant OpenedDocsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= docs.size())
        return {};
    const Doc& doc = docs[index.row()];
    switch (role) {
    case NameRole:
        return doc.name;
    case PathRole:
        return doc.path;
    case ObjRole:
        // The QPointer turns null when the editor object is destroyed, so this yields a null
        // pointer then, not a dangling one.
        return QVariant::fromValue(doc.obj.data());
    case ControllerRole:
        return doc.controller;
    case TaskRole:
        return doc.task;
    }
    return {};
}

bool OpenedDocsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= docs.size())
        return false;
    Doc& doc = docs[index.row()];
    switch (role) {
    case NameRole:
        doc.name = value.toString();
        break;
    case PathRole:
        doc.path = value.toString();
        break;
    case ObjRole:
        // A value that holds no QObject pointer casts to null and so detaches the editor from the
        // row.
        doc.obj = qvariant_cast<QObject*>(value);
        break;
    case ControllerRole:
        doc.controller = value.toUInt();
        break;
    case TaskRole:
        doc.task = value.toUInt();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> OpenedDocsModel::roleNames() const
{
    return {{NameRole, "name"}, {PathRole, "path"}, {ObjRole, "obj"}, {ControllerRole, "controller"}, {TaskRole, "task"}};
}

void OpenedDocsModel::setCurrentIndex(int value)
{
    if (value == currentIndex)
        return;
    currentIndex = value;
    emit currentIndexChanged();
}

void OpenedDocsModel::openDoc(uint ctlId, uint taskId, const QString& name, const QString& path)
{
    // The path alone identifies a document. Opening a listed path again just selects its row; the
    // name, controller and task passed this time are ignored.
    for (int row = 0; row < docs.size(); ++row)
        if (docs[row].path == path) {
            setCurrentIndex(row);
            return;
        }
    // Asked before the append, while an empty list still marks the first document.
    if (docs.isEmpty() && core)
        QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, EditorId),
                                  Q_ARG(QString, QStringLiteral("qrc:/controller/UlvarDocsPane.qml")));
    const int row = static_cast<int>(docs.size());
    beginInsertRows({}, row, row);
    docs.append({name, path, nullptr, ctlId, taskId});
    endInsertRows();
    open = true;
    // Selected only after endInsertRows, so a view told of the new index already has that row.
    setCurrentIndex(row);
}

void OpenedDocsModel::remove(uint idx)
{
    // A -1 from the caller arrives as 4294967295 and becomes -1 again here, which the range check
    // turns away.
    const int row = static_cast<int>(idx);
    if (row < 0 || row >= docs.size())
        return;
    beginRemoveRows({}, row, row);
    docs.removeAt(row);
    endRemoveRows();
    open = !docs.isEmpty();
    if (docs.isEmpty() && core)
        QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, EditorId));
    // The current index keeps naming the same document.
    if (row == currentIndex)
        setCurrentIndex(row - 1);
    else if (row < currentIndex)
        setCurrentIndex(currentIndex - 1);
}

void OpenedDocsModel::clear()
{
    // The pane calls this while it goes: no view is left to tell.
    docs.clear();
    currentIndex = -1;
    // Assigning a QProperty notifies its bindings on a change, so observers of hasDocs() still
    // learn of this.
    open = false;
}

bool OpenedDocsModel::isModified(int row) const
{
    if (row < 0 || row >= docs.size() || !docs[row].obj)
        return false;
    // An object without this property gives an invalid variant and counts as unmodified.
    const QVariant clean = docs[row].obj->property("isClean");
    return clean.isValid() && !clean.toBool();
}

QVariantList OpenedDocsModel::modifiedRows() const
{
    QVariantList rows;
    for (int row = 0; row < docs.size(); ++row)
        if (isModified(row))
            rows << row;
    return rows;
}

bool OpenedDocsModel::save(int row)
{
    if (row < 0 || row >= docs.size() || !docs[row].obj)
        return false;
    bool saved = false;
    // Fails when the object has no invokable "save" returning bool; otherwise the editor's own
    // result is passed on.
    if (!QMetaObject::invokeMethod(docs[row].obj, "save", Q_RETURN_ARG(bool, saved)))
        return false;
    return saved;
}

} // namespace plugin::controller

#include "moc_OpenedDocsModel.cpp"

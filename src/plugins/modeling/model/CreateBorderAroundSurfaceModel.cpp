/*
 * Keeps one lazily made model that listens to the tree selection between paneOpened() and
 * paneClosed() and records how many items are selected. The connection handle doubles as the open
 * state; opening resets the id and text but leaves the count from the last change.
 */
#include "plugins/modeling/model/CreateBorderAroundSurfaceModel.h"

#include "qmlgui/model/TreeSelectionModel.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariant>

namespace plugin::modeling {

CreateBorderAroundSurfaceModel& CreateBorderAroundSurfaceModel::Get()
{
    static CreateBorderAroundSurfaceModel model;
    return model;
}

CreateBorderAroundSurfaceModel::CreateBorderAroundSurfaceModel()
{
    // Without a QML engine (scripts, tests) the model is simply not published.
    QCoreApplication* application = QCoreApplication::instance();
    // A missing or differently typed "qmlengine" property ends as null after these casts.
    auto* engine = application ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(application->property("qmlengine")))
                               : nullptr;
    // The context does not take ownership, which suits a function-local static that must never be
    // deleted.
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("createBorderAroundSurfaceModel"), this);
}

void CreateBorderAroundSurfaceModel::paneOpened()
{
    selectedId = 0;
    selectedText.clear();
    emit selectedTextChanged();
    // A pane opened twice without closing still listens once.
    if (auto* selection = vtl::gui::TreeSelectionModel::Get(); selection && !selectionConnection)
        selectionConnection = connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                                      &CreateBorderAroundSurfaceModel::onSelectionChanged);
}

void CreateBorderAroundSurfaceModel::paneClosed()
{
    disconnect(selectionConnection);
    // An empty handle is what lets the next paneOpened() connect again.
    selectionConnection = {};
}

void CreateBorderAroundSurfaceModel::create() {}

void CreateBorderAroundSurfaceModel::onSelectionChanged()
{
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        seenSelectionCount = int(selection->getSelectedIds().size());
}

}  // namespace plugin::modeling

#include "moc_CreateBorderAroundSurfaceModel.cpp"

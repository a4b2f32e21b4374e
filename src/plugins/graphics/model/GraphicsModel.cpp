/*
 * The view points are listed as items of a tree offered to QML. A loaded station refills the whole
 * list, while the view-point commands append and remove single items in between. The selection
 * flag and the active id are held here for QML as well.
 */
#include "plugins/graphics/model/GraphicsModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "layout/Layout.h"
#include "layout/ViewPoint.h"
#include "qmlgui/model/TreeItemType.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace plugin::graphics {

GraphicsModel* GraphicsModel::inst()
{
    static GraphicsModel model;
    return &model;
}

GraphicsModel::GraphicsModel()
{
    // QML can name the type but not create one; it uses the instance set as a context property
    // below.
    qmlRegisterUncreatableType<GraphicsModel>("vantrel.model", 1, 0, "GraphicsModel",
                                              QStringLiteral("The graphics model is the plug-in's own"));
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("graphicsModel"), this);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::stationLoaded, this,
            &GraphicsModel::loadViewPoints);
}

void GraphicsModel::appendViewPoint(const vtl::layout::ViewPoint& viewPoint)
{
    // The id goes into the item because removal finds the item by it.
    appendItem(rootItem(), QString::fromStdString(viewPoint.getName()), vtl::gui::TreeItemType::ViewPoint,
               viewPoint.getId());
}

// The list is emptied first, so loading again doesn't double the items. This runs as a slot, so an
// exception is logged here and not passed to the signal's sender.
void GraphicsModel::loadViewPoints()
{
    try {
        clearModel();
        for (const vtl::layout::ViewPoint* viewPoint : vtl::layout::Layout::inst()->viewpoints())
            appendViewPoint(*viewPoint);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("listing the station's view points: ") + error.what());
    }
}

// The signal goes out on each call, even when the value is the same.
void GraphicsModel::setViewpointSelected(bool select)
{
    m_viewpointSelected = select;
    emit viewpointSelectedChanged(select);
}

void GraphicsModel::setActiveViewpointId(uint id)
{
    m_activeViewpointId = id;
    emit activeViewpointIdChanged(id);
}

} // namespace plugin::graphics

#include "moc_GraphicsModel.cpp"

/*
 * Builds a QML split view from an embedded text and moves the main and side items into it, in the
 * order and orientation that the dock type asks for. Both a new type and the arrival of the second
 * item lead through rebuildSplitView, which makes a fresh hidden view, to layOut, which fills and
 * shows it. The sizes are kept in members and written to the items as attached properties, so they
 * can be set before a view exists and are applied again after each rebuild.
 */
#include "qmlgui/qmlmodule/DockItem.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

namespace vtl::gui {

namespace {

const char* const kSplitViewText = R"(import QtQuick
import QtQuick.Controls
SplitView {
    anchors.fill: parent
    handle: Rectangle { color: "#383838"; implicitWidth: 5; implicitHeight: 5 }
}
)";

} // namespace

DockItem::DockItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

DockItem::~DockItem()
{
    // Both docked items have this item as their QObject parent, not the view, so deleting the view
    // does not delete them. A null pointer is harmless here.
    delete m_splitView.data();
}

void DockItem::write(QQuickItem* item, const char* name, const QVariant& value)
{
    // Setters may run before an item or a view exists; the value then stays in its member until
    // layOut writes it.
    if (!item || !m_splitView)
        return;
    // The split view's own text imports the controls, so its context resolves
    // the attached properties even for items from files that do not.
    QQmlProperty property(item, QString::fromLatin1(name), qmlContext(m_splitView));
    if (!property.write(value))
        qWarning().noquote() << "DockItem: cannot write" << name;
}

void DockItem::setType(DockType type)
{
    if (type == m_type)
        return;
    emit dockTypeChanged(type);
    // The view must be new before layOut runs. With None the rebuild alone takes effect: both
    // items come back to this item and the new view stays empty and hidden.
    rebuildSplitView();
    m_type = type;
    layOut();
}

void DockItem::layOut()
{
    // Docking needs both items; a type given before them waits for the second.
    if (m_type == DockType::None || !m_mainItem || !m_sideItem || !m_splitView)
        return;
    const bool sideFirst = m_type == DockType::Left || m_type == DockType::Top;
    QQuickItem* first = sideFirst ? m_sideItem.data() : m_mainItem.data();
    // The split view places its items in the order they join it, so the first one ends at the left
    // or top. For Right the main item joins first and the side item second.
    QQuickItem* second = sideFirst ? m_mainItem.data() : m_sideItem.data();
    first->setParentItem(m_splitView);
    second->setParentItem(m_splitView);
    m_splitView->setVisible(true);
    const bool vertical = m_type == DockType::Top || m_type == DockType::Bottom;
    // These are the values of Qt::Vertical (2) and Qt::Horizontal (1).
    m_splitView->setProperty("orientation", vertical ? 2 : 1);
    // The main item takes whatever room the side item leaves along the split.
    write(m_mainItem, vertical ? "SplitView.fillHeight" : "SplitView.fillWidth", true);
    // Each setter gets its own stored value back, only to write it to the items now in the view.
    setSideSize(m_sideSize);
    setMainMinSize(m_mainMinSize);
    setSideMinSize(m_sideMinSize);
    m_mainItem->setClip(true);
    m_sideItem->setClip(true);
}

void DockItem::rebuildSplitView()
{
    if (!m_mainItem || !m_sideItem)
        return;
    // Both items leave the old view before it goes.
    m_sideItem->setParentItem(this);
    m_mainItem->setParentItem(this);
    // The QPointer turns null here, so if a step below fails, layOut and the size setters find no
    // view and do nothing.
    delete m_splitView.data();
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        qWarning("DockItem: created outside a QML engine, no split view");
        return;
    }
    QQmlComponent component(engine);
    component.setData(kSplitViewText, QUrl());
    QObject* object = component.create(engine->rootContext());
    auto* view = qobject_cast<QQuickItem*>(object);
    if (!view) {
        qWarning().noquote() << "DockItem: no split view:" << component.errorString();
        // The object may be null or of a non-visual type; delete covers both cases.
        delete object;
        return;
    }
    // The QObject parent gives the view an owner, the parent item makes it part of the scene.
    view->setParent(this);
    view->setParentItem(this);
    view->setVisible(false);
    m_splitView = view;
}

void DockItem::setSideSize(int size)
{
    m_sideSize = size;
    if (m_splitView) {
        // Both directions are written because the split view reads only the one along its
        // orientation.
        write(m_sideItem, "SplitView.preferredHeight", size);
        write(m_sideItem, "SplitView.preferredWidth", size);
    }
}

void DockItem::setSideMinSize(int size)
{
    m_sideMinSize = size;
    if (m_splitView) {
        write(m_sideItem, "SplitView.minimumHeight", size);
        write(m_sideItem, "SplitView.minimumWidth", size);
    }
}

void DockItem::setMainMinSize(int size)
{
    m_mainMinSize = size;
    if (m_splitView) {
        write(m_mainItem, "SplitView.minimumHeight", size);
        write(m_mainItem, "SplitView.minimumWidth", size);
    }
}

void DockItem::adopt(QPointer<QQuickItem>& slot, QQuickItem* item)
{
    // Null is ignored, so a slot cannot be emptied by writing null to it.
    if (!item)
        return;
    slot = item;
    item->setParent(this);
    item->setParentItem(this);
    // A type written before this item arrived is laid out now.
    if (m_type != DockType::None && m_mainItem && m_sideItem && !m_splitView) {
        // With the type set to Left first, then the main item and then the side item, this is
        // reached at the side item.
        rebuildSplitView();
        layOut();
    }
}

void DockItem::setMainItem(QQuickItem* item)
{
    adopt(m_mainItem, item);
}

void DockItem::setSideItem(QQuickItem* item)
{
    adopt(m_sideItem, item);
}

} // namespace vtl::gui

#include "moc_DockItem.cpp"

/*
 * Keeps an append-only list of texts behind one shared instance that QML reaches as a context
 * property. Get returns null until Init has run. A second Init returns at once, so the QML engine
 * has to exist at the first one for the property to be set.
 */
#include "qmlgui/model/OperationMenuModel.h"

#include "qmlgui/Init.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vtl::gui {

OperationMenuModel* OperationMenuModel::Instance = nullptr;

void OperationMenuModel::Init()
{
    if (Instance)
        return;
    Instance = new OperationMenuModel;
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("operationMenuModel"), Instance);
}

OperationMenuModel* OperationMenuModel::Get()
{
    return Instance;
}

OperationMenuModel::OperationMenuModel() = default;

OperationMenuModel::~OperationMenuModel()
{
    if (Instance == this)
        Instance = nullptr;
}

unsigned int OperationMenuModel::addMenuItem(const QString& text)
{
    // The size is read before the append: with two entries present the new one gets index 2.
    const int n = static_cast<int>(items.size());
    beginInsertRows({}, n, n);
    items.append(text);
    endInsertRows();
    return static_cast<unsigned int>(n);
}

int OperationMenuModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(items.size());
}

QVariant OperationMenuModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || index.row() >= items.size())
        return {};
    return items.at(index.row());
}

} // namespace vtl::gui

#include "moc_OperationMenuModel.cpp"

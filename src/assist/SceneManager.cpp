/*
 * Tracks which Qt Quick window is current and turns its item tree into a flat JSON list of
 * controls. The constructor connects to the focus signal and reads the hook once; start() picks up
 * a window that had the focus before that connection existed, and later focus changes keep it up
 * to date. The find methods do no searching here: they call the hook by method name and give null
 * without one.
 */
#include "assist/SceneManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <QtDebug>

#include <array>

namespace vtl::assist {

namespace {

// Controls listed by their id alone, and those listed with their label too.
constexpr std::array<QLatin1StringView, 3> kIdOnlyTypes{
    QLatin1StringView("IconButton"), QLatin1StringView("TTextInput"), QLatin1StringView("StationNameInput")};
constexpr std::array<QLatin1StringView, 3> kLabelledTypes{
    QLatin1StringView("TabButton"), QLatin1StringView("Button"), QLatin1StringView("PushButton")};

// A component from a QML file gets a class name that starts with the file's
// name and an underscore.
QString typeName(const QObject* object)
{
    // For example, IconButton_QMLTYPE_12 has its first underscore at index 10 and gives
    // IconButton; QQuickItem has none and gives an empty name, which matches neither list.
    const QString className = QString::fromLatin1(object->metaObject()->className());
    const qsizetype underscore = className.indexOf(QLatin1Char('_'));
    return underscore > 0 ? className.left(underscore) : QString();
}

template <std::size_t N>
bool isOneOf(const QString& name, const std::array<QLatin1StringView, N>& names)
{
    for (const QLatin1StringView candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

} // namespace

// The first call must come after the QGuiApplication exists and its hook property is set, because
// the constructor runs once and looks at both just then.
SceneManager* SceneManager::inst()
{
    static SceneManager manager;
    return &manager;
}

SceneManager::SceneManager() : QObject(nullptr)
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::focusWindowChanged, this, &SceneManager::onFocusWindowChanged);
        hook = qvariant_cast<QObject*>(application->property("vtlhook"));
    }
}

SceneManager::~SceneManager() = default;

void SceneManager::start()
{
    if (!hook)
        return;
    if (auto* focus = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        window = focus;
    else
        qDebug() << "root is null";
}

QQuickWindow* SceneManager::currentWindow() const
{
    return window.data();
}

QJsonArray SceneManager::dumpCurrentWindow() const
{
    QJsonArray items;
    if (window)
        item2Json(window->contentItem(), items);
    return items;
}

void SceneManager::onFocusWindowChanged(QWindow* focus)
{
    // A null focus or a window of another kind fails the cast, so the last Qt Quick window stays
    // current while the focus is elsewhere.
    if (auto* quickWindow = qobject_cast<QQuickWindow*>(focus))
        window = quickWindow;
}

QQuickWindow* SceneManager::findWindow(const QString& name) const
{
    QQuickWindow* found = nullptr;
    // A queued call cannot hand back a return value, so the hook must live in the calling thread;
    // if the call fails, found stays null.
    if (hook)
        QMetaObject::invokeMethod(hook.data(), "findWindow", Qt::AutoConnection, Q_RETURN_ARG(QQuickWindow*, found),
                                  Q_ARG(QString, name));
    return found;
}

QObject* SceneManager::findMenu(const QString& name) const
{
    QObject* found = nullptr;
    if (hook)
        QMetaObject::invokeMethod(hook.data(), "findMenu", Qt::AutoConnection, Q_RETURN_ARG(QObject*, found),
                                  Q_ARG(QString, name));
    return found;
}

QQuickItem* SceneManager::findItem(const QString& name, const QString& text) const
{
    QQuickItem* found = nullptr;
    if (hook)
        QMetaObject::invokeMethod(hook.data(), "findItem", Qt::AutoConnection, Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(QString, name), Q_ARG(QString, text));
    return found;
}

void SceneManager::item2Json(const QQuickItem* item, QJsonArray& items)
{
    // Returning here also leaves out the children, so nothing below a hidden, disabled or tiny
    // item is listed: a 2 by 40 item is cut, a 3 by 3 one is visited.
    if (!item || !item->isVisible() || !item->isEnabled() || item->width() <= 2 || item->height() <= 2)
        return;
    const QString type = typeName(item);
    if (isOneOf(type, kIdOnlyTypes)) {
        const QString id = getId(item);
        if (!id.isEmpty())
            items.append(QJsonObject{{type, id}});
    } else if (isOneOf(type, kLabelledTypes)) {
        const QString id = getId(item);
        // objectName wins over text: a TabButton with id home, no objectName and the text Start
        // gives {"TabButton":"home","name":"Start"}. With both empty it is left out, but its
        // children are still visited.
        QString label = item->property("objectName").toString();
        if (label.isEmpty())
            label = item->property("text").toString();
        if (!id.isEmpty() && !label.isEmpty())
            items.append(QJsonObject{{type, id}, {QStringLiteral("name"), label}});
    }
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children)
        item2Json(child, items);
}

void SceneManager::dumpWindow(const QQuickItem* item)
{
    QJsonArray items;
    item2Json(item, items);
    qDebug().noquote() << QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

QString SceneManager::getId(const QObject* object)
{
    QQmlContext* context = QQmlEngine::contextForObject(object);
    if (context && context->engine())
        return context->nameForObject(object);
    return {};
}

} // namespace vtl::assist

#include "moc_SceneManager.cpp"

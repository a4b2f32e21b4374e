/*
 * Each handler takes the same path: it logs the request, checks that the required keys are present
 * where there are any, reads the values through the small readers below, and hands them to
 * PatternBase or SceneManager. The operation's StatusCode goes back as it came, and only 'items'
 * and 'grab' put anything into the reply. The handlers keep no state between requests. They must
 * run on the GUI thread, since the operations drive the interface and may run the event loop while
 * they wait. AllPatterns pairs each request name with the address of its handler.
 */
#pragma once

// The fourteen automation requests, each a named handler that reads its
// arguments from a JSON request, calls one operation of the automation
// library and returns its status. Every plug-in that includes this header
// holds its own copy and registers the handlers under these names.

#include "assist/PatternBase.h"
#include "assist/SceneManager.h"
#include "assist/StatusCode.h"
#include "common/AppLogger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace vtl::assist {

using PatternHandler = std::function<StatusCode(const QJsonObject& request, QJsonObject& reply)>;

namespace handlers {

// Presence counts, whatever the value's type.
inline bool hasKeys(const QJsonObject& request, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // A key whose value is null is present too: {"id": null} passes here and stringArg then
        // gives an empty id.
        if (!request.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

inline QString stringArg(const QJsonObject& request, const char* key)
{
    const QJsonValue value = request.value(QLatin1String(key));
    // Nothing is converted: a missing key and a number such as 5 both give an empty string, not
    // "5".
    return value.isString() ? value.toString() : QString();
}

// A value of another type than boolean reads as false, not as absent.
inline bool flagArg(const QJsonObject& request, const char* key)
{
    const QJsonValue value = request.value(QLatin1String(key));
    // A missing key also reads as false, so a caller that wants true as its default must test for
    // the key first, as 'click' does.
    return value.isBool() && value.toBool();
}

inline QList<QVariant> listArg(const QJsonObject& request, const char* key)
{
    const QJsonValue value = request.value(QLatin1String(key));
    // The list is returned by value because the menu and tree operations take it as an rvalue and
    // use it up entry by entry. They answer an empty list with Failed.
    return value.isArray() ? value.toArray().toVariantList() : QList<QVariant>();
}

inline void received(const char* line)
{
    AppLogger::inst().trace(line);
}

} // namespace handlers

inline constexpr char SelectWindowName[] = "select_window";
// Being inline, the const object has external linkage: the sources of one binary share one
// handler, and its address in AllPatterns is the same in all of them.
inline const PatternHandler SelectWindowPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'select_window' received.");
    if (!handlers::hasKeys(request, {"id"}))
        return StatusCode::Failed;
    return SelectWindow(handlers::stringArg(request, "id"));
};

inline constexpr char ClickItemName[] = "click";
inline const PatternHandler ClickItemPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'click' received.");
    if (!handlers::hasKeys(request, {"id"}))
        return StatusCode::Failed;
    QString text;
    // "text" wins by presence alone: with {"text": 5, "name": "Open"} the text is empty and "name"
    // is not looked at.
    if (request.contains(QLatin1String("text")))
        text = handlers::stringArg(request, "text");
    else if (request.contains(QLatin1String("name")))
        text = handlers::stringArg(request, "name");
    // Left is the default only when the key is absent. {"is_left": false} gives a right click, and
    // so does {"is_left": 1}, as 1 is no boolean.
    const bool isLeft = !request.contains(QLatin1String("is_left")) || handlers::flagArg(request, "is_left");
    return ClickItem(isLeft, handlers::stringArg(request, "id"), text);
};

inline constexpr char ClickMenuItemName[] = "click_menu";
inline const PatternHandler ClickMenuItemPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'click_menu' received.");
    if (!handlers::hasKeys(request, {"id", "path"}))
        return StatusCode::Failed;
    // The path names one entry per menu level, each by its exact text: ["File", "Export"] clicks
    // File, then looks for Export in File's submenu.
    return ClickMenuItem(handlers::stringArg(request, "id"), handlers::listArg(request, "path"));
};

inline constexpr char ClickTreeItemName[] = "click_tree";
inline const PatternHandler ClickTreeItemPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'click_tree' received.");
    // Unlike 'click', the button has no default here: a request without "is_left" fails. Of the
    // path's rows only the last is clicked; those above it are expanded.
    if (!handlers::hasKeys(request, {"id", "path", "is_left"}))
        return StatusCode::Failed;
    return ClickTreeItem(handlers::flagArg(request, "is_left"), handlers::stringArg(request, "id"),
                         handlers::listArg(request, "path"));
};

inline constexpr char InputTextName[] = "input";
inline const PatternHandler InputTextPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'input' received.");
    if (!handlers::hasKeys(request, {"id", "text"}))
        return StatusCode::Failed;
    // The operation takes the text first and the id second; both are strings, so a swap would
    // still compile. An empty text leaves the input cleared.
    return EnterText(handlers::stringArg(request, "text"), handlers::stringArg(request, "id"));
};

inline constexpr char ListItemsName[] = "items";
inline const PatternHandler ListItemsPattern = [](const QJsonObject&, QJsonObject& reply) {
    handlers::received("pattern 'items' received.");
    reply.insert(QStringLiteral("items"), SceneManager::inst()->dumpCurrentWindow());
    return StatusCode::OK;
};

inline constexpr char CloseMainWindowName[] = "quit";
inline const PatternHandler CloseMainWindowPattern = [](const QJsonObject&, QJsonObject&) {
    handlers::received("pattern 'quit' received.");
    // OK means that the close was asked for, not that the window is gone: it may still be asking
    // about unsaved work.
    return CloseMainWindow();
};

inline constexpr char GrabWindowName[] = "grab";
inline const PatternHandler GrabWindowPattern = [](const QJsonObject&, QJsonObject& reply) {
    handlers::received("pattern 'grab' received.");
    QString file;
    const StatusCode code = GrabCurrentWindow(file);
    // On failure the reply stays untouched, so "img" comes only with OK. It holds the path of the
    // saved file, not the picture itself.
    if (code != StatusCode::OK)
        return code;
    reply.insert(QStringLiteral("img"), file);
    handlers::received("pattern '/grab' executed.");
    return StatusCode::OK;
};

inline constexpr char CreateStationName[] = "create_station";
inline const PatternHandler CreateStationPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'create_station' received.");
    if (!handlers::hasKeys(request, {"name"}))
        return StatusCode::Failed;
    // A station of the same name in the workspace folder is removed first, both its folder and its
    // .msln archive. An empty name or one like "a/b" is refused before that.
    return CreateStation(handlers::stringArg(request, "name"));
};

inline constexpr char SaveStationName[] = "save_station";
inline const PatternHandler SaveStationPattern = [](const QJsonObject&, QJsonObject&) {
    handlers::received("pattern 'save_station' received.");
    // OK tells that the button was clicked, not that the file was written. A button that stays
    // disabled gives Failed once the wait for it is over.
    return ClickItem(true, QStringLiteral("saveStationButton"), QString());
};

inline constexpr char ImportManipulatorName[] = "import_robot";
inline const PatternHandler ImportManipulatorPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'import_robot' received.");
    if (!handlers::hasKeys(request, {"family", "robot"}))
        return StatusCode::Failed;
    return ImportManipulator(handlers::stringArg(request, "family"), handlers::stringArg(request, "robot"));
};

inline constexpr char ImportToolName[] = "import_tool";
inline const PatternHandler ImportToolPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'import_tool' received.");
    if (!handlers::hasKeys(request, {"tool"}))
        return StatusCode::Failed;
    // The name must equal the grid row's text in full, upper and lower case included.
    return ImportTool(handlers::stringArg(request, "tool"));
};

inline constexpr char CreateAssemblyName[] = "create_assembly";
inline const PatternHandler CreateAssemblyPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'create_assembly' received.");
    // "name" is optional, hence no key check: an empty one skips the typing step and leaves the
    // dialog's name field as it is.
    return CreateAssembly(handlers::stringArg(request, "name"));
};

inline constexpr char RenameItemName[] = "rename_item";
inline const PatternHandler RenameItemPattern = [](const QJsonObject& request, QJsonObject&) {
    handlers::received("pattern 'rename' received.");
    if (!handlers::hasKeys(request, {"id", "new_name"}))
        return StatusCode::Failed;
    // "name" is not among the required keys; when absent, the item is looked up with an empty text
    // beside its id.
    return RenameItem(handlers::stringArg(request, "new_name"), handlers::stringArg(request, "id"),
                      handlers::stringArg(request, "name"));
};

// The handlers in the order in which they are registered.
struct NamedPattern {
    const char* name;
    // Points at a namespace-level handler, which lives as long as the binary stays loaded; the
    // table owns nothing.
    const PatternHandler* handler;
};
// The table holds only addresses and is ready before dynamic initialization, but the std::function
// objects behind them are not: no handler may be called from another static object's constructor.
inline const NamedPattern AllPatterns[] = {
    {SelectWindowName, &SelectWindowPattern},     {ClickItemName, &ClickItemPattern},
    {ClickMenuItemName, &ClickMenuItemPattern},   {ClickTreeItemName, &ClickTreeItemPattern},
    {InputTextName, &InputTextPattern},           {ListItemsName, &ListItemsPattern},
    {CloseMainWindowName, &CloseMainWindowPattern}, {GrabWindowName, &GrabWindowPattern},
    {CreateStationName, &CreateStationPattern},   {SaveStationName, &SaveStationPattern},
    {ImportManipulatorName, &ImportManipulatorPattern}, {ImportToolName, &ImportToolPattern},
    {CreateAssemblyName, &CreateAssemblyPattern}, {RenameItemName, &RenameItemPattern},
};

} // namespace vtl::assist

#pragma once

// How the SDK reaches the application (internal): plug-in methods by name,
// named actions, and objects of the registry by id. A call that cannot be
// made is an error, never a silent empty answer.

#include "sdformat/SdfManager.h"

#include <QGenericArgument>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vtl::sdk {

// std::logic_error unless called on the thread of the application object.
void RequireGuiThread();

// The object of the loaded plug-in `name`; std::runtime_error when the
// plug-in is not loaded.
QObject* GetPlugin(const char* name);
inline QObject* GetCorePlugin() { return GetPlugin("Core"); }

// std::runtime_error naming plug-in and method when the plug-in has no such
// invokable for these argument types.
void CheckInvoked(bool invoked, const char* plugin, const char* method);

// Calls `method` of the plug-in `plugin` with Q_ARG arguments.
template <typename... Arguments>
void CallPlugin(const char* plugin, const char* method, Arguments... arguments)
{
    RequireGuiThread();
    CheckInvoked(QMetaObject::invokeMethod(GetPlugin(plugin), method, Qt::AutoConnection, arguments...), plugin,
                 method);
}

// The same with a return argument (Q_RETURN_ARG).
template <typename... Arguments>
void CallPluginFor(QGenericReturnArgument result, const char* plugin, const char* method, Arguments... arguments)
{
    RequireGuiThread();
    CheckInvoked(QMetaObject::invokeMethod(GetPlugin(plugin), method, Qt::AutoConnection, result, arguments...),
                 plugin, method);
}

// Runs the named action ("vtl." is put in front when missing) and returns
// its result. std::runtime_error when no such action is registered, it is
// disabled, or it failed (with the action's own message).
QVariant InvokeAction(const QString& name, const QVariantList& arguments);

// The object `ref` names, as T; std::logic_error "<className> has been
// moved from" for no object, "<className> refers to a removed object" when
// the id no longer names a T.
template <typename T>
T* Resolve(std::uintptr_t ref, const char* className)
{
    RequireGuiThread();
    if (ref == 0)
        throw std::logic_error(std::string(className) + " has been moved from");
    const auto id = static_cast<unsigned>(ref);
    if (!sdf::SdfManager::ExistsAs<T>(id))
        throw std::logic_error(std::string(className) + " refers to a removed object");
    return sdf::SdfManager::Get<T>(id);
}

// Builds views, whose constructors from an id are private.
struct Access {
    template <typename View>
    static View Make(unsigned id)
    {
        return View(id);
    }
    template <typename View>
    static std::uintptr_t Ref(const View& view)
    {
        return view.ref;
    }
    template <typename View>
    static constexpr std::size_t RefOffset()
    {
        return offsetof(View, ref);
    }
};

} // namespace vtl::sdk

// Every view is one pointer-sized id, at the start of the object.
#define VTL_SDK_PIN_VIEW_LAYOUT(View)                                                                                  \
    static_assert(sizeof(View) == sizeof(void*) && alignof(View) == alignof(void*));                                   \
    static_assert(::vtl::sdk::Access::RefOffset<View>() == 0)

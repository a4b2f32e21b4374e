#include "broker/SignalBrokerPrivate.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>

namespace vtl::broker {

namespace {

// Queued connections look argument types up by the names in the signal
// signatures, so each type is registered under the name written there.
void registerArgumentTypes()
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::vector<uint>>("std::vector<uint>");
    qRegisterMetaType<std::filesystem::path>("std::filesystem::path");
    qRegisterMetaType<vtl::signal_value_t>("vtl::signal_value_t");
    qRegisterMetaType<vtl::geometry::CadLoaderListPtr>("vtl::geometry::CadLoaderListPtr");
    qRegisterMetaType<const vtl::PointCloudResults *>("const vtl::PointCloudResults*");
    qRegisterMetaType<QList<double>>("QList<double>");

    // The pointers that the events only name are registered too: without a
    // recorded type an event announced on another thread, and every chained
    // event queued to the broker's thread, is dropped with only a warning.
    // The pointer is still passed on as it is, never owned.
    qRegisterMetaType<const vtl::task::Instruction *>("const vtl::task::Instruction*");
    qRegisterMetaType<const vtl::task::Path *>("const vtl::task::Path*");
    qRegisterMetaType<vtl::task::Operation *>("vtl::task::Operation*");
    qRegisterMetaType<vtl::layout::Manipulator *>("vtl::layout::Manipulator*");
    qRegisterMetaType<const vtl::simulation::Controller *>("const vtl::simulation::Controller*");
    qRegisterMetaType<const vtl::simulation::SmartComponent *>("const vtl::simulation::SmartComponent*");
    qRegisterMetaType<vtl::geometry::PointList *>("vtl::geometry::PointList*");
}

} // namespace

SignalBrokerPrivate *SignalBrokerPrivate::inst()
{
    static SignalBrokerPrivate broker;
    return &broker;
}

SignalBrokerPrivate::SignalBrokerPrivate()
{
    registerArgumentTypes();

    // Chained events are queued to the broker's own thread when announced
    // elsewhere. If that were the worker that happened to call first, they
    // would be lost once it has no event loop (or has ended).
    if (const QCoreApplication *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());

    // Made first, so on the broker's thread the general event reaches its
    // listeners before the specific one.
    connect(this, &SignalBrokerPrivate::smartComponentAdded, this, &SignalBrokerPrivate::layoutObjectAdded);
    connect(this, &SignalBrokerPrivate::postRemoveSC, this, &SignalBrokerPrivate::layoutObjectRemoved);
    connect(this, &SignalBrokerPrivate::smartComponentMoved, this, &SignalBrokerPrivate::layoutObjectMoved);
    connect(this, &SignalBrokerPrivate::taskRemoved, this, &SignalBrokerPrivate::dataObjectRemoved);
    connect(this, &SignalBrokerPrivate::wobjRemoved, this, &SignalBrokerPrivate::dataObjectRemoved);
    connect(this, &SignalBrokerPrivate::tooldataRemoved, this, &SignalBrokerPrivate::dataObjectRemoved);
    connect(this, &SignalBrokerPrivate::speeddataRemoved, this, &SignalBrokerPrivate::dataObjectRemoved);
    connect(this, &SignalBrokerPrivate::instructionRemoved, this, &SignalBrokerPrivate::dataObjectRemoved);
}

SignalBrokerPrivate::~SignalBrokerPrivate() = default;

} // namespace vtl::broker

#include "moc_SignalBrokerPrivate.cpp"

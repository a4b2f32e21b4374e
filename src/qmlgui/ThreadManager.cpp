#include "qmlgui/ThreadManager.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace vtl::gui {

ThreadManager* ThreadManager::Get()
{
    static ThreadManager manager;
    return &manager;
}

ThreadManager::~ThreadManager() { cleanup(); }

void ThreadManager::ReportFailure(const std::string& what)
{
    AppLogger::inst().error("background job failed: " + what);
    broker::SignalBroker::reportEvent("90001", what, "", "");
}

void ThreadManager::run(std::function<void()> fn)
{
    if (!fn)
        throw std::invalid_argument("ThreadManager::run: fn is empty");
    cleanup();
    // The worker has nobody to hand an exception to: it would end the
    // process. It is reported here instead.
    worker = std::thread([fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFailure(e.what());
        } catch (...) {
            ReportFailure("unknown error");
        }
    });
}

void ThreadManager::cleanup()
{
    if (worker.joinable())
        worker.join();
}

} // namespace vtl::gui

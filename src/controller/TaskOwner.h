#pragma once

#include <memory>

namespace sdf {
class Element;
}

namespace vtl::controller {

class SignalManager;

// What a controller's language and motion tasks need of their controller:
// its id (which names its folder), its element (where task elements live)
// and its signal manager (the user data of the I/O instructions).
class TaskOwner {
public:
    virtual unsigned controllerId() const = 0;
    virtual std::shared_ptr<sdf::Element> controllerElement() const = 0;
    virtual SignalManager& signalManager() = 0;

protected:
    TaskOwner() = default;
    TaskOwner(const TaskOwner&) = default;
    TaskOwner& operator=(const TaskOwner&) = default;
    ~TaskOwner() = default;
};

} // namespace vtl::controller

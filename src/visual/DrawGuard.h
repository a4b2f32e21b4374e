#pragma once

// Internal to the library: includes OpenCASCADE's exception base.

#include "common/AppLogger.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <string>

namespace vtl::visual {

// Runs one drawing step of a visual inside a render task. A step that
// cannot be done (a tool direction along the edge, a degenerate edge, a path
// without vectors) is logged and left out; its error never reaches the task
// queue. True when the step ran through.
template <typename F>
bool DrawGuarded(const char* what, F&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        AppLogger::inst().warn(std::string(what) + " left out: " + error.what());
    } catch (const Standard_Failure& error) {
        AppLogger::inst().warn(std::string(what) + " left out: " + error.GetMessageString());
    }
    return false;
}

} // namespace vtl::visual

/*
 * Turns printf-style or plain text into one string and hands it to the signal broker; ordinary
 * output and error text take the same path.
 */
#include "controller/GuiPrintClient.h"

#include "broker/SignalBroker.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vtl::controller {

namespace {

void sendFormatted(const char* format, va_list args)
{
    char buffer[2048];
    // A result beyond the buffer is no error: for 3000 characters it is 3000, and the cut, still
    // terminated text is sent. Only a negative result, a formatting failure, drops the text.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0)
        return;
    vtl::broker::SignalBroker::appendOutputContent(std::string(buffer));
}

} // namespace

void GuiPrintClient::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    sendFormatted(format, args);
    va_end(args);
}

void GuiPrintClient::print(std::string_view text)
{
    vtl::broker::SignalBroker::appendOutputContent(std::string(text));
}

void GuiPrintClient::printError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    sendFormatted(format, args);
    va_end(args);
}

void GuiPrintClient::printError(std::string_view text)
{
    vtl::broker::SignalBroker::appendOutputContent(std::string(text));
}

} // namespace vtl::controller

/*
 * Sends task output and error messages alike to std::cout, so both keep their relative order.
 */
#include "ulvar/lib/vmcore/PrintClient.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace ulvar {

namespace {

void writeFormatted(const char* format, va_list args)
{
    char buffer[256];
    // A null format prints nothing, and a formatting failure drops the message.
    if (std::vsnprintf(buffer, sizeof buffer, format ? format : "", args) < 0)
        return;
    std::cout << buffer;
}

} // namespace

PrintClient::~PrintClient() = default;

void StdoutPrintClient::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeFormatted(format, args);
    va_end(args);
}

// Written whole, with % left as it is. A string literal argument selects the format overload
// instead.
void StdoutPrintClient::print(std::string_view text) { std::cout << text; }

void StdoutPrintClient::printError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeFormatted(format, args);
    va_end(args);
}

void StdoutPrintClient::printError(std::string_view text) { std::cout << text; }

void StdoutPrintClient::flush() { std::cout.flush(); }

} // namespace ulvar

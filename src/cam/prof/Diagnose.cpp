/*
 * Writes diagnostics to stderr, assembling a line with numbers in memory first so that it goes out
 * in a single call.
 */
#include "cam/prof/Diagnose.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace prof {

void melde(const char* text)
{
    std::fputs(text, stderr);
}

void melde(const char* format, std::initializer_list<double> zahlen)
{
    std::string zeile;
    auto zahl = zahlen.begin();
    for (const char* c = format; *c; ++c) {
        // Once the numbers run out, further "%" signs are copied literally; surplus numbers are
        // ignored.
        if (*c != '%' || zahl == zahlen.end()) {
            zeile += *c;
            continue;
        }
        char puffer[400]; // the widest fixed form of a double
        const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, *zahl++, std::chars_format::fixed, 10);
        zeile.append(puffer, ergebnis.ptr);
    }
    std::fputs(zeile.c_str(), stderr);
}

} // namespace prof

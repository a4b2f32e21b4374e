// The scanner sees every byte of a source first: it must turn any input into
// tokens, each one taking input, and then keep answering end-of-file.
#include "FuzzSupport.h"
#include "UlvarQuiet.h"

#include "ulvar/lib/common/private/StringTable.h"
#include "ulvar/lib/frontend/ulvar/UlvarScanner.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = "fuzz.u";
    fuzz::QuietClient client;
    ulvar::DiagnosticSession session;
    ulvar::StringTable strings;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    ulvar::UlvarScanner scanner(&file, &input, &strings);
    // every token but the end takes at least one byte, so the end must come
    // within size + 1 tokens
    std::size_t tokens = 0;
    while (!scanner.next()->isEof()) {
        if (++tokens > size + 1)
            fuzz::violated("the scanner does not reach the end of its input", std::to_string(tokens));
    }
    if (!scanner.next()->isEof())
        fuzz::violated("the scanner goes on after the end", "");
    return 0;
}

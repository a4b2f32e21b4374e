#pragma once

// The lexer of Ulvar documents: every character gets the default style 0 and
// no fold levels are set; the editor's look comes from its own markers and
// indicators.

#include <string>
#include <string_view>

#include <cassert>
#include <cstdint>

#include "ILexer.h"

#include "LexAccessor.h"
#include "DefaultLexer.h"

namespace vtl::editor {

class UlvarLexer : public Lexilla::DefaultLexer {
public:
    static constexpr int Identifier = 999;

    explicit UlvarLexer(std::string_view documentPath);
    ~UlvarLexer() override;

    int SCI_METHOD Version() const override;
    void SCI_METHOD Release() override;
    const char* SCI_METHOD PropertyNames() override;
    int SCI_METHOD PropertyType(const char* name) override;
    const char* SCI_METHOD DescribeProperty(const char* name) override;
    Sci_Position SCI_METHOD PropertySet(const char* key, const char* val) override;
    const char* SCI_METHOD DescribeWordListSets() override;
    Sci_Position SCI_METHOD WordListSet(int n, const char* wl) override;
    void SCI_METHOD Lex(Sci_PositionU startPos, Sci_Position lengthDoc, int initStyle,
                        Scintilla::IDocument* pAccess) override;
    void SCI_METHOD Fold(Sci_PositionU startPos, Sci_Position lengthDoc, int initStyle,
                         Scintilla::IDocument* pAccess) override;
    void* SCI_METHOD PrivateCall(int operation, void* pointer) override;
    const char* SCI_METHOD PropertyGet(const char* key) override;

    const std::string& documentPath() const noexcept { return path; }

private:
    std::string path;
};

} // namespace vtl::editor

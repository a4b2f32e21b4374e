#include "editor/UlvarLexer.h"

#include <cstddef>
#include <string>

#include "Scintilla.h"


namespace vtl::editor {

UlvarLexer::UlvarLexer(std::string_view documentPath)
    : DefaultLexer("ulvar", Identifier, nullptr, 0), path(documentPath)
{
}

UlvarLexer::~UlvarLexer() = default;

int SCI_METHOD UlvarLexer::Version() const
{
    return Scintilla::lvRelease5;
}

void SCI_METHOD UlvarLexer::Release()
{
    delete this;
}

const char* SCI_METHOD UlvarLexer::PropertyNames()
{
    return nullptr;
}

int SCI_METHOD UlvarLexer::PropertyType(const char*)
{
    return -1;
}

const char* SCI_METHOD UlvarLexer::DescribeProperty(const char*)
{
    return nullptr;
}

Sci_Position SCI_METHOD UlvarLexer::PropertySet(const char*, const char*)
{
    return -1;
}

const char* SCI_METHOD UlvarLexer::DescribeWordListSets()
{
    return nullptr;
}

Sci_Position SCI_METHOD UlvarLexer::WordListSet(int, const char*)
{
    return -1;
}

// Every call colours the whole document with style 0, whichever range the
// engine asks for: the lexer keeps no state between calls, so nothing styled
// earlier by anyone else survives a pass.
void SCI_METHOD UlvarLexer::Lex(Sci_PositionU, Sci_Position, int, Scintilla::IDocument* pAccess)
{
    Lexilla::LexAccessor styler(pAccess);
    styler.StartAt(0);
    styler.StartSegment(0);
    styler.ColourTo(styler.Length() - 1, 0);
    styler.Flush();
}

void SCI_METHOD UlvarLexer::Fold(Sci_PositionU, Sci_Position, int, Scintilla::IDocument*) {}

void* SCI_METHOD UlvarLexer::PrivateCall(int, void*)
{
    return nullptr;
}

const char* SCI_METHOD UlvarLexer::PropertyGet(const char*)
{
    return nullptr;
}

} // namespace vtl::editor

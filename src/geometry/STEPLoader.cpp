#include "geometry/STEPLoader.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <fstream>

namespace vtl::geometry {

namespace {

// OpenCASCADE's entity reader recurses once per open parenthesis, on
// whichever thread imports: a file nested deep enough ends the process
// instead of failing. Real models nest a few levels; this leaves ample room.
constexpr std::size_t MaxStepNesting = 1000;

// Scans the file once, outside strings and comments, and refuses it when
// its parentheses nest deeper than the reader can take.
void refuseDeepNesting(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return; // the reader reports the unreadable file itself
    enum class State { Plain, String, StringQuote, Slash, Comment, CommentStar };
    State state = State::Plain;
    std::size_t depth = 0;
    std::size_t line = 1;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n')
                ++line;
            switch (state) {
            case State::StringQuote:
                // '' inside a string is a quote; anything else ends it
                if (c == '\'') {
                    state = State::String;
                    break;
                }
                state = State::Plain;
                [[fallthrough]];
            case State::Plain:
            case State::Slash:
                if (state == State::Slash && c == '*') {
                    state = State::Comment;
                    break;
                }
                state = State::Plain;
                if (c == '\'')
                    state = State::String;
                else if (c == '/')
                    state = State::Slash;
                else if (c == ')' && depth > 0)
                    --depth;
                else if (c == '(' && ++depth > MaxStepNesting)
                    throw CADReadError(common::format("{}: its entities nest parentheses deeper than {} levels "
                                                      "(line {})",
                                                      text, MaxStepNesting, line));
                break;
            case State::String:
                if (c == '\'')
                    state = State::StringQuote;
                break;
            case State::Comment:
                if (c == '*')
                    state = State::CommentStar;
                break;
            case State::CommentStar:
                state = c == '/' ? State::Plain : c == '*' ? State::CommentStar : State::Comment;
                break;
            }
        }
    }
}

} // namespace

STEPLoader::STEPLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
                       const std::string& fileType, unsigned asmIndex, unsigned partIndex, double linearDeflection,
                       double angularDeflection)
    : CADLoader(dataUri, std::move(parentEl), singleBody, linearDeflection, angularDeflection, fileType, asmIndex,
                partIndex)
{
}

STEPLoader::~STEPLoader() = default;

void STEPLoader::loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose)
{
    // The path as given: here a backslash is an ordinary character of a file
    // name, not a separator, and turning it into a slash would name another file.
    const std::u8string u8 = path.u8string();
    const std::string text(u8.begin(), u8.end());
    auto& log = vtl::AppLogger::inst();
    log.trace(common::format("Start importing file: {}\n", text));
    sendSignal("Reading the STEP file");
    const std::u8string stem = path.stem().u8string();
    modelName.assign(stem.begin(), stem.end());

    refuseDeepNesting(path, text);
    readGuarded(text, [&] {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(true);
        reader.SetNameMode(true);
        reader.SetLayerMode(true);
        reader.SetSHUOMode(true);
        if (reader.ReadFile(text.c_str()) != IFSelect_RetDone)
            throw CADReadError(text);
        // A document of our own rather than one of the shared application's
        // session: imports on several threads then share nothing.
        Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        reader.Transfer(document);
        setDocument(document);
    });
    log.trace("Finish reading STEP file\n");
    processFreeShapes(pose);
    log.trace("Finish processing STEP file\n");
}

} // namespace vtl::geometry

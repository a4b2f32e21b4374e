#pragma once

#include <string>
#include <string_view>

namespace vtl::task {

class MoveInst;

// The module text the system writes in its own robot language from task
// data: declaration lines, procedure blocks and move calls. The exporter and
// the controller's synchronisation write the same text through these. Every
// line ends with one line feed.
namespace ulvartext {

// The text between double quotes, control characters escaped (\x0a), as
// messages show names.
std::string Shown(std::string_view text);

// std::runtime_error naming `name` when the language's scanner would not
// read it back as one identifier (a keyword, an empty name, a character
// other than ASCII letters, digits and '_', a leading digit). `what` says
// what the name belongs to ("tool data", "operation").
void CheckIdentifier(std::string_view name, std::string_view what);
// std::runtime_error when `text` holds a line break, a control character or
// a double quote: it could not stand inside a string literal.
void CheckStringText(std::string_view text, std::string_view what);

// "CONST <type> <name> := <literal>;\n"; the name is checked.
void AppendDeclaration(std::string& out, std::string_view type, std::string_view name, std::string_view literal);
// "\nVOID <name>()\n"; the name is checked.
void AppendProcedureStart(std::string& out, std::string_view name);
void AppendProcedureEnd(std::string& out);
// indent + "<name>();\n"; the name is checked.
void AppendCall(std::string& out, std::string_view indent, std::string_view name);
// One move call without its indent: "movel(<target>, <speed>, <zone>,
// <tool>, wobj:=<wobj>);\n", the routine chosen by the move's class.
// `byName` writes the targets' names (which are checked), otherwise their
// literals. Names of speed, zone, tool and work object are checked.
void AppendMove(std::string& out, MoveInst& move, bool byName);
// The same call of the routine `routine` (checked), whatever the move's class.
void AppendMove(std::string& out, std::string_view routine, MoveInst& move, bool byName);

// The literals of a move's stored values: the target's robtarget literal
// (an absolute joint move's jointtarget literal) and the circle point's.
std::string TargetLiteral(MoveInst& move);
std::string CircleLiteral(MoveInst& move);

} // namespace ulvartext
} // namespace vtl::task

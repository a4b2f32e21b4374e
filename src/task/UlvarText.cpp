/*
 * Builds source text of the robot language by appending to a string of the caller. The Append
 * functions write declarations, procedure blocks, calls and moves, and pass names through
 * appendName, which lets CheckIdentifier test a name before adding it. Types and literals go in as
 * given. A failed check throws in the middle of a line, so the string then ends in a partial line
 * and the caller has to drop it.
 */
#include "task/UlvarText.h"

#include "task/DataItem.h"
#include "task/MoveInst.h"

#include "ulvar/lib/common/CharClass.h"
#include "ulvar/lib/frontend/ulvar/Token.h"

#include <stdexcept>

namespace vtl::task::ulvartext {

std::string Shown(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast lets them through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // High half first: a line feed, 0x0a, takes digits[0] and digits[10] and so reads
            // \x0a.
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

void appendName(std::string& out, std::string_view name, std::string_view what)
{
    CheckIdentifier(name, what);
    out += name;
}

} // namespace

void CheckIdentifier(std::string_view name, std::string_view what)
{
    // The test for an empty name has to come first, since front() of an empty view is undefined.
    bool valid = !name.empty() && ulvar::chars::isIdentifierStart(static_cast<unsigned char>(name.front()));
    for (std::size_t i = 1; valid && i < name.size(); ++i)
        valid = ulvar::chars::isIdentifierChar(static_cast<unsigned char>(name[i]));
    // A keyword passes the character test, as it is spelled like a name, so it is looked up
    // separately; 0 stands for no keyword.
    if (valid && ulvar::keywordKind(name) == 0)
        return;
    throw std::runtime_error("the " + std::string(what) + " name " + Shown(name)
                             + " is not an identifier of the robot language");
}

void CheckStringText(std::string_view text, std::string_view what)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"')
            throw std::runtime_error("the " + std::string(what) + " " + Shown(text)
                                     + " holds a line break, a control character or a double quote");
    }
}

void AppendDeclaration(std::string& out, std::string_view type, std::string_view name, std::string_view literal)
{
    out += "CONST ";
    out += type;
    out += ' ';
    // The type also serves as the word for the name in the message, as in "the tooldata name".
    appendName(out, name, type);
    out += " := ";
    out += literal;
    out += ";\n";
}

void AppendProcedureStart(std::string& out, std::string_view name)
{
    out += "\nVOID ";
    appendName(out, name, "operation");
    out += "()\n";
}

void AppendProcedureEnd(std::string& out) { out += "END\n"; }

void AppendCall(std::string& out, std::string_view indent, std::string_view name)
{
    out += indent;
    appendName(out, name, "operation");
    out += "();\n";
}

std::string TargetLiteral(MoveInst& move)
{
    if (move.isJointTargetInst())
        return move.getJointTargetA().toString();
    return move.getTargetItem()->getValue<vtl::rob::RobTarget>().toUlvarString();
}

std::string CircleLiteral(MoveInst& move)
{
    return move.getCircleItem()->getValue<vtl::rob::RobTarget>().toUlvarString();
}

void AppendMove(std::string& out, MoveInst& move, bool byName)
{
    const sdf::ObjectType type = move.getType();
    // The last case takes in every type that is not one of the three named ones.
    const std::string_view routine = type == sdf::ObjectType::MoveC   ? "movec"
                                     : type == sdf::ObjectType::MoveL ? "movel"
                                     : type == sdf::ObjectType::MoveJ ? "movej"
                                                                      : "moveabsj";
    AppendMove(out, routine, move, byName);
}

void AppendMove(std::string& out, std::string_view routine, MoveInst& move, bool byName)
{
    appendName(out, routine, "move routine");
    out += '(';
    // The move's class decides here, not the routine's name: MoveC is the one written with two
    // points, the circle point before the target.
    if (move.getType() == sdf::ObjectType::MoveC) {
        if (byName) {
            appendName(out, move.getCircleName(), "robtarget");
            out += ", ";
            appendName(out, move.getTargetName(), "robtarget");
        } else {
            out += CircleLiteral(move);
            out += ", ";
            out += TargetLiteral(move);
        }
    } else {
        if (byName)
            appendName(out, move.getTargetName(), move.isJointTargetInst() ? "jointtarget" : "robtarget");
        else
            out += TargetLiteral(move);
    }
    out += ", ";
    appendName(out, move.getSpeedName(), "speeddata");
    out += ", ";
    appendName(out, move.getZoneName(), "zonedata");
    out += ", ";
    appendName(out, move.getToolDataName(), "tooldata");
    out += ", wobj:=";
    appendName(out, move.getWObjName(), "wobjdata");
    out += ");\n";
}

} // namespace vtl::task::ulvartext

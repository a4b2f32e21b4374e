/*
 * Runs short programs written in the tested language and compares what they print with the
 * expected text, covering the builtin pos, orient, euler and pose types. The helper routines and a
 * fixed main() are joined with the statements of a case, and the result goes to run(). One table
 * holds operations that must finish normally, the other holds statements that must raise an error,
 * together with the state they leave behind. Checks on numbers go through near(), nearq() and
 * neare(), which print "true|" or "false|", so the expected output has one such mark per call.
 */
#include "NativeSupport.h"

#include <string>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

using BuiltinTypes = ProgramTest;

// Small constructors and checks written in the language itself; near() prints
// whether a value matches within rounding.
const char* const Helpers =
    "pos mkpos(NUM x, NUM y, NUM z) pos p; p.x := x; p.y := y; p.z := z; RETURN p; END\n"
    "orient mkor(NUM w, NUM x, NUM y, NUM z) orient q; q.w := w; q.x := x; q.y := y; q.z := z;"
    " RETURN q; END\n"
    "euler mkeu(NUM r, NUM p, NUM y) euler e; e.roll := r; e.pitch := p; e.yaw := y; RETURN e; END\n"
    "BOOL close(NUM a, NUM b) RETURN ABS(a - b) < 0.000000001; END\n"
    "VOID near(pos p, NUM x, NUM y, NUM z)"
    " Print(\"{}|\", close(p.x, x) AND close(p.y, y) AND close(p.z, z)); END\n"
    "VOID nearq(orient q, NUM w, NUM x, NUM y, NUM z)"
    " Print(\"{}|\", close(q.w, w) AND close(q.x, x) AND close(q.y, y) AND close(q.z, z)); END\n"
    "VOID neare(euler e, NUM r, NUM p, NUM y)"
    " Print(\"{}|\", close(e.roll, r) AND close(e.pitch, p) AND close(e.yaw, y)); END\n";

// The cases depend on these declarations: a is (1, 2, 3) and b is (4, 5, 6), while r, q and g are
// read in places without a prior assignment and are expected to start at zero. The array k has
// three elements on purpose, one fewer than an orient needs.
std::string program(const std::string& body)
{
    return std::string(Helpers) +
           "VOID main() pos a; pos b; pos r; orient q; orient o; euler e; euler f; pose P; pose Q; NUM g[4];\n"
           "NUM k[3];\n"
           "a := mkpos(1, 2, 3); b := mkpos(4, 5, 6);\n" +
           body + "\nEND\n";
}

TEST_F(BuiltinTypes, OperatorsAndRoutines)
{
    // Some results worth knowing: (1, 2, 3, 4) * (5, 6, 7, 8) has w = 5 - 12 - 21 - 32 = -60.
    // Dividing by 0.000001 still works, and a pos of length 0.0000005 stays as it is under
    // normalize(). With pitch at a right angle only yaw minus roll survives, so roll 0.4 and yaw
    // 0.9 come back as roll 0 and yaw 0.5.
    const struct {
        const char* statements;
        const char* output;
    } cases[] = {
        {"near(a + b, 5, 7, 9); near(a - b, -3, -3, -3); near(-a, -1, -2, -3);", "true|true|true|"},
        {"near(2 * a, 2, 4, 6); near(a * 2, 2, 4, 6); near(a / 2, 0.5, 1, 1.5);", "true|true|true|"},
        {"r := a / 0.000001; Print(\"{}|\", ABS(r.x - 1000000) < 0.001);", "true|"},
        {"Print(\"{} {} {} {}\", a == a, a != b, a == b, a != mkpos(1, 2, 3));",
         "true true false false"},
        {"e := mkeu(1, 2, 3); f := mkeu(1, 1, 1); e := e + f; f := mkeu(0.5, 0, 0); e := e - f; neare(-e, -1.5, -3, -4);", "true|"},
        {"neare(mkeu(1, 2, 3) + mkeu(1, 1, 1), 2, 3, 4); near(mkpos(1, 2, 3) - mkpos(4, 6, 8), -3, -4, -5);",
         "true|true|"},
        {"q := mkor(1, 2, 3, 4); o := mkor(5, 6, 7, 8); nearq(q * o, -60, 12, 30, 24);", "true|"},
        {"q := mkor(1, 0, 0, 0); o := mkor(1, 0, 0, 0); Print(\"{} {} \", q == o, q != o); o.z := -0.0; q.x := 1;"
         " Print(\"{} {}\", q == o, q != o);",
         "true false false true"},
        {"r := mkpos(0.0000005, 0, 0); r.normalize(); near(r, 0.0000005, 0, 0);"
         " r := mkpos(3, 0, 4); near(r.normalized(), 0.6, 0, 0.8); near(r, 3, 0, 4);"
         " r.normalize(); near(r, 0.6, 0, 0.8);",
         "true|true|true|true|"},
        {"r := mkpos(3, 0, 4); Print(\"{} {} {} {}|\", r.length(), a.dot(b), a.distance(b) * a.distance(b),"
         " distance(a, b) == a.distance(b)); near(a.cross(b), -3, 6, -3); near(a.translate(1, -1, 0.5), 2, 1, 3.5);",
         "5 32 27 true|true|true|"},
        {"near(get_perpendicular_foot(mkpos(0, 0, 0), mkpos(10, 0, 0), mkpos(3, 4, 5)), 3, 0, 0);"
         " near(get_perpendicular_foot(mkpos(1, 2, 3), mkpos(1, 12, 3), mkpos(4, 5, 6)), 1, 5, 3);",
         "true|true|"},
        {"Print(\"{} {} {}\", close(get_angle(mkpos(0, 0, 0), mkpos(1, 0, 0), mkpos(0, 1, 0)), 1.5707963267948966),"
         " is_collinear(mkpos(0, 0, 0), mkpos(1, 0, 0), mkpos(3, 0, 0)),"
         " is_collinear(mkpos(0, 0, 0), mkpos(1, 0, 0), mkpos(0, 1, 0)));",
         "true true false"},
        // the cosines here round to just above 1
        {"Print(\"{}\", is_collinear(mkpos(0, 0, 0), mkpos(0.1, 0.2, 0.5), mkpos(0.2, 0.4, 1)));", "true"},
        {"e := mkeu(0, 0, 0); nearq(e.orient(), 1, 0, 0, 0); q := from_euler(mkeu(0.3, -0.7, 1.9));"
         " neare(q.euler(), 0.3, -0.7, 1.9); e := mkeu(0.3, -0.7, 1.9); neare(from_orient(e.orient()), 0.3, -0.7, 1.9);",
         "true|true|true|"},
        {"e := mkeu(0.4, 1.5707963267948966, 0.9); q := e.orient(); e := q.euler();"
         " Print(\"{} {} {}\", e.roll == 0, close(e.yaw, 0.5), ABS(e.pitch - 1.5707963267948966) < 0.0000001);",
         "true true true"},
        {"q := mkor(0.7071067811865476, 0, 0, 0.7071067811865476); near(q.rotate(mkpos(1, 0, 0)), 0, 1, 0);"
         " nearq(q.inverse(), 0.7071067811865476, 0, 0, -0.7071067811865476);",
         "true|true|"},
        {"q := mkor(0, 0, 0, 0); nearq(q.normalized(), 1, 0, 0, 0); q := mkor(2, 0, 0, 0); q.normalize();"
         " nearq(q, 1, 0, 0, 0);",
         "true|true|"},
        {"e := mkeu(0.3, -0.7, 1.9); P.trans := a; P.rot := e.orient(); Q := P.inverse(); near(P.trans, 1, 2, 3);"
         " near(Q * (P * b), 4, 5, 6); Q := P * Q; near(Q.trans, 0, 0, 0); nearq(Q.rot, 1, 0, 0, 0);",
         "true|true|true|true|"},
        {"g[0] := 1; g[3] := 0.0000001; q.set(g); nearq(q, 1, 0, 0, 0.0000001);", "true|"},
        {"Print(\"{}\", a.to_string() == \"{1, 2, 3}\");", "true"},
    };
    for (const auto& c : cases) {
        // Every case gets a program of its own, so assignments to a, q or g in one case cannot
        // reach the next.
        Run r = run(program(c.statements));
        // The status is compared besides the output, since a program could print the right text
        // and then stop with an error.
        EXPECT_EQ(r.status, Finished) << c.statements << r.errors;
        EXPECT_EQ(r.output, c.output) << c.statements << r.errors;
    }
}

TEST_F(BuiltinTypes, Errors)
{
    // The state left behind differs by error. A refused division leaves r at zero and a
    // three-element array leaves q unchanged, but an unnormalized array is stored in q before the
    // error is seen, giving (2, 0, 0, 0).
    const struct {
        const char* statement;
        const char* error;
        const char* after; // printed after the CATCH: the state left behind
    } cases[] = {
        {"r := a / 0.0000005", "err_divzero", "near(r, 0, 0, 0)"},
        {"q := mkor(0.5, 0.5, 0.5, 0.5); q.set(k)", "err_lib_syscall", "nearq(q, 0.5, 0.5, 0.5, 0.5)"},
        {"g[0] := 2; q.set(g)", "err_orient_unnormalized", "nearq(q, 2, 0, 0, 0)"},
    };
    for (const auto& c : cases) {
        // If the statement raises nothing, "no error|" is printed and the comparison fails.
        // Otherwise the first "true|" says that errno matches and the second comes from the check
        // of the state.
        Run r = run(program(std::string(c.statement) + "; Print(\"no error|\"); CATCH Print(\"{}|\", errno == " +
                            c.error + "); " + c.after + "; ENDCATCH"));
        EXPECT_EQ(r.output, "true|true|") << c.statement << r.errors;
    }
}

} // namespace
} // namespace ulvar::test

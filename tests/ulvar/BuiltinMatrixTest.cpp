#include "NativeSupport.h"

#include "ulvar/lib/BuiltinTypes.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

using BuiltinMatrix = ProgramTest;

// show() prints a value's text form; near() whether a vector matches within
// rounding.
const char* const Helpers =
    "VOID show(STRING text) Print(\"{}|\", text); END\n"
    "BOOL close(NUM a, NUM b) RETURN ABS(a - b) < 0.000000001; END\n"
    "BOOL finite(NUM a) RETURN ABS(a) < 1e300; END\n"
    "VOID near(vec3 v, NUM x, NUM y, NUM z)"
    " Print(\"{}|\", close(v[0], x) AND close(v[1], y) AND close(v[2], z)); END\n";

// m has the columns (1, 4, 7), (2, 5, 8), (3, 6, 10): row r, column c holds
// 3·(r − 1) + c, except the bottom-right 10 that keeps it invertible.
std::string program(const std::string& body)
{
    return std::string(Helpers) +
           "VOID main() vec3 a; vec3 b; vec3 r; vec4 p; vec4 q; mat3 m; mat3 n; mat4 M; mat4 N; NUM i; NUM x;\n"
           "a := {1, 2, 3}; b := {4, 5, 6}; p := {1, 2, 3, 4}; q := {0, 1, 0, 2};\n"
           "m := {{1, 4, 7}, {2, 5, 8}, {3, 6, 10}};\n"
           "M := {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 4, 0}, {1, 2, 3, 1}};\n" +
           body + "\nEND\n";
}

TEST_F(BuiltinMatrix, Operators)
{
    const struct {
        const char* statements;
        const char* output;
    } cases[] = {
        {"r := a + b; show(r.to_string()); r := a - b; show(r.to_string());"
         " r := 2 * a; show(r.to_string()); r := a * 2; show(r.to_string()); r := a / 2; show(r.to_string());",
         "{5, 7, 9}|{-3, -3, -3}|{2, 4, 6}|{2, 4, 6}|{0.5, 1, 1.5}|"},
        {"p := p + q; show(p.to_string()); p := p - q; p := 0.5 * p; show(p.to_string());"
         " p := p * 4 / 2; show(p.to_string());",
         "{1, 3, 3, 6}|{0.5, 1, 1.5, 2}|{1, 2, 3, 4}|"},
        {"r := a; Print(\"{} {} {} {}|\", a == r, a != r, a == b, a != b); q := p; q[3] := -0.0;"
         " Print(\"{} {}|\", p == q, p != q); p[3] := 0; Print(\"{}|\", p == q);",
         "true false false true|false true|true|"},
        {"r := m * a; show(r.to_string()); n := mat3_identity(); r := n * b; show(r.to_string());",
         "{14, 32, 53}|{4, 5, 6}|"},
        {"n := m * mat3_identity(); Print(\"{} \", n == m); n := m * m; show(n.to_string());",
         "true {{30, 66, 109}, {36, 81, 134}, {45, 102, 169}}|"},
        {"n := m + mat3_ones(); n := n - m; Print(\"{} \", n == mat3_ones()); n := m * 2; n := 0.5 * n;"
         " n := n / 1; Print(\"{} {}|\", n == m, n != m);",
         "true true false|"},
        {"p := M * p; show(p.to_string()); N := M * mat4_identity(); Print(\"{} \", N == M);"
         " N := M - M; N := N + 2 * mat4_ones(); show(N[3].to_string());",
         "{5, 12, 24, 4}|true {2, 2, 2, 2}|"},
        {"r := a / 0.000001; Print(\"{}|\", close(r[2], 3000000));", "true|"},
    };
    for (const auto& c : cases) {
        Run r = run(program(c.statements));
        EXPECT_EQ(r.status, Finished) << c.statements << r.errors;
        EXPECT_EQ(r.output, c.output) << c.statements << r.errors;
    }
}

// The index operator counts from 0 and gives columns of a matrix; get and
// set of a matrix count rows and columns from 1. An element refers into its
// vector or matrix.
TEST_F(BuiltinMatrix, IndexConventionsAndAliasing)
{
    const struct {
        const char* statements;
        const char* output;
    } cases[] = {
        {"Print(\"{} {} {} {} {}|\", a[0], a[2], a.get(0), a.get(2.9), a.get(-0.5));"
         " i := 1; Print(\"{} {} {}\", a[i], p[i + 2], p.get(3));",
         "1 3 1 3 1|2 4 4"},
        {"show(m[0].to_string()); Print(\"{} {} {} {}|\", m.get(1, 1), m.get(2, 1), m.get(1, 2), m.get(3, 3));"
         " n := mat3_identity(); show(n[1].to_string()); Print(\"{} {}\", M.get(1, 4), M.get(4, 4));",
         "{1, 4, 7}|1 4 2 10|{0, 1, 0}|1 1"},
        {"i := 0; x := 0; WHILE (i < 3) r := m[i]; FOR (NUM k := 0; k < 3; k := k + 1)"
         " IF (m.get(k + 1, i + 1) != r[k]) x := x + 1; ENDIF ENDFOR i := i + 1; ENDWHILE Print(\"{}\", x);",
         "0"},
        {"m[0][1] := 40; Print(\"{} \", m.get(2, 1)); m[2] := b; Print(\"{} {}|\", m.get(1, 3), m.get(3, 3));"
         " M[3][0] := 9; Print(\"{}|\", M.get(1, 4));",
         "40 4 6|9|"},
        {"i := 2; a[i] := 30; a.set(0, 10); a.set(1.7, 20); show(a.to_string()); p.set(3, 7); Print(\"{} \", p[3]);"
         " m.set(2, 3, -1); Print(\"{} \", m[2][1]); M.set(4, 1, 5); Print(\"{}\", M[0][3]);",
         "{10, 20, 30}|7 -1 5"},
    };
    for (const auto& c : cases) {
        Run r = run(program(c.statements));
        EXPECT_EQ(r.status, Finished) << c.statements << r.errors;
        EXPECT_EQ(r.output, c.output) << c.statements << r.errors;
    }
}

TEST_F(BuiltinMatrix, Routines)
{
    const struct {
        const char* statements;
        const char* output;
    } cases[] = {
        // no tolerance, unlike pos: a tiny vector still becomes a unit vector
        {"r := {0.0000005, 0, 0}; r.normalize(); show(r.to_string()); r := {0, 0, 0}; r.normalize();"
         " show(r.to_string()); r := {3, 0, 4}; b := r.normalized(); show(r.to_string()); show(b.to_string());",
         "{1, 0, 0}|{0, 0, 0}|{3, 0, 4}|{0.6, 0, 0.8}|"},
        {"q := {0, 3, 0, 4}; p := q.normalized(); show(p.to_string()); q.normalize(); Print(\"{}|\", q == p);"
         " Print(\"{} {}\", p.length(), q.dot({1, 1, 1, 1}));",
         "{0, 0.6, 0, 0.8}|true|1 1.4"},
        {"r := {1, 0, 0}; b := {0, 1, 0}; r := r.cross(b); show(r.to_string()); r := {3, 0, 4};"
         " Print(\"{} {}\", r.length(), a.dot(b));",
         "{0, 0, 1}|5 2"},
        {"n := m.transpose(); Print(\"{} {} \", n.get(1, 2), m.get(1, 2)); N := M.transpose(); Print(\"{}|\", N.get(4, 1));"
         " n := mat3_identity(); n := n.inverse(); Print(\"{}|\", n == mat3_identity());",
         "4 2 1|true|"},
        {"n := m.inverse(); n := n * m; r := n[0]; near(r, 1, 0, 0); r := n[1]; near(r, 0, 1, 0); r := n[2];"
         " near(r, 0, 0, 1); Print(\"{}|\", m.get(3, 3)); N := M.inverse(); N := M * N; Print(\"{}\", N == mat4_identity());",
         "true|true|true|10|true"},
        {"n := mat3_ones(); n := n.inverse(); Print(\"{} {}\", finite(n.get(1, 1)), finite(n.get(3, 2)));",
         "false false"},
        {"m.set_zero(); show(m[1].to_string()); m.set_ones(); Print(\"{} \", m == mat3_ones()); M.set_ones();"
         " N := mat4_ones(); Print(\"{} \", M == N); M.set_zero(); Print(\"{}\", M.get(4, 4));",
         "{0, 0, 0}|true true 0"},
        {"x := 0; FOR (NUM k := 0; k < 10; k := k + 1) N := mat4_random(); n := mat3_random();"
         " FOR (NUM j := 0; j < 16; j := j + 1) IF (ABS(N.get(j MOD 4 + 1, j DIV 4 + 1)) > 1) x := x + 1; ENDIF ENDFOR"
         " FOR (NUM j := 0; j < 9; j := j + 1) IF (ABS(n.get(j MOD 3 + 1, j DIV 3 + 1)) > 1) x := x + 1; ENDIF ENDFOR"
         " ENDFOR Print(\"{}\", x);",
         "0"},
        {"n := mat3_identity(); show(n.to_string()); show(p.to_string()); N := mat4_identity(); show(N.to_string());",
         "{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}|{1, 2, 3, 4}|"
         "{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}|"},
    };
    for (const auto& c : cases) {
        Run r = run(program(c.statements));
        EXPECT_EQ(r.status, Finished) << c.statements << r.errors;
        EXPECT_EQ(r.output, c.output) << c.statements << r.errors;
    }
}

TEST_F(BuiltinMatrix, RunTimeErrors)
{
    const struct {
        const char* statement;
        const char* error;
        const char* after; // printed after the CATCH: the state left behind
    } cases[] = {
        {"i := 3; x := a[i]", "err_outofbnd", "show(a.to_string())"},
        {"i := -1; a[i] := 9", "err_outofbnd", "show(a.to_string())"},
        {"i := 4; r := m[i]", "err_outofbnd", "show(r.to_string())"},
        {"i := 0.5; x := p[i]", "err_notintval", "show(p.to_string())"},
        {"r := a / 0.0000005", "err_divzero", "show(r.to_string())"},
        {"p := p / 0", "err_divzero", "show(p.to_string())"},
        {"n := m / -0.0000005", "err_divzero", "show(n[0].to_string())"},
        {"N := M / 0", "err_divzero", "show(N[0].to_string())"},
        {"x := a.get(3)", "err_lib_syscall", "show(a.to_string())"},
        {"x := a.get(-1)", "err_lib_syscall", "show(a.to_string())"},
        {"a.set(3, 9)", "err_lib_syscall", "show(a.to_string())"},
        {"p.set(4, 9)", "err_lib_syscall", "show(p.to_string())"},
        {"x := m.get(0, 1)", "err_lib_syscall", "show(m[0].to_string())"},
        {"x := m.get(1, 4)", "err_lib_syscall", "show(m[0].to_string())"},
        {"m.set(4, 1, 9)", "err_lib_syscall", "show(m[0].to_string())"},
        {"M.set(1, 0, 9)", "err_lib_syscall", "show(M[0].to_string())"},
        {"x := M.get(5, 1)", "err_lib_syscall", "show(M[0].to_string())"},
    };
    const char* const unchanged[] = {
        "{1, 2, 3}", "{1, 2, 3}", "{0, 0, 0}", "{1, 2, 3, 4}", "{0, 0, 0}", "{1, 2, 3, 4}",
        "{0, 0, 0}", "{0, 0, 0, 0}", "{1, 2, 3}", "{1, 2, 3}", "{1, 2, 3}", "{1, 2, 3, 4}",
        "{1, 4, 7}", "{1, 4, 7}", "{1, 4, 7}", "{1, 0, 0, 0}", "{1, 0, 0, 0}",
    };
    static_assert(std::size(cases) == std::size(unchanged));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        Run r = run(program(std::string(c.statement) + "; Print(\"no error|\"); CATCH Print(\"{}|\", errno == " +
                            c.error + "); " + c.after + "; ENDCATCH"));
        EXPECT_EQ(r.output, std::string("true|") + unchanged[k] + "|") << c.statement << r.errors;
    }
}

// Records diagnostics of a compile.
class DiagnosticRecorder : public DiagnosticClient {
public:
    DiagnosticRecorder() { SetDiagnosticClient(this); }
    ~DiagnosticRecorder() override { SetDiagnosticClient(nullptr); }

    void handle(DiagnosticLevel level, const Location& location, std::string_view message) override
    {
        DiagnosticClient::handle(level, location, message);
        messages.emplace_back(message);
    }

    std::vector<std::string> messages;
};

// Constant expressions are folded through the same operators: a divisor
// below the limit is reported instead of folded, for the pose types too.
TEST_F(BuiltinMatrix, ConstantFolding)
{
    const struct {
        const char* source;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"CONST vec3 v := {1, 2, 3};\nVOID f() vec3 w; w := v / 0.0000005; END\n", 1, {"divide by zero"}},
        {"CONST mat4 m := {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};\n"
         "VOID f() mat4 w; w := m / 0; END\n",
         1, {"divide by zero"}},
        {"CONST pos v := {1, 2, 3};\nVOID f() pos w; w := v / -0.0000005; END\n", 1, {"divide by zero"}},
        {"CONST vec4 v := {1, 2, 3, 4};\nCONST vec4 w := v / 0.000001;\n", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        std::filesystem::create_directories(dir.path / "fold");
        std::ofstream(dir.path / "fold" / "main.u") << c.source << "VOID main() END\n";
        DiagnosticRecorder recorder;
        Compiler compiler;
        compiler.addInput(dir.path / "fold", true);
        compiler.setOutput({});
        EXPECT_EQ(compiler.execute(), c.result);
        EXPECT_EQ(recorder.messages, c.messages);
    }
}

// The registration marks the four types as uniform-element aggregates and
// gives a matrix's element the column type.
TEST_F(BuiltinMatrix, RegisteredTypes)
{
    Compiler compiler;
    std::filesystem::create_directories(dir.path / "empty");
    std::ofstream(dir.path / "empty" / "main.u") << "VOID main() END\n";
    compiler.addInput(dir.path / "empty", true);
    compiler.setOutput({});
    ASSERT_EQ(compiler.execute(), 0);
    Task* task = compiler.transferTask();
    ASSERT_NE(task, nullptr);
    SymbolTable* root = task->d()->scope;
    for (const char* name : {"vec3", "vec4", "mat3", "mat4"}) {
        Type* type = root->findType(name, false);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->d()->asTuple()->homogeneous) << name;
    }
    EXPECT_FALSE(root->findType("pos", false)->d()->asTuple()->homogeneous);
    const std::optional<Type*> column =
        TypePrivate::elementTypeAt(root->findType("mat4", false), 3, OpErrorCallback());
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(*column, root->findType("vec4", false));
    // without an index, the flagged records answer like arrays and the others not at all
    EXPECT_EQ(TypePrivate::elementTypeAt(root->findType("mat3", false), -1, OpErrorCallback()),
              root->findType("vec3", false));
    EXPECT_EQ(TypePrivate::elementTypeAt(root->findType("pos", false), -1, OpErrorCallback()), std::nullopt);
    const struct {
        const char* type;
        int count;
    } counts[] = {{"vec3", 3}, {"vec4", 4}, {"mat3", 3}, {"mat4", 4}};
    for (const auto& c : counts)
        EXPECT_EQ(root->findType(c.type, false)->elementCount(OpErrorCallback()), c.count) << c.type;
    std::destroy_at(task); // its memory belongs to the process-wide arena
}

} // namespace
} // namespace ulvar::test

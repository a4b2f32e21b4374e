/*
 * Runs small ulvar programs against the native motion and signal instructions and checks what
 * reaches the receiver, the signal table and the record decoders. The fixture joins a gate, with a
 * recording receiver behind it, to a controller's manager through one builtin table, which each
 * program is given when it is built. A move goes from the program to the receiver, and the program
 * then stands still until the test releases or cancels it through the gate. The record tests need
 * no station: they hand raw layouts and numbers straight to the decoders and compare member
 * offsets with those of the compiled module.
 */
#include "ControllerTestSupport.h"

#include "controller/InstructionManager.h"
#include "controller/VendorBuiltin.h"

#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <utility>

namespace controllertest {
namespace {

using vtl::SignalType;
using vtl::controller::InstructionManager;
using vtl::controller::VendorBuiltin;
namespace layout = vtl::controller::ulvarlayout;

// The records a program fills for the motion instructions.
const char* const Records = "    robtarget p; robtarget c; jointtarget j; speeddata v; zonedata z; tooldata t;"
                            " wobjdata w;\n"
                            "    p.trans.x := 100; p.rot.w := 1; p.robconf.cfx := quadrant::p2; p.extax.eax_a := 9e9;\n"
                            "    c.trans.x := 50; j.robax.rax_1 := 10; j.robax.rax_6 := 60;\n"
                            "    v.v_tcp := 200; z.pzone_tcp := 5; t.robhold := true; t.tload.mass := 2;\n"
                            "    w.ufprog := false; w.ufmec := \"track\"; w.uframe.trans.y := 7;\n";

class Builtins : public StationTest {
protected:
    void SetUp() override
    {
        // Comes first because the next line appends to the `station` it sets up.
        StationTest::SetUp();
        // The same 7 goes to the controller and to its station object; it is also the controller
        // number in recorded events such as "changed 7 1".
        controller = std::make_unique<FakeController>(7, station->appendObject("controller", 7, "Controller_7"));
        gate.init(&receiver);
        builtin = std::make_unique<VendorBuiltin>(gate, controller->manager);
    }
    void TearDown() override
    {
        // The builtin was built over `controller->manager`, so it has to go before the controller,
        // and both go before the station is taken down.
        builtin.reset();
        controller.reset();
        StationTest::TearDown();
    }

    std::unique_ptr<FakeController> controller;
    InstructionManager gate;
    RecordingReceiver receiver;
    std::unique_ptr<VendorBuiltin> builtin;
};

TEST_F(Builtins, AProgramsMovesWaitAtTheGateUntilReleased)
{
    // Print stands behind the four moves, so empty output in a round proves that the program is
    // still held at a move.
    ProgramRun run("moves", std::string("VOID main()\n") + Records
                                + "    movej(p, v, z, t);\n"
                                  "    movel(p, v, z, t, wobj := w);\n"
                                  "    movec(c, p, v, z, t);\n"
                                  "    moveabsj(j, v, z, t, wobj := w);\n"
                                  "    Print(\"done\");\nEND\n",
                   {builtin.get()});
    ASSERT_TRUE(run.compiled);
    // Round n waits for the nth move and then checks that the count is exactly n: in round 2 two
    // moves have arrived, although the program holds four.
    for (std::size_t n = 1; n <= 4; ++n) {
        ASSERT_TRUE(receiver.waitFor(n)) << n << run.out.errors();
        // the program waits: nothing after the move has run
        EXPECT_EQ(gate.status(), InstructionManager::Wait);
        EXPECT_EQ(run.out.output(), "");
        EXPECT_EQ(receiver.count(), n);
        // One call lets one move go. Without it the next round would wait for a move that the
        // program has not reached; after the fourth call the program runs on to Print.
        gate.notifyNextInst();
    }
    EXPECT_EQ(run.finish(), ulvar::Finished) << run.out.errors();
    EXPECT_EQ(run.out.output(), "done");

    auto* j = receiver.at(0);
    // The kinds as these programs show them: movel 0, movec 1, movej 2, moveabsj 3.
    EXPECT_EQ(j->kind, 2u);
    EXPECT_EQ(j->target.pos.x, 100);
    // The record's `rot.w` arrives as `q1`, and on the next line the enumerator `quadrant::p2`
    // arrives as the plain number 2.
    EXPECT_EQ(j->target.orient.q1, 1);
    EXPECT_EQ(j->target.confData.cfx, 2);
    EXPECT_EQ(j->speed.v_tcp, 200);
    EXPECT_EQ(j->zone.pzoneTcp, 5);
    // The program never assigns `finep`, so this checks that an untouched field arrives as false
    // next to the assigned `pzone_tcp`.
    EXPECT_FALSE(j->zone.finep);
    EXPECT_TRUE(j->tool.robhold);
    EXPECT_EQ(j->tool.tload.mass, 2);
    // A move also carries the place it was issued from: a position above zero and the path of the
    // program's source file.
    EXPECT_GT(j->programPointer, 0);
    ASSERT_NE(j->sourceFile, nullptr);
    EXPECT_NE(std::string(j->sourceFile).find("program.u"), std::string::npos);
    // without a work object the default one
    EXPECT_TRUE(j->wobj.ufprog);
    EXPECT_EQ(j->wobj.ufmec, "");
    EXPECT_EQ(j->wobj.uframe.pos.y, 0);

    auto* l = receiver.at(1);
    EXPECT_EQ(l->kind, 0u);
    // This move was given `w` by name. Each value differs from the default checked above (false
    // against true, "track" against empty, 7 against 0), so a work object that was dropped on the
    // way would show.
    EXPECT_FALSE(l->wobj.ufprog);
    EXPECT_EQ(l->wobj.ufmec, "track");
    EXPECT_EQ(l->wobj.uframe.pos.y, 7);

    // The circle point is reached through MoveC. The cast relies on the receiver keeping the moves
    // in program order, with movec third.
    auto* c = static_cast<vtl::rob::MoveC*>(receiver.at(2));
    EXPECT_EQ(c->kind, 1u);
    // The program passes `c` before `p`, and their x values are 50 and 100, so swapped points
    // would be noticed.
    EXPECT_EQ(c->circlePoint.pos.x, 50);
    EXPECT_EQ(c->target.pos.x, 100);

    auto* a = static_cast<vtl::rob::MoveAbsJ*>(receiver.at(3));
    EXPECT_EQ(a->kind, 3u);
    // The first and the last axis are checked, 10 and 60, so joint values shifted by one place
    // would fail.
    EXPECT_EQ(a->jointTarget.robJoint.j1, 10);
    EXPECT_EQ(a->jointTarget.robJoint.j6, 60);
    EXPECT_EQ(a->wobj.ufmec, "track");
}

TEST_F(Builtins, AnAbortedMoveRaisesTheMotionErrorInTheProgram)
{
    ProgramRun run("abort", std::string("VOID main()\n") + Records
                                + "    movel(p, v, z, t);\n"
                                  "    Print(\"no error\");\n"
                                  "CATCH\n"
                                  "    Print(\"caught {}\", errno == err_motion);\n"
                                  "    RETURN;\n"
                                  "ENDCATCH\nEND\n",
                   {builtin.get()});
    ASSERT_TRUE(run.compiled);
    ASSERT_TRUE(receiver.waitFor(1));
    // Sent after the move is known to have arrived, so that it is the waiting movel that gets
    // cancelled.
    gate.notifyCancelExec();
    // The cancelled move jumps over the "no error" Print into the handler, whose RETURN ends the
    // program normally; hence Finished and not an error state.
    EXPECT_EQ(run.finish(), ulvar::Finished) << run.out.errors();
    EXPECT_EQ(run.out.output(), "caught true");
}

TEST_F(Builtins, TheFirstRegisteredTableStays)
{
    // The second table has its own gate and receiver but shares the controller's manager, so which
    // receiver sees the move tells which table the program was bound to.
    InstructionManager other;
    RecordingReceiver otherReceiver;
    other.init(&otherReceiver);
    VendorBuiltin second(other, controller->manager);
    ProgramRun run("twice", std::string("VOID main()\n") + Records + "    movej(p, v, z, t);\nEND\n",
                   {builtin.get(), &second});
    ASSERT_TRUE(run.compiled);
    ASSERT_TRUE(receiver.waitFor(1));
    // The release goes through `gate`. Had the move gone to `other`, the wait above would already
    // have failed.
    gate.notifyNextInst();
    EXPECT_EQ(run.finish(), ulvar::Finished);
    EXPECT_EQ(otherReceiver.count(), 0u);
}

TEST_F(Builtins, ProgramsAliasAndSetSignals)
{
    controller->table.createSignal(1, "do1", SignalType::DigitalOutput, 0);
    // Created before the loop so that it collects the events of the whole table of cases; the
    // counts at the end rely on this.
    BrokerEvents events;
    // Each body runs in the same program frame. The expected output is the body's own Print if
    // nothing is raised, or else the handler's line with its two flags. Signal names are matched
    // by case, so "DO1" does not find "do1"; 3000000000 lies above the 32-bit limit of 2147483647
    // and raises the other error.
    const struct {
        const char* name;
        const char* body;
        const char* output;
    } cases[] = {
        {"set", "aliasio(s, \"do1\"); setdo(s, 1); Print(\"set\");", "set"},
        {"unknown name", "aliasio(s, \"DO1\"); Print(\"bound\");", "aliasio_def true argvalerr false"},
        {"no binding", "setdo(s, 1); Print(\"set\");", "aliasio_def true argvalerr false"},
        {"beyond 32 bits", "aliasio(s, \"do1\"); setdo(s, 3000000000); Print(\"set\");",
         "aliasio_def false argvalerr true"},
        {"below 32 bits", "aliasio(s, \"do1\"); setdo(s, -3000000000); Print(\"set\");",
         "aliasio_def false argvalerr true"},
        // truncated toward zero: -0.9 is 0, which the output holds already
        {"truncated", "aliasio(s, \"do1\"); setdo(s, -0.9); Print(\"unchanged\");", "unchanged"},
    };
    for (const auto& c : cases) {
        // Puts the output back to 0 for the next case. This changes something just once, in the
        // second round, because the first case is the one that leaves a 1 behind.
        controller->setSignalValue(1, 0, false);
        // `&c - cases` is the row's index, which requires `c` to be a reference into the array;
        // the programs are named io0 to io5.
        ProgramRun run(std::string("io") + std::to_string(&c - cases),
                       std::string("signaldo s;\nVOID main()\n    ") + c.body
                           + "\nCATCH\n    Print(\"aliasio_def {} argvalerr {}\", errno == err_aliasio_def,"
                             " errno == err_argvalerr);\n    RETURN;\nENDCATCH\nEND\n",
                       {builtin.get()});
        ASSERT_TRUE(run.compiled) << c.name;
        EXPECT_EQ(run.finish(), ulvar::Finished) << c.name << run.out.errors();
        EXPECT_EQ(run.out.output(), c.output) << c.name;
        // Forgets the aliases of this run, so that no case starts with a binding left by an
        // earlier one.
        controller->manager.clear();
    }
    // only the first case changed the output: the int 1, announced and propagated
    const auto lines = events.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "propagate 7 1 int 1 true"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "changed 7 1"), 2); // set, and the reset after it
}

TEST_F(Builtins, AnInterruptFiresOnAChangeToItsTriggerValueOnly)
{
    controller->table.createSignal(2, "di1", SignalType::DigitalInput, 0);
    controller->table.createSignal(3, "ai1", SignalType::AnalogInput, 0);
    // `count` goes to 1 at the first `setdo(d, 1)`. Setting `d` to 0 misses the trigger value, and
    // the analog `a` reaches 1 twice without firing `other`, so after the wait "1 " is printed.
    // Setting `d` to 1 again is a fresh change and gives 2.
    ProgramRun run("irq",
                   "NUM ino; NUM other; NUM count; signaldo d; signaldo a;\n"
                   "VOID tr() count := count + 1; END\n"
                   "VOID main()\n"
                   "    aliasio(d, \"di1\"); aliasio(a, \"ai1\");\n"
                   "    IConnect(ino, tr); isignaldi(d, 1, ino);\n"
                   "    IConnect(other, tr); isignaldi(a, 1, other);\n"
                   "    setdo(d, 1); WaitUntil(count > 0, 0.001, 0);\n"
                   "    setdo(d, 0); setdo(a, 1); setdo(a, 0); setdo(a, 1); WaitTime(0.05);\n"
                   "    Print(\"{} \", count);\n"
                   "    setdo(d, 1); WaitUntil(count > 1, 0.001, 0);\n"
                   "    Print(\"{}\", count);\nEND\n",
                   {builtin.get()});
    ASSERT_TRUE(run.compiled);
    EXPECT_EQ(run.finish(), ulvar::Finished) << run.out.errors();
    EXPECT_EQ(run.out.output(), "1 2");
    // Both connections outlive the program, including the analog one that never fired; it takes
    // `clear` to remove them.
    EXPECT_EQ(controller->manager.connectionCount(), 2u);
    // once the run is over nothing of it is left to fire
    controller->manager.clear();
    EXPECT_EQ(controller->manager.connectionCount(), 0u);
    EXPECT_EQ(controller->manager.aliasCount(), 0u);
    // The same 0 to 1 change that fired before, now with no connection left. No expectation
    // follows, as getting through both calls is the check.
    controller->setSignalValue(2, 0, false);
    controller->setSignalValue(2, 1, false);
}

TEST(VendorRecords, AbsentOrEmptyPartsGiveTheDefaults)
{
    // A default-constructed object serves as the reference, so the defaults are not spelled out
    // here a second time.
    const vtl::rob::WObjData standard;
    const vtl::rob::WObjData absent = vtl::controller::DecodeWObjData(nullptr);
    EXPECT_EQ(absent.robhold, standard.robhold);
    EXPECT_EQ(absent.ufprog, standard.ufprog);
    EXPECT_EQ(absent.ufmec, "");

    // Zero-initialized, so `ufprog` is false. A record that is present is decoded as it stands and
    // its false is not replaced by a default.
    layout::WObjData raw{};
    raw.robhold = true;
    raw.ufmec = nullptr;
    raw.uframe.trans.x = 3;
    // A zeroed rotation is no valid quaternion; w = 1 makes it the identity.
    raw.uframe.rot.w = 1;
    raw.oframe.rot.w = 1;
    raw.oframe.trans.z = 4;
    const vtl::rob::WObjData decoded = vtl::controller::DecodeWObjData(&raw);
    EXPECT_TRUE(decoded.robhold);
    EXPECT_FALSE(decoded.ufprog);
    EXPECT_EQ(decoded.ufmec, "");
    EXPECT_EQ(decoded.uframe.pos.x, 3);
    EXPECT_EQ(decoded.oframe.pos.z, 4);
}

TEST(VendorRecords, NumsBeyond32BitsAreRefused)
{
    // The first two are the nearest whole numbers outside the range, one above 2147483647 and one
    // below -2147483648.
    const double cases[] = {2147483648.0, -2147483649.0, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : cases) {
        std::int32_t result = 0;
        EXPECT_THROW(vtl::controller::NumToInt32(nullptr, value, result), std::runtime_error) << value;
    }
    std::int32_t result = 0;
    // The limit applies to the truncated value: 2147483647.9 becomes 2147483647 and fits, although
    // the number itself is above the maximum.
    EXPECT_TRUE(vtl::controller::NumToInt32(nullptr, 2147483647.9, result));
    EXPECT_EQ(result, 2147483647);
    EXPECT_TRUE(vtl::controller::NumToInt32(nullptr, -2.7, result));
    // Truncated toward zero; rounding down would give -3.
    EXPECT_EQ(result, -2);
}

// The native decoding reads the records as the compiled library lays them
// out; this holds the two against each other field by field.
TEST(VendorRecords, TheCompiledLibraryHasTheDecodedLayout)
{
    ulvar::Task task(ulvar::DefaultArena(), {}, ulvar::ImportBuiltin | ulvar::ImportVendorBuiltin);
    ulvar::Module* module = task.getModule(VendorBuiltin::ModuleName);
    ASSERT_NE(module, nullptr) << "vendor_builtin.ubin not found beside the builtin library";
    // Gives name and offset of the record's fields in their stored order, closed by a "size"
    // entry. An unknown record name yields an empty list, which fails the comparison.
    const auto fieldsOf = [&](std::string_view name) {
        std::vector<std::pair<std::string, int>> fields;
        for (ulvar::Type* type : module->types()) {
            if (!type || type->name() != name)
                continue;
            ulvar::Type* real = type->realType();
            (void)real->size();
            // The offsets are read after `size()` has been called, even though its result is
            // dropped; keep that order.
            for (ulvar::Field* field : real->d()->asRecord()->fields)
                fields.emplace_back(std::string(field->name()), field->offset);
            // The total size reveals a difference in trailing padding, which no field offset would
            // show.
            fields.emplace_back("size", real->size());
        }
        return fields;
    };
    using Fields = std::vector<std::pair<std::string, int>>;
// `#F` turns the member's name into the expected field name, so the native struct must spell its
// members as the library does. `AT(SpeedData, v_tcp)` gives the pair "v_tcp" and 0, as it is the
// first member.
#define AT(R, F) std::pair<std::string, int>(#F, static_cast<int>(offsetof(layout::R, F)))
#define SIZE(R) std::pair<std::string, int>("size", static_cast<int>(sizeof(layout::R)))
    // Comparing whole lists also checks the order and number of fields, so a field added on one
    // side alone fails.
    EXPECT_EQ(fieldsOf("robtarget"), (Fields{AT(RobTarget, trans), AT(RobTarget, rot), AT(RobTarget, robconf),
                                             AT(RobTarget, extax), SIZE(RobTarget)}));
    EXPECT_EQ(fieldsOf("jointtarget"), (Fields{AT(JointTarget, robax), AT(JointTarget, extax), SIZE(JointTarget)}));
    EXPECT_EQ(fieldsOf("speeddata"), (Fields{AT(SpeedData, v_tcp), AT(SpeedData, v_ori), AT(SpeedData, v_leax),
                                             AT(SpeedData, v_reax), SIZE(SpeedData)}));
    EXPECT_EQ(fieldsOf("zonedata"),
              (Fields{AT(ZoneData, finep), AT(ZoneData, pzone_tcp), AT(ZoneData, pzone_ori), AT(ZoneData, pzone_eax),
                      AT(ZoneData, zone_ori), AT(ZoneData, zone_leax), AT(ZoneData, zone_reax), SIZE(ZoneData)}));
    // Nested records are compared on their own, because the offsets of an outer record tell just
    // where the nested one begins.
    EXPECT_EQ(fieldsOf("loaddata"), (Fields{AT(LoadData, mass), AT(LoadData, cog), AT(LoadData, aom),
                                            AT(LoadData, ix), AT(LoadData, iy), AT(LoadData, iz), SIZE(LoadData)}));
    EXPECT_EQ(fieldsOf("tooldata"),
              (Fields{AT(ToolData, robhold), AT(ToolData, tframe), AT(ToolData, tload), SIZE(ToolData)}));
    EXPECT_EQ(fieldsOf("wobjdata"), (Fields{AT(WObjData, robhold), AT(WObjData, ufprog), AT(WObjData, ufmec),
                                            AT(WObjData, uframe), AT(WObjData, oframe), SIZE(WObjData)}));
    EXPECT_EQ(fieldsOf("confdata"), (Fields{AT(ConfData, cf1), AT(ConfData, cf4), AT(ConfData, cf6),
                                            AT(ConfData, cfx), SIZE(ConfData)}));
#undef AT
#undef SIZE
}

} // namespace
} // namespace controllertest

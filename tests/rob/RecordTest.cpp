/*
 * Pins the text forms of the robot data records and checks that their stream forms read back. The
 * tables compare finished texts, while the stream tests send a record through streamed, then
 * parsed, and compare fields or a second text. Two rules run through the reading tests: a field
 * not taken from the text keeps the value the record held before, and a failed read leaves the
 * stream in the fail state. The remaining tests cover refused unit names, tool equality, the pose
 * of a work object and what setPose leaves alone.
 */
#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointTarget.h"
#include "rob/JointTargetA.h"
#include "rob/LoadData.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

namespace record_test {
using namespace vtl::rob;

namespace {

// The cosine and sine of 45 degrees, so Orient(kHalf, 0, 0, kHalf) is a quarter turn about z. All
// sixteen digits matter: the stream rows expect them back, while toString rounds the same value to
// 0.707107.
constexpr double kHalf = 0.7071067811865476;

// The stream is fresh for each call, so its flags are the defaults and a bool prints as 0 or 1
// unless the record's own operator switches to words.
template <typename T>
std::string streamed(const T& value)
{
    std::ostringstream os;
    os << value;
    return os.str();
}

// The caller's value is the record read into, so fields that the text doesn't supply can be
// checked against what was there before. The failure check doesn't stop the test; the partly read
// record is still returned.
template <typename T>
T parsed(const std::string& text, T value = T())
{
    std::istringstream is(text);
    is >> value;
    EXPECT_FALSE(is.fail()) << text;
    return value;
}

// The numbers are picked because they print differently by field: 100000 becomes 1e+05 as a
// position but stays 100000 as an external axis in toString. External axes are indexed from 1, so
// extJoint[1] is eax_a, and axes 4 to 6 keep the 9e+09 they start with.
RobTarget sampleTarget()
{
    RobTarget t(Pose(Pos(100000, 0.0001, 1234.5678), Orient(kHalf, 0, 0, kHalf)));
    t.confData = ConfData(0, -1, 2, 4);
    t.extJoint[1] = 100000;
    t.extJoint[2] = 0.0001;
    t.extJoint[3] = 1234.5678;
    return t;
}

} // namespace

// Each row: the text a user or a robot program sees.
TEST(TextForms, Table)
{
    ToolData tool;
    WObjData wobj;
    // With the second flag false the stream form carries the unit name; wobj has it true, so its
    // stream row goes straight from the flags to the frame numbers. The toString rows show the
    // name in both cases.
    WObjData tracked(false, false, "track", Pose(Pos(100, 0, 0), Orient(kHalf, 0, 0, kHalf)), Pose());
    // Each actual text is built while the table is initialised, so it must be owned by a
    // std::string. The quadrant rows cover the ends of the range: -8 gives n8, whereas 9 and -9
    // lie outside it and give p0.
    const struct {
        std::string actual;
        const char* expected;
    } rows[] = {
        {RobTarget().toString(), "{{0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}"},
        {RobTarget().toUIString(), "{{0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}"},
        {RobTarget().toUlvarString(),
         "{{0, 0, 0}, {1, 0, 0, 0}, {quadrant::p0, quadrant::p0, quadrant::p0, quadrant::p0}, "
         "{9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}"},
        // Positions in their shortest text, external axes with six digits.
        {sampleTarget().toString(),
         "{{1e+05, 1e-04, 1234.5678}, {0.707107, 0, 0, 0.707107}, {0, -1, 2, 4}, "
         "{100000, 0.0001, 1234.57, 9e+09, 9e+09, 9e+09}}"},
        {sampleTarget().toUlvarString(),
         "{{1e+05, 1e-04, 1234.5678}, {0.707107, 0, 0, 0.707107}, "
         "{quadrant::p0, quadrant::n1, quadrant::p2, quadrant::p4}, {100000, 0.0001, 1234.57, 9e+09, 9e+09, 9e+09}}"},
        {ConfData(9, -8, -9, 7).toUlvarString(), "{quadrant::p0, quadrant::n8, quadrant::p0, quadrant::p7}"},
        {ConfData(1, -2, 3, 4).toString(), "{1, -2, 3, 4}"},
        {ConfData(1, -2, 3, 4).toUIString(), "[1, -2, 3, 4]"},
        {ConfData(0, 0, 0, 3).toKrlString(), "S 'B001'"},
        {ConfData(0, 0, 0, 2).toKrlString(), "S 'B000'"},
        {ConfData(0, 0, 0, 4).toKrlString(), "S 'B110'"},
        {ConfData(0, 0, 0, 8).toKrlString(), "S 'B"},
        {ConfData(0, 0, 0, -1).toKrlString(), "S 'B"},
        {RobJoint(1000, 0.1, 1234.5678, 1e9, -45, 0).toString(), "{1000, 0.1, 1234.57, 1e+09, -45, 0}"},
        {RobJoint(10, -0.005, 1234.5678, 0, 0, 0).toUIString(2), "[10.00, -0.01, 1234.57, 0.00, 0.00, 0.00]"},
        {RobJointA().toString(), "{1e+09, 1e+09, 1e+09, 1e+09, 1e+09, 1e+09}"},
        {RobJoint(1, 2, 3, 4, 5, 6).toRobJointA().toUIString(0), "[1, 2, 3, 4, 5, 6]"},
        {ExtJoint().toString(), "{9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}"},
        {JointTarget(RobJoint(1, 2, 3, 4, 5, 6)).toString(),
         "{{1, 2, 3, 4, 5, 6}, {9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}"},
        {JointTargetA().toString(),
         "{{1e+09, 1e+09, 1e+09, 1e+09, 1e+09, 1e+09}, {9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}"},
        {LoadData().toString(), "{1, {0, 0, 0}, {1, 0, 0, 0}, 0, 0, 0}"},
        {tool.toString(), "{true, {{0, 0, 0}, {1, 0, 0, 0}}, {1, {0, 0, 0}, {1, 0, 0, 0}, 0, 0, 0}}"},
        {wobj.toString(), "{false, true, \"\", {{0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0}, {1, 0, 0, 0}}}"},
        {tracked.toString(),
         "{false, false, \"track\", {{100, 0, 0}, {0.707107, 0, 0, 0.707107}}, {{0, 0, 0}, {1, 0, 0, 0}}}"},
        {SpeedData::v100.toString(), "{100, 500, 5000, 1000}"},
        {SpeedData::v7000.toString(), "{7000, 500, 5000, 1000}"},
        // Stream forms (the station document's value texts).
        {streamed(RobTarget()), "0 0 0 1 0 0 0 0 0 0 0 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
        {streamed(ExtJoint()), "9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
        {streamed(RobJoint()), "1e+09 1e+09 1e+09 1e+09 1e+09 1e+09"},
        {streamed(ConfData(0, -1, 2, 4)), "0 -1 2 4"},
        {streamed(tool), "true 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0"},
        {streamed(wobj), "false true 0 0 0 1 0 0 0 0 0 0 1 0 0 0"},
        {streamed(tracked), "false false track 100 0 0 0.7071067811865476 0 0 0.7071067811865476 0 0 0 1 0 0 0"},
        {streamed(SpeedData::v100), "100 500 5000 1000"},
        {streamed(ZoneData::z0), "0 0.3 0.3 0.3 0.03 0.3 0.03 4294967295"},
        {streamed(ZoneData::z10), "0 10 15 15 1.5 15 1.5 4294967295"},
        {streamed(ZoneData::fine), "1 0 0 0 0 0 0 4294967295"},
        {streamed(ZoneData::CNT50), "0 0 0 0 0 0 0 50"},
        {streamed(sampleTarget()),
         "1e+05 1e-04 1234.5678 0.7071067811865476 0 0 0.7071067811865476 0 -1 2 4 1e+05 1e-04 1234.5678 "
         "9e+09 9e+09 9e+09"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected);
}

TEST(TextForms, ToolDataLeavesTheStreamWithWordBooleans)
{
    // Writing the tool sets the word form for booleans and leaves it set on the stream. That is
    // why the zone after it starts with false here, although the table above expects 0 for a zone
    // written alone.
    std::ostringstream os;
    os << ToolData() << ' ' << ZoneData::z1;
    EXPECT_EQ(os.str(), "true 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0 false 1 1 1 0.1 1 0.1 4294967295");
}

TEST(StreamRoundTrip, RecordsReadBackExactly)
{
    const RobTarget target = sampleTarget();
    const RobTarget t = parsed<RobTarget>(streamed(target));
    EXPECT_EQ(streamed(t), streamed(target));
    EXPECT_EQ(t.confData, target.confData);

    // One third and 0.1 + 0.2 have no short decimal form, and the checks below use exact equality.
    // A writer that stopped at six digits, or even at fifteen, would fail here: 0.1 + 0.2 needs
    // 0.30000000000000004.
    JointTargetA joints;
    joints.robJointA.setJointValue(1, 1.0 / 3);
    joints.robJointA.setJointValue(6, -123.456789012345);
    joints.extJoint[4] = 0.1 + 0.2;
    const JointTargetA j = parsed<JointTargetA>(streamed(joints));
    EXPECT_EQ(j.robJointA.j1, 1.0 / 3);
    EXPECT_EQ(j.robJointA.j6, -123.456789012345);
    EXPECT_EQ(j.extJoint.eax_d, 0.1 + 0.2);
    // This axis was not set, so the unset value must survive the round trip as well.
    EXPECT_EQ(j.extJoint.eax_a, 9e9);
    EXPECT_EQ(parsed<JointTarget>(streamed(j.toJointTarget())).robJoint.j1, 1.0 / 3);

    ToolData tool(false, Pose(Pos(1, 2, 3), Orient(0.9, 0.1, -0.3, 0.2)), LoadData());
    tool.tload.mass = 12.5;
    tool.tload.inertia = {0.1, 0.2, 0.3};
    const ToolData toolBack = parsed<ToolData>(streamed(tool));
    // Comparing the texts covers all nineteen values at once: one flag, seven for the tool frame,
    // then mass, three for the centre, four for the axes and three for inertia.
    EXPECT_EQ(streamed(toolBack), streamed(tool));
    EXPECT_EQ(toolBack.tload.mass, 12.5);
    // The schema's default text.
    const ToolData schemaDefault = parsed<ToolData>("true 0 0 0 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0");
    EXPECT_TRUE(schemaDefault.robhold);
    // A default ToolData has mass 1, so a mass of 0 can only have come from the text.
    EXPECT_EQ(schemaDefault.tload.mass, 0);

    const WObjData wobj(true, false, "track", Pose(Pos(5, 6, 7), Orient()), Pose(Pos(1, 0, 0), Orient()));
    const WObjData wobjBack = parsed<WObjData>(streamed(wobj));
    EXPECT_EQ(wobjBack.ufmec, "track");
    EXPECT_FALSE(wobjBack.ufprog);
    EXPECT_EQ(wobjBack.oframe.pos.x, 1);

    const SpeedData speed = parsed<SpeedData>(streamed(SpeedData::v2500));
    EXPECT_EQ(speed.v_tcp, 2500);
}

TEST(StreamRoundTrip, WorkObjectNameOnlyWithMechanicalUnit)
{
    WObjData fixed;
    fixed.ufmec = "track";
    EXPECT_EQ(streamed(fixed), "false true 0 0 0 1 0 0 0 0 0 0 1 0 0 0");
    WObjData holder;
    // The name held here differs from the one in fixed, which shows that reading neither takes a
    // name from the text nor clears the old one.
    holder.ufmec = "positioner";
    holder = parsed<WObjData>(streamed(fixed), holder);
    EXPECT_EQ(holder.ufmec, "positioner"); // not read when ufprog is true

    const WObjData onUnit(false, false, "track", Pose(), Pose());
    const std::string text = streamed(onUnit);
    // Eighteen characters are the two flags and the name, each with its separating space: 6 + 6 +
    // 6.
    EXPECT_EQ(text.substr(0, 18), "false false track ");
    std::istringstream is(text);
    std::string word;
    int words = 0;
    while (is >> word)
        ++words;
    // Two flags, one name and two frames of seven numbers make 17; with a fixed user frame the
    // name is dropped and 16 remain.
    EXPECT_EQ(words, 17);
}

TEST(StreamRoundTrip, ZoneKeepsCntAndReadsOlderTexts)
{
    // CNT and FINE zones survive a reload.
    for (const ZoneData* zone : {&ZoneData::CNT50, &ZoneData::FINE, &ZoneData::z200, &ZoneData::fine}) {
        const ZoneData back = parsed<ZoneData>(streamed(*zone));
        EXPECT_TRUE(back == *zone);
        // Needed beside the equality check because == ignores cnt, as the seven-value text shows
        // further down by comparing equal to CNT50 with another cnt.
        EXPECT_EQ(back.cnt, zone->cnt);
    }
    // Seven-value texts still read; cnt keeps what the record held.
    ZoneData old = parsed<ZoneData>("0 0 0 0 0 0 0");
    EXPECT_TRUE(old == ZoneData::CNT50);
    EXPECT_EQ(old.cnt, 4294967295u);
    // Starts with a cnt of its own, so the test can tell a kept 30 from a default. The blanks and
    // newline after the seventh value must count as the end of the text, not as a bad cnt.
    ZoneData held(false, 30u);
    held = parsed<ZoneData>("0 10 15 15 1.5 15 1.5  \n", held);
    EXPECT_TRUE(held == ZoneData::z10);
    EXPECT_EQ(held.cnt, 30u);

    // On a stream with word booleans finep is a word too.
    std::stringstream words;
    // The zone follows the flag of the stream it is given, both when writing and when reading, so
    // the two sides have to agree.
    words << std::boolalpha << ZoneData::z5;
    EXPECT_EQ(words.str(), "false 5 8 8 0.8 8 0.8 4294967295");
    ZoneData z;
    words >> std::boolalpha >> z;
    EXPECT_FALSE(words.fail());
    EXPECT_TRUE(z == ZoneData::z5);
}

// A stream that fails partway through a value reports the failure; the fields
// before the bad value take what was read, those from it on keep what they held.
TEST(StreamRoundTrip, FailurePartwayKeepsTheFieldsFromTheBadValueOn)
{
    // The function type hides the record type, which lets one table hold cases for different
    // records. It returns the record's text after the read, so a single string shows which fields
    // changed.
    struct Case {
        const char* name;
        std::string text;
        std::function<std::string(std::istream&)> read;
        std::string expected;
    };
    // Tool and work-object data write their booleans as words.
    const auto read = [](auto original, bool wordBooleans) {
        // The original is captured by value and copied again in each call, so a read starts from
        // the untouched record.
        return [original, wordBooleans](std::istream& is) {
            auto value = original;
            is >> value;
            std::ostringstream os;
            if (wordBooleans)
                os << std::boolalpha;
            os << value;
            return os.str();
        };
    };
    const auto from = [&read](auto original) { return read(original, false); };
    const auto words = [&read](auto original) { return read(original, true); };
    // In the fractional quadrant row, reading an integer from 0.5 takes the 0 and stops at the
    // point; the next quadrant then meets .5, fails and stays -1. Standard extraction stores 0 in
    // its target when a number can't be parsed, so reading straight into a field would lose the
    // old value: in the bad size row x must leave 75, not 0. A cnt of -5 has to be refused too,
    // not wrapped into a large unsigned number.
    const Case cases[] = {
        {"RobTarget bad quaternion", "1 2 3 1 0 zero 0 0 0 0 0 1 2 3 4 5 6", from(sampleTarget()),
         "1 2 3 1 0 0 0.7071067811865476 0 -1 2 4 1e+05 1e-04 1234.5678 9e+09 9e+09 9e+09"},
        {"RobTarget missing axes", "1 2 3 1 0 0 0 0 0 0 0 7 8", from(sampleTarget()),
         "1 2 3 1 0 0 0 0 0 0 0 7 8 1234.5678 9e+09 9e+09 9e+09"},
        {"RobTarget fractional quadrant", "1 2 3 1 0 0 0 0.5 0 0 0 1 2 3 4 5 6", from(sampleTarget()),
         "1 2 3 1 0 0 0 0 -1 2 4 1e+05 1e-04 1234.5678 9e+09 9e+09 9e+09"},
        {"JointTarget", "1 2 3 4 5 6 1 2 x", from(JointTarget(RobJoint(9, 9, 9, 9, 9, 9))),
         "1 2 3 4 5 6 1 2 9e+09 9e+09 9e+09 9e+09"},
        {"JointTargetA", "1 2 3", from(JointTargetA()),
         "1 2 3 1e+09 1e+09 1e+09 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
        {"ConfData", "1 2 -", from(ConfData(1, 1, 1, 1)), "1 2 1 1"},
        {"ToolData digit boolean", "1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0", words(ToolData()),
         "true 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0"},
        {"ToolData short", "false 1 2 3 1 0 0 0 5 0 0 0 1 0 0 0 0 0", words(ToolData()),
         "false 1 2 3 1 0 0 0 5 0 0 0 1 0 0 0 0 0 0"},
        {"WObjData missing frame", "false false track 1 2 3 1 0 0 0", words(WObjData()),
         "false false track 1 2 3 1 0 0 0 0 0 0 1 0 0 0"},
        {"WObjData bad word", "no true 0 0 0 1 0 0 0 0 0 0 1 0 0 0", words(WObjData()),
         "false true 0 0 0 1 0 0 0 0 0 0 1 0 0 0"},
        {"SpeedData", "100 500 5000", from(SpeedData::v10), "100 500 5000 1000"},
        {"ZoneData word boolean on a digit stream", "false 1 1 1 0.1 1 0.1", from(ZoneData::z50),
         streamed(ZoneData::z50)},
        {"ZoneData bad size", "0 1 1 x 0.1 1 0.1", from(ZoneData::z50), "0 1 1 75 7.5 75 7.5 4294967295"},
        {"ZoneData bad cnt", "0 1 1 1 0.1 1 0.1 -5", from(ZoneData::z50), "0 1 1 1 0.1 1 0.1 4294967295"},
        {"LoadData", "2 0 0 5 1 0 0 0 0 0", from(LoadData()), "2 0 0 5 1 0 0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream is(c.text);
        EXPECT_EQ(c.read(is), c.expected);
        EXPECT_TRUE(is.fail());
    }
}

TEST(WObjData, RefusesUnitNamesThatWouldNotReadBack)
{
    // The reader takes the name as one blank-separated word. Written as it stands, "my track"
    // would come back as my, with track where the first frame number belongs; an empty name would
    // let that number be taken as the name.
    for (const char* name : {"", "my track", "tab\tname"}) {
        SCOPED_TRACE(name);
        const WObjData wobj(false, false, name, Pose(), Pose());
        std::ostringstream os;
        EXPECT_THROW(os << wobj, std::runtime_error);
        EXPECT_EQ(os.str(), ""); // nothing half-written
    }
    // The loop above already requires the exception; these two blocks pin the wording, which
    // differs between a missing name and one with white space.
    try {
        std::ostringstream os;
        os << WObjData(false, false, "", Pose(), Pose());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "work object moved by a mechanical unit has no unit name");
    }
    try {
        std::ostringstream os;
        os << WObjData(false, false, "my track", Pose(), Pose());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "mechanical unit name contains white space: \"my track\"");
    }
    // The same names are fine when the user frame is fixed: ufmec is not written.
    std::ostringstream os;
    EXPECT_NO_THROW(os << WObjData(false, true, "my track", Pose(), Pose()));
}

TEST(Records, ToolEqualityAndWorkObjectPose)
{
    ToolData a, b;
    // Load data takes no part in tool equality, so a mass of 99 against 1 still compares equal.
    b.tload.mass = 99;
    EXPECT_TRUE(a == b);
    // Frames are compared with a tolerance: a shift of 0.001 passes and one of 0.01 doesn't.
    b.tframe.pos.x = 0.001;
    EXPECT_TRUE(a == b);
    b.tframe.pos.x = 0.01;
    EXPECT_FALSE(a == b);
    // Restores the frame, so the hold flag is the only difference left that equality can see.
    b = a;
    b.robhold = false;
    EXPECT_FALSE(a == b);

    // The object frame is applied inside the user frame. The quarter turn carries its 10 along x
    // onto y, giving (100, 10, 0); composing the other way round would give (110, 0, 0).
    const WObjData w(false, true, "", Pose(Pos(100, 0, 0), Orient(kHalf, 0, 0, kHalf)), Pose(Pos(10, 0, 0), Orient()));
    const Pose p = w.getPose();
    EXPECT_NEAR(p.pos.x, 100, 1e-12);
    EXPECT_NEAR(p.pos.y, 10, 1e-12);
    EXPECT_NEAR(p.orient.q4, kHalf, 1e-12);

    RobTarget t;
    t.confData.cf1 = -1;
    // Zero is a real axis position, so setting one axis to 0 is enough for the target to count as
    // having external axes.
    t.extJoint[1] = 0;
    EXPECT_TRUE(t.hasExtJoint());
    EXPECT_FALSE(RobTarget().hasExtJoint());
    const Pose newPose(Pos(1, 2, 3), Orient(0.5, 0.5, 0.5, 0.5));
    // Only position and orientation may change; the checks below make sure the configuration and
    // the external axes survive.
    t.setPose(newPose);
    EXPECT_EQ(t.confData.cf1, -1);
    EXPECT_EQ(t.extJoint.eax_a, 0);
    EXPECT_TRUE(t.getPose() == newPose);
}
} // namespace record_test

/*
 * Compares the meta-object of SignalBrokerPrivate with the event catalogue, so that a moved,
 * renamed, added or retyped signal is noticed. The catalogue is expanded into a table of rows;
 * signalAt finds the method for a row's index, and parameters and sameType turn the declared
 * parameter list into something comparable with the recorded one. The remaining tests pin the
 * short forms and the total count, exclude any other kind of member, and check which argument
 * types can be looked up by name.
 */
#include "EventCatalogue.h"
#include "broker/SignalBrokerPrivate.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vtl::broker::test {
namespace {

// The enumerators must be spelled like the kind tokens of the catalogue, since X places the token
// directly in the row.
enum Kind { STATIC, STATIC_DIRECT, SIGNAL_ONLY };

struct Row {
    int index;
    const char *name;
    Kind kind;
    const char *declaration;
};

const Row catalogue[] = {
#define X(index, name, kind, declaration) {index, #name, kind, declaration},
    BROKER_EVENTS(X)
#undef X
};

// The type may keep a trailing space, as in "uint "; sameType normalizes it away.
struct Parameter {
    QByteArray type;
    QByteArray name;
};

// "uint id, const QString &name" -> (uint, id), (const QString &, name)
std::vector<Parameter> parameters(std::string_view declaration)
{
    std::vector<Parameter> result;
    while (!declaration.empty()) {
        // Splitting at ", " holds only while no declared type contains that sequence itself, as a
        // template with two arguments would.
        const std::size_t comma = declaration.find(", ");
        std::string_view one = declaration.substr(0, comma);
        declaration = comma == std::string_view::npos ? std::string_view() : declaration.substr(comma + 2);
        // The name begins after the last space, & or *. In "uint id" that is position 5, giving
        // "uint " and "id"; in "vtl::task::Operation *operation" the * stays with the type.
        const std::size_t nameStart = one.find_last_of(" &*") + 1;
        result.push_back({QByteArray(one.data(), qsizetype(nameStart)), QByteArray(one.data() + nameStart, qsizetype(one.size() - nameStart))});
    }
    return result;
}

// The meta-object records some types under Qt's own names (qint64 as qlonglong).
bool sameType(const QByteArray &declared, const QByteArray &recorded)
{
    // Normalizing drops const and & from a const reference, so "const QString &" compares as
    // "QString".
    const QByteArray normalized = QMetaObject::normalizedType(declared.constData());
    if (normalized == recorded)
        return true;
    const QMetaType type = QMetaType::fromName(normalized);
    // The validity check matters because two unknown names both give an invalid QMetaType, and
    // those compare equal.
    return type.isValid() && type == QMetaType::fromName(recorded);
}

const QMetaObject &meta = SignalBrokerPrivate::staticMetaObject;

QMetaMethod signalAt(int index)
{
    // Methods inherited from QObject come first, so catalogue indexes are shifted by the offset.
    return meta.method(meta.methodOffset() + index);
}

TEST(SignalBrokerMetaObject, PinsEveryEventAtItsIndexWithItsParameters)
{
    for (const Row &row : catalogue) {
        SCOPED_TRACE(row.name);
        const QMetaMethod method = signalAt(row.index);
        EXPECT_EQ(method.name(), row.name);
        EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
        EXPECT_EQ(method.access(), QMetaMethod::Public);
        EXPECT_FALSE(method.attributes() & QMetaMethod::Cloned);
        const std::vector<Parameter> expected = parameters(row.declaration);
        // Must stop the test on a mismatch, since the loop below indexes the recorded lists up to
        // the declared count. An empty declaration gives zero parameters.
        ASSERT_EQ(method.parameterCount(), qsizetype(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(sameType(expected[i].type, method.parameterTypes()[qsizetype(i)]))
                << expected[i].type.constData() << " recorded as " << method.parameterTypes()[qsizetype(i)].constData();
            // Parameter names are pinned too, so renaming one in the header requires the same
            // change in the catalogue.
            EXPECT_EQ(method.parameterNames()[qsizetype(i)], expected[i].name);
        }
    }
}

TEST(SignalBrokerMetaObject, ShortFormsOfTheReportsFollowTheirFullForms)
{
    // Each default argument adds a cloned entry with one parameter fewer right after the full
    // form: three for reportEvent (145 to 147), one for reportMotionEvent (149).
    const struct {
        int index;
        const char *signature;
    } shortForms[] = {
        {144, "reportEvent(std::string,std::string,std::string,std::string)"},
        {145, "reportEvent(std::string,std::string,std::string)"},
        {146, "reportEvent(std::string,std::string)"},
        {147, "reportEvent(std::string)"},
        {148, "reportMotionEvent(std::string,uint,std::string)"},
        {149, "reportMotionEvent(std::string,uint)"},
    };
    for (const auto &form : shortForms) {
        SCOPED_TRACE(form.signature);
        const QMetaMethod method = signalAt(form.index);
        EXPECT_EQ(method.methodSignature(), form.signature);
        EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
        EXPECT_EQ(method.access(), QMetaMethod::Public);
        EXPECT_EQ(bool(method.attributes() & QMetaMethod::Cloned), form.index != 144 && form.index != 148);
    }
    // Indexes 0 to 149: the 146 catalogue rows plus the four short forms. A new signal changes
    // this total.
    EXPECT_EQ(meta.methodCount() - meta.methodOffset(), 150);
}

TEST(SignalBrokerMetaObject, DeclaresNothingButSignals)
{
    EXPECT_STREQ(meta.className(), "vtl::broker::SignalBrokerPrivate");
    EXPECT_EQ(meta.superClass(), &QObject::staticMetaObject);
    // Counts include inherited entries and the offset is the number inherited, so equality means
    // the class adds none.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
    EXPECT_EQ(meta.enumeratorCount(), meta.enumeratorOffset());
    EXPECT_EQ(meta.classInfoCount(), meta.classInfoOffset());
    EXPECT_EQ(meta.constructorCount(), 0);
    EXPECT_NE(SignalBrokerPrivate::inst()->qt_metacast("vtl::broker::SignalBrokerPrivate"), nullptr);
}

// Queued delivery finds argument types by the names in the signatures.
TEST(SignalBrokerMetaObject, QueueableEventsHaveArgumentTypesKnownByName)
{
    // Called only for its effect, before the first lookup by name; the result is not used.
    SignalBrokerPrivate::inst();
    for (const Row &row : catalogue) {
        SCOPED_TRACE(row.name);
        const QMetaMethod method = signalAt(row.index);
        // Stays true for events without parameters. A single unknown type turns it false, which is
        // required of the STATIC_DIRECT rows: in setVisualPose the uint is known but the pose must
        // not be.
        bool allKnown = true;
        for (const QByteArray &type : method.parameterTypes())
            allKnown = allKnown && QMetaType::fromName(type).isValid();
        // The others carry a reference to a type the broker only declares.
        EXPECT_EQ(allKnown, row.kind != STATIC_DIRECT);
    }
}

} // namespace
} // namespace vtl::broker::test

/*
 * Announces every event of the catalogue on the shared broker object and checks that a listener
 * receives the emitted arguments and that no unexpected signal is emitted. BROKER_EVENTS is
 * expanded three times: twice for compile-time checks of the facade's statics, and once into one
 * checkDirect call per event, with the kind column pasted into a macro name to choose the check.
 * Further tests cover emitting without the facade, default arguments and chained events. The
 * broker outlives each test, so listeners, spies and logs are locals that must be connected before
 * the announcement and whose destruction drops their connections.
 */
#include "EventCatalogue.h"
#include "EventLog.h"
#include "EventSamples.h"
#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vtl::broker::test {
namespace {

// Each static takes exactly the parameters of its signal, passed the same way;
// the five events without a static have none.
template <typename Signal>
struct StaticOf;
// Matches a pointer to a signal and yields the static's type, so void
// (SignalBrokerPrivate::*)(uint, bool) becomes void (*)(uint, bool). References and const stay in
// A, so a static taking a Pose by value instead of by reference would not compare equal.
template <typename... A>
struct StaticOf<void (SignalBrokerPrivate::*)(A...)> {
    using type = void (*)(A...);
};

// The check has to be a template: with T dependent, a missing member makes the requires expression
// false instead of stopping compilation.
#define DECLARE_HAS_STATIC(index, name, kind, declaration) \
    template <typename T>                                  \
    constexpr bool hasStatic_##name = requires { &T::name; };
// Defines one constant per event, though only the SIGNAL_ONLY rows read theirs below.
BROKER_EVENTS(DECLARE_HAS_STATIC)
#undef DECLARE_HAS_STATIC

#define SAME_PARAMETERS(name) \
    std::is_same_v<decltype(&SignalBroker::name), StaticOf<decltype(&SignalBrokerPrivate::name)>::type>
#define CHECK_STATIC_STATIC(name) static_assert(SAME_PARAMETERS(name), #name);
#define CHECK_STATIC_STATIC_DIRECT(name) static_assert(SAME_PARAMETERS(name), #name);
#define CHECK_STATIC_SIGNAL_ONLY(name) static_assert(!hasStatic_##name<SignalBroker>, #name);
#define X(index, name, kind, declaration) CHECK_STATIC_##kind(name)
BROKER_EVENTS(X)
#undef X

// The chains, as source index -> chained index.
int chainedFrom(int index)
{
    // The numbers are catalogue indexes and must move with the rows there. -1 stands for no chain
    // because 0 is a real event.
    switch (index) {
    case 17: return 2;   // smartComponentAdded -> layoutObjectAdded
    case 19: return 8;   // postRemoveSC -> layoutObjectRemoved
    case 20: return 9;   // smartComponentMoved -> layoutObjectMoved
    case 28:             // taskRemoved
    case 30:             // wobjRemoved
    case 32:             // tooldataRemoved
    case 34:             // speeddataRemoved
    case 37: return 26;  // instructionRemoved -> dataObjectRemoved
    default: return -1;
    }
}

// Announces one event on the main thread: its listener gets exactly the
// emitter's arguments, and no event but it (and its chained one, first) is
// emitted. The announcement comes as a plain function, so the events that
// share a parameter list share one check.
template <typename... A>
void checkDirect(const char *name, int index, void (SignalBrokerPrivate::*signal)(A...),
                 std::type_identity_t<void (*)(A...)> announce)
{
    // Many events share one instantiation of this template, so the trace is what names the failing
    // one.
    SCOPED_TRACE(name);
    // Seeds are argument positions counted from 1, so an event with two uint parameters is
    // announced with 1001 and 1002.
    const Samples<A...> samples;
    EventLog log;
    QObject listener;
    int calls = 0;
    bool unchanged = false;
    // The listener takes const references so that deliveredDirectly can compare addresses for
    // parameters declared as references; parameters declared by value are compared by content.
    QObject::connect(SignalBrokerPrivate::inst(), signal, &listener,
                     [&](const std::remove_cvref_t<A> &...got) {
                         ++calls;
                         unchanged = samples.deliveredDirectly(got...);
                     },
                     Qt::DirectConnection);

    // The tuple holds A... as declared, so its reference elements still point into samples and
    // keep their address through the call, while value elements are copies.
    std::apply(announce, samples.args());

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(unchanged);
    // For taskRemoved, index 28, the log must read {26, 28}; for stationLoaded, which has no
    // chain, just {0}.
    const int chained = chainedFrom(index);
    const std::vector<int> expected = chained < 0 ? std::vector<int>{index} : std::vector<int>{chained, index};
    EXPECT_EQ(log.indexes(), expected);
}

// Each parameter is taken as the signal declares it (a reference stays one).
#define ANNOUNCE_STATIC(name) [](auto... a) { SignalBroker::name(std::forward<decltype(a)>(a)...); }
#define ANNOUNCE_STATIC_DIRECT(name) ANNOUNCE_STATIC(name)
// These events have no static to call, so the signal is emitted on the broker itself.
#define ANNOUNCE_SIGNAL_ONLY(name) \
    [](auto... a) { emit SignalBrokerPrivate::inst()->name(std::forward<decltype(a)>(a)...); }

TEST(SignalBrokerCatalogue, EveryEventReachesItsListenerWithItsArgumentsUnchanged)
{
// A is deduced from the signal pointer alone. std::type_identity_t keeps the announcement out of
// deduction, which lets the captureless generic lambda convert to void (*)(A...).
#define X(index, name, kind, declaration) checkDirect(#name, index, &SignalBrokerPrivate::name, ANNOUNCE_##kind(name));
    BROKER_EVENTS(X)
#undef X
}

// Without the facade: calling a signal on the object, or relaying another
// object's signal into it, announces the event like a static would.
TEST(SignalBrokerCatalogue, SignalCalledOrRelayedOnTheObjectActsLikeTheStatic)
{
    QObject listener;
    std::vector<std::pair<uint, QString>> renamed;
    QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::itemRenamed, &listener,
                     [&](uint id, const QString &name) { renamed.emplace_back(id, name); });
    Relay relay;
    // Connecting signal to signal makes each emission of renamed emit itemRenamed on the broker,
    // with no slot in between.
    QObject::connect(&relay, &Relay::renamed, SignalBrokerPrivate::inst(), &SignalBrokerPrivate::itemRenamed);
    EventLog log;

    // No static is involved here, yet 26 is expected before 32: the chain must hang on the signal,
    // not on the facade.
    emit SignalBrokerPrivate::inst()->tooldataRemoved(5, 2);
    emit SignalBrokerPrivate::inst()->itemRenamed(12, QStringLiteral("Conveyor"));
    emit relay.renamed(13, QStringLiteral("Gripper"));

    // 142 appears twice, once for the direct emission and once for the relayed one.
    EXPECT_EQ(log.indexes(), (std::vector<int>{26, 32, 142, 142}));
    EXPECT_EQ(renamed, (std::vector<std::pair<uint, QString>>{{12, QStringLiteral("Conveyor")},
                                                              {13, QStringLiteral("Gripper")}}));
}

TEST(SignalBrokerDefaults, OmittedSupplementsArriveAsEmptyTexts)
{
    using Texts = std::vector<std::string>;
    // Default arguments are filled in where a call is written and are not part of a function
    // pointer's type, so each case wraps its own call in a lambda.
    const struct {
        const char *what;
        std::function<void()> announce;
        Texts expected;
    } cases[] = {
        {"code only", [] { SignalBroker::reportEvent("30001"); }, {"30001", "", "", ""}},
        {"one supplement", [] { SignalBroker::reportEvent("30001", "a"); }, {"30001", "a", "", ""}},
        {"all supplements", [] { SignalBroker::reportEvent("30001", "a", "b", "c"); }, {"30001", "a", "b", "c"}},
        {"signal, code only", [] { emit SignalBrokerPrivate::inst()->reportEvent("30001"); }, {"30001", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Listener and result list are new for each case, so no earlier connection adds to this
        // result.
        QObject listener;
        std::vector<Texts> got;
        QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::reportEvent, &listener,
                         [&](const std::string &id, const std::string &s1, const std::string &s2, const std::string &s3) {
                             got.push_back({id, s1, s2, s3});
                         });
        c.announce();
        // Comparing with a list of one entry also proves that the event arrived exactly once.
        EXPECT_EQ(got, std::vector<Texts>{c.expected});
    }

    QObject listener;
    std::vector<std::tuple<std::string, uint, std::string>> motion;
    QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::reportMotionEvent, &listener,
                     [&](const std::string &id, uint instruction, const std::string &s1) {
                         motion.emplace_back(id, instruction, s1);
                     });
    // Only the supplement can be left out here; the instruction id is passed in both forms.
    SignalBroker::reportMotionEvent("50012", 9);
    SignalBroker::reportMotionEvent("50012", 9, "near singularity");
    EXPECT_EQ(motion, (std::vector<std::tuple<std::string, uint, std::string>>{{"50012", 9, ""}, {"50012", 9, "near singularity"}}));
}

TEST(SignalBrokerChains, ChainedEventCarriesTheSourceArgumentsAndComesFirst)
{
    // The arguments within a case differ from each other, so a chain that swapped object and
    // parent would fail.
    const struct {
        const char *source;
        std::function<void()> announce;
        int sourceIndex;
        int chainedIndex;
        QList<QVariant> chainedArguments;
    } chains[] = {
        {"smartComponentAdded", [] { SignalBroker::smartComponentAdded(7, 3); }, 17, 2, {7u, 3u}},
        {"postRemoveSC", [] { SignalBroker::postRemoveSC(7, 3); }, 19, 8, {7u, 3u}},
        {"smartComponentMoved", [] { SignalBroker::smartComponentMoved(7, 3, 4); }, 20, 9, {7u, 3u, 4u}},
        {"taskRemoved", [] { SignalBroker::taskRemoved(5, 2); }, 28, 26, {5u, 2u}},
        {"wobjRemoved", [] { SignalBroker::wobjRemoved(5, 2); }, 30, 26, {5u, 2u}},
        {"tooldataRemoved", [] { SignalBroker::tooldataRemoved(5, 2); }, 32, 26, {5u, 2u}},
        {"speeddataRemoved", [] { SignalBroker::speeddataRemoved(5, 2); }, 34, 26, {5u, 2u}},
        {"instructionRemoved", [] { SignalBroker::instructionRemoved(5, 2); }, 37, 26, {5u, 2u}},
    };
    const QMetaObject &meta = SignalBrokerPrivate::staticMetaObject;
    for (const auto &chain : chains) {
        SCOPED_TRACE(chain.source);
        // Chain indexes count from the broker's first own method, whereas meta.method() also
        // counts those inherited from QObject, hence the added offset.
        QSignalSpy chained(SignalBrokerPrivate::inst(), meta.method(meta.methodOffset() + chain.chainedIndex));
        EventLog log;
        chain.announce();
        EXPECT_EQ(log.indexes(), (std::vector<int>{chain.chainedIndex, chain.sourceIndex}));
        // Stops the test on a wrong count, because at(0) below needs an entry.
        ASSERT_EQ(chained.size(), 1);
        EXPECT_EQ(chained.at(0), chain.chainedArguments);
    }
}

} // namespace
} // namespace vtl::broker::test

// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_EventLog.cpp"

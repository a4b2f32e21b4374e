/*
 * Rewrites technical message text into words for the user in two passes. The first replaces action
 * names that begin a line, splitting each into words and looking those up; the second runs a table
 * of patterns over the result. Both tables are built once and hold source texts, which are
 * translated at each use, so a change of language applies to the next message. Text that matches
 * nothing passes through unchanged.
 */
#include "plugins/core/ReadableMessage.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <utility>
#include <vector>

namespace plugin::core {

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the source text.
QString readableTr(const char* text)
{
    return QCoreApplication::translate("ReadableMessage", text);
}

// Words of internal names that read better in full.
QString wordOf(const QString& lower)
{
    static const std::vector<std::pair<QString, const char*>> words{
        {QStringLiteral("wobjdata"), QT_TRANSLATE_NOOP("ReadableMessage", "work object")},
        {QStringLiteral("wobj"), QT_TRANSLATE_NOOP("ReadableMessage", "work object")},
        {QStringLiteral("tooldata"), QT_TRANSLATE_NOOP("ReadableMessage", "tool data")},
        {QStringLiteral("speeddata"), QT_TRANSLATE_NOOP("ReadableMessage", "speed data")},
        {QStringLiteral("zonedata"), QT_TRANSLATE_NOOP("ReadableMessage", "zone data")},
        {QStringLiteral("robtarget"), QT_TRANSLATE_NOOP("ReadableMessage", "target")},
        {QStringLiteral("manipulator"), QT_TRANSLATE_NOOP("ReadableMessage", "robot")},
        {QStringLiteral("sc"), QT_TRANSLATE_NOOP("ReadableMessage", "smart component")},
        {QStringLiteral("tcp"), QT_TRANSLATE_NOOP("ReadableMessage", "TCP")},
        {QStringLiteral("ulvar"), QT_TRANSLATE_NOOP("ReadableMessage", "Ulvar")},
    };
    // Only a whole word matches, so "wobj" does not catch "wobjdata" and the order of the entries
    // does not matter. A word that is not listed comes back as it was given.
    for (const auto& [name, word] : words)
        if (name == lower)
            return readableTr(word);
    return lower;
}

// A pattern and the untranslated text that replaces what it matches.
struct Technical {
    QRegularExpression pattern;
    const char* words;
};

// What the library's exception texts and internal checks mean to a user.
// Each pattern takes the whole technical text, up to the end of its line;
// a bare word ("stoi") only where it is the whole reason.
const std::vector<Technical>& technicalTexts()
{
    // [^\n]* ends a match at its line, so later lines of a message survive. The patterns anchored
    // with ^ and $ need MultilineOption to work on each line: "Import failed: stoi" becomes
    // "Import failed: a number in it cannot be read", while "stoi failed" stays as it is.
    static const std::vector<Technical> texts{
        {QRegularExpression(QStringLiteral(R"((?:std::)?(?:unordered_)?(?:multi)?map::at\b[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "it refers to something that is no longer in the station")},
        {QRegularExpression(QStringLiteral(R"(invalid (?:unordered_)?map<[^>]*> key[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "it refers to something that is no longer in the station")},
        {QRegularExpression(QStringLiteral(R"((?:std::)?(?:vector|deque|array|bitset)::_M_range_check[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "it refers to an entry that does not exist")},
        {QRegularExpression(QStringLiteral(R"((?:std::)?basic_string(?:_view)?::[A-Za-z_]+[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "a text in it is out of range")},
        {QRegularExpression(QStringLiteral(R"((?:(?<=: )|^)(?:std::)?sto(?:i|l|ll|ul|ull|f|d|ld)$)"),
                            QRegularExpression::MultilineOption),
         QT_TRANSLATE_NOOP("ReadableMessage", "a number in it cannot be read")},
        {QRegularExpression(QStringLiteral(R"((?:std::)?bad_alloc\b[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "there is not enough memory")},
        {QRegularExpression(QStringLiteral(
             R"((?:std::)?(?:bad_optional_access|bad optional access|bad_any_cast|bad any_cast|bad_variant_access|bad_function_call|bad_weak_ptr|bad_cast|bad_typeid)\b[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "of an internal fault (the log has the details)")},
        {QRegularExpression(QStringLiteral(R"(std::get: wrong index for variant[^\n]*)")),
         QT_TRANSLATE_NOOP("ReadableMessage", "of an internal fault (the log has the details)")},
        {QRegularExpression(QStringLiteral(R"((?:(?<=: )|^)unknown error$)"), QRegularExpression::MultilineOption),
         QT_TRANSLATE_NOOP("ReadableMessage", "of an unexpected fault (the log has the details)")},
        {QRegularExpression(QStringLiteral(R"((?:(?<=: )|^)object exists$)"), QRegularExpression::MultilineOption),
         QT_TRANSLATE_NOOP("ReadableMessage", "an object of the same identity is already in the station")},
    };
    return texts;
}

} // namespace

QString ActionWords(const QString& action)
{
    QString name = action;
    if (name.startsWith(QLatin1String("vtl.")))
        name.remove(0, 4);
    // camelCase and digits into lower-case words; runs of capitals stay one word.
    static const QRegularExpression parts(QStringLiteral("[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+"));
    // For "vtl.openIOPanel2" the parts are "open", "IO", "Panel" and "2", giving "Open IO panel
    // 2". The lookahead makes the run of capitals give back the P that begins "Panel".
    QStringList words;
    for (auto match = parts.globalMatch(name); match.hasNext();) {
        const QString part = match.next().captured();
        // A run of two or more capitals skips the word table: "SC" stays "SC", but "Sc" becomes
        // "smart component".
        words << (part.size() > 1 && part == part.toUpper() ? part : wordOf(part.toLower()));
    }
    // A name without ASCII letters or digits is returned whole, prefix included; this also keeps
    // text[0] below from reading an empty string.
    if (words.isEmpty())
        return action;
    QString text = words.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    return text;
}

QString ReadableMessage(const QString& text)
{
    QString readable = text;
    // An action's internal name at the start of the message or of a line.
    static const QRegularExpression action(QStringLiteral(R"((^|\n)vtl\.([A-Za-z0-9_]+))"));
    // Each replacement shifts the positions after it, so the search starts again from the
    // beginning. It ends because each pass takes one "vtl." away.
    for (auto match = action.match(readable); match.hasMatch(); match = action.match(readable)) {
        const QString words = ActionWords(match.captured(2));
        // The 4 is the length of "vtl.", which lies just before group 2; a line break in group 1
        // is kept. In "vtl.openPanel: failed" group 2 starts at 4 with length 9, so 13 characters
        // from 0 are replaced.
        readable.replace(match.capturedStart(2) - 4, match.capturedLength(2) + 4, words);
    }
    // Later patterns see the output of earlier ones. In a replacement text, a backslash with a
    // digit would be read as a reference to a capture group.
    for (const Technical& technical : technicalTexts())
        readable.replace(technical.pattern, readableTr(technical.words));
    return readable;
}

}  // namespace plugin::core

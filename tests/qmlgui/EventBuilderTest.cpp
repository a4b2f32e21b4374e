/*
 * Event entries are checked from the filling of one summary up to the databases behind them.
 * FillSummary is tested alone with a table of cases, and DatabaseForLanguage is steered through
 * the stored language setting. The two building calls are then compared field by field, including
 * the fallback for an unknown code. The last test goes round the builder: it reads the codes from
 * the event table and asks both language databases for each of them. The tests that touch the
 * setting or the builder run on the SettingsStore fixture, under two aliases.
 */
#include "SettingsStore.h"

#include "qmlgui/EventBuilder.h"
#include "qmlgui/VantrelSettings.h"

#include "common/DbService.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vtl::EventBuilder;

TEST(EventTexts, ArgumentsFillTheirPlaceholders)
{
    // Arguments that a row does not use are empty strings, and an empty argument leaves its
    // placeholder standing: "%1 then %2" with "x" alone becomes "x then %2".
    struct Case {
        const char* summary;
        std::string p1, p2, p3;
        const char* filled;
    };
    const Case cases[] = {
        {"%1 and %1 again", "a", "", "", "a and a again"},
        {"%1 then %2", "x", "", "", "x then %2"},
        {"%3%2%1", "a", "b", "c", "cba"},
        {"%1", "50%2", "b", "", "50%2"}, // an argument is not filled again
        {"100% of %4", "x", "", "", "100% of %4"},
        {"%1", "名称", "", "", "名称"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(EventBuilder::FillSummary(QString::fromUtf8(c.summary), c.p1, c.p2, c.p3),
                  QString::fromUtf8(c.filled));
    }
}

using EventLanguage = SettingsStore;

TEST_F(EventLanguage, OnlyExactlyUsEnglishReadsTheEnglishTexts)
{
    // The first call must find no language stored: it answers with the English file and writes
    // en_US, which the next line checks.
    EXPECT_EQ(EventBuilder::DatabaseForLanguage(), "events/events_en.db");
    EXPECT_EQ(VantrelSettings().value("language").toString(), "en_US") << "a missing setting is filled in";
    // The match is exact, so neither another English region nor another spelling of the case reads
    // the English file.
    for (const char* other : {"en_GB", "EN_US", "zh_CN"}) {
        VantrelSettings().setValue("language", other);
        EXPECT_EQ(EventBuilder::DatabaseForLanguage(), "events/events_zh.db") << other;
    }
    VantrelSettings().setValue("language", "en_US");
    EXPECT_EQ(EventBuilder::DatabaseForLanguage(), "events/events_en.db");
}

using EventBuilding = SettingsStore;

TEST_F(EventBuilding, EntriesComeFromTheDatabaseOrFallBack)
{
    // The anchors at both ends reject anything around the time, such as fractions of a second or a
    // zone.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

    const vtl::Event imported = EventBuilder::inst()->build("10009", "bad.step", "", "");
    EXPECT_EQ(imported.code, "10009");
    EXPECT_EQ(imported.level, "Error");
    EXPECT_EQ(imported.category, "Geometry");
    EXPECT_EQ(imported.summary, "CAD import failed: bad.step");
    // The detail is built as markup: a first paragraph with level and code, then the text from the
    // database.
    EXPECT_TRUE(imported.detail.startsWith("<p>Error: 10009</p><p>The file")) << imported.detail.toStdString();
    EXPECT_TRUE(imported.detail.endsWith("</p>"));
    EXPECT_TRUE(stamp.match(imported.timestamp).hasMatch()) << imported.timestamp.toStdString();

    // The unit that stays off comes first, the unit holding the axis second.
    EXPECT_EQ(EventBuilder::inst()->build("40006", "Newcomer", "Carrier", "1").summary.toStdString(),
              "Newcomer cannot be activated: axis 1 is used by Carrier");

    // A code without an entry does not fail the call. The caller gets a fixed error entry with an
    // empty code, and the three arguments appear nowhere in it.
    const vtl::Event unknown = EventBuilder::inst()->build("12345", "a", "b", "c");
    EXPECT_EQ(unknown.code, "") << "not the code asked for";
    EXPECT_EQ(unknown.level, "Error");
    EXPECT_EQ(unknown.summary, "Database Error");
    EXPECT_EQ(unknown.detail, "");
    EXPECT_EQ(unknown.category, "Gui");
    EXPECT_TRUE(stamp.match(unknown.timestamp).hasMatch());
}

TEST_F(EventBuilding, UserMessagesShowAsTyped)
{
    // Summary and detail both carry markup characters, because they are treated differently: the
    // detail is shown as rich text and must be escaped, the summary stays as typed.
    const vtl::Event note = EventBuilder::inst()->buildCustomerEvent("Check <i>cell</i>", "<b>gripper</b> & \"jaw\"");
    EXPECT_EQ(note.code, "00000");
    EXPECT_EQ(note.level, "Info");
    EXPECT_EQ(note.category, "Customer");
    EXPECT_EQ(note.summary, "Check <i>cell</i>") << "summaries are shown as plain text";
    EXPECT_EQ(note.detail, "<p>Info: 00000</p><p>&lt;b&gt;gripper&lt;/b&gt; &amp; &quot;jaw&quot;</p>");
    EXPECT_FALSE(note.timestamp.isEmpty());
}

// Every event of the table answers in both languages, with its own texts.
TEST(EventDatabases, BothLanguagesHoldEveryEventOfTheTable)
{
    std::ifstream table(EVENTS_TABLE);
    ASSERT_TRUE(table) << EVENTS_TABLE;
    std::vector<std::string> codes;
    // The code is the text before the first tab; empty lines and lines starting with # are
    // skipped.
    for (std::string line; std::getline(table, line);)
        if (!line.empty() && line[0] != '#')
            codes.push_back(line.substr(0, line.find('\t')));
    // Without this minimum, an empty or misread table would let the loop below pass without
    // checking anything.
    ASSERT_GE(codes.size(), 40u);

    vtl::common::DbService english, chinese;
    english.openFromResource("events/events_en.db");
    chinese.openFromResource("events/events_zh.db");
    const std::string query = "SELECT summary, detail, category, level FROM events WHERE id = ?";
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto en = english.getEvent(query, code);
        const auto zh = chinese.getEvent(query, code);
        // The results are dereferenced below, so a missing entry has to end the test here.
        ASSERT_TRUE(en && zh);
        // The indexes follow the order of the SELECT: 0 is the summary, 2 the category and 3 the
        // level.
        EXPECT_FALSE((*en)[0].empty());
        EXPECT_NE((*en)[0], (*zh)[0]) << "each language has its own summary";
        EXPECT_FALSE((*zh)[2].empty());
        EXPECT_NE((*en)[2], (*zh)[2]) << "each language names the category";
        EXPECT_TRUE((*en)[3] == "Info" || (*en)[3] == "Warning" || (*en)[3] == "Error") << (*en)[3];
    }
    const std::pair<const char*, const char*> categories[] = {{"40001", "控制器"}, {"10016", "模型库"}};
    for (const auto& [code, name] : categories)
        EXPECT_EQ((*chinese.getEvent(query, code))[2], name) << code;
    for (const char* raised : {"10001", "50023", "60002", "80001"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), raised), codes.end()) << raised;
}

} // namespace

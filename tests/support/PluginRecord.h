#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QString>

namespace korvelle::test {

// The metadata Qt embeds in a built test plug-in of the program's plug-in
// folder: its interface and class name, and the record of its id, name and
// description beside the version 0.1.0, no documentation address and the one
// dependency on the core, nothing else.
inline void ExpectTestPluginMetadata(const char* library, const char* className, const char* id, const char* name,
                                     const char* description)
{
    SCOPED_TRACE(library);
    const QJsonObject meta =
        QPluginLoader(QStringLiteral(KORVELLE_BIN_DIR "/plugins/") + QLatin1String(library)).metaData();
    EXPECT_EQ(meta.value("IID").toString(), "io.stavrin.KorvellePlugin");
    EXPECT_EQ(meta.value("className").toString(), className);
    const QJsonObject record = meta.value("MetaData").toObject();
    const QJsonObject core{{"Id", "core"}, {"Version", "0.1.0"}};
    const QJsonObject expected{{"Id", id},
                               {"Name", name},
                               {"Version", "0.1.0"},
                               {"CompatVersion", "0.1.0"},
                               {"Description", description},
                               {"DocumentationUrl", ""},
                               {"Dependencies", QJsonArray{core}}};
    EXPECT_EQ(record, expected) << QJsonDocument(record).toJson().toStdString();
}

} // namespace korvelle::test

// The operation dialog's named settings and their file.
#include "ModelSupport.h"

#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"
#include "plugins/process/model/CreateCurveMfgModel.h"
#include "plugins/process/model/OperationPanePresetModel.h"
#include "plugins/process/model/PathGenerationModel.h"

#include "sdformat/ObjectType.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

using plugin::process::AddApproachRetractInstModel;
using plugin::process::AddEntryAndExitPaneModel;
using plugin::process::OperationPanePreset;
using plugin::process::OperationPanePresetModel;
using Error = vtl::gui::NameManager::ErrorType;

// A common-settings stand-in: the preset model reaches pages only through
// their properties, an object-valued one included.
class CommonStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint taskId MEMBER taskId NOTIFY changed)
    Q_PROPERTY(QString opName MEMBER opName NOTIFY changed)
    Q_PROPERTY(uint speedId READ speed WRITE setSpeed NOTIFY changed)
    Q_PROPERTY(QObject* parentEditModel MEMBER parentEditModel NOTIFY changed)
public:
    uint speed() const { return speedId; }
    // The real page re-checks ids against its task: record the order.
    void setSpeed(uint id)
    {
        // Copies taskId as it stands at the moment of this write. If speedId were written before
        // taskId, the copy would still hold the initial 0, so one field is enough for the apply
        // test to tell the order.
        speedId = id;
        taskAtSpeed = taskId;
    }
    uint taskId = 0;
    QString opName = QStringLiteral("ProcessOperation_1");
    uint speedId = 0;
    uint taskAtSpeed = 0;
    QObject* parentEditModel = nullptr;
signals:
    void changed();
};

class PresetTest : public processtest::ModelTest
{
protected:
    PresetTest() : oldHome(qgetenv("HOME"))
    {
        // The preset file lies under HOME, so pointing it at this fixture's temporary folder gives
        // each test an empty store and leaves the user's own presets alone. The old value is read
        // in the initialiser list, before this line replaces it, and the destructor puts it back.
        qputenv("HOME", home.path().toUtf8());
        common = std::make_unique<CommonStandIn>();
    }
    ~PresetTest() override { qputenv("HOME", oldHome); }

    void bind(OperationPanePresetModel& model)
    {
        model.setPaneModels(common.get(), &mfg, &pathGen, approachRetract.get(), entryExit.get());
    }
    static void writeFile(const QByteArray& content)
    {
        const QString path = OperationPanePresetModel::presetFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A fatal assertion leaves this helper and not the test that called it, so after a failed
        // open the test runs on with no new content in the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile()
    {
        QFile file(OperationPanePresetModel::presetFilePath());
        // A file that cannot be opened reads as empty, which lets a test check for empty content
        // to show that no preset was written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList names(const OperationPanePresetModel& model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.data(model.index(row, 0)).toString();
        return result;
    }

    QTemporaryDir home;
    QByteArray oldHome;
    std::unique_ptr<CommonStandIn> common;
    plugin::process::CreateCurveMfgModel mfg;
    plugin::process::PathGenerationModel pathGen;
    std::unique_ptr<AddApproachRetractInstModel> approachRetract = std::make_unique<AddApproachRetractInstModel>();
    std::unique_ptr<AddEntryAndExitPaneModel> entryExit = std::make_unique<AddEntryAndExitPaneModel>();
};

TEST_F(PresetTest, FileShapesLoadAndReservedOrEmptyNamesAreSkipped)
{
    // The six entries of the first text keep two rows: the name "Default", the empty name, the
    // bare 7 and "Last Used Settings" drop out, and the built-in "Default" comes first, so Fine is
    // row 1 and Coarse row 2. A value of the wrong type costs its own group and no more: Coarse
    // stays, with an empty mfg. The second text wraps the list in an object under "settings".
    for (const QByteArray& content :
         {QByteArray(R"([{"name":"Fine","common":{"speedId":3}},{"name":"Default"},{"name":""},7,)"
                     R"({"name":"Last Used Settings"},{"name":"Coarse","mfg":"not a map"}])"),
          QByteArray(R"({"settings":[{"name":"Fine","common":{"speedId":3}},{"name":"Coarse"}]})")}) {
        writeFile(content);
        OperationPanePresetModel model;
        model.initPresets();
        EXPECT_EQ(names(model), QStringList({"Default", "Fine", "Coarse"}));
        EXPECT_EQ(model.preset(1).common.value("speedId").toInt(), 3);
        EXPECT_TRUE(model.preset(2).mfg.isEmpty());
        EXPECT_FALSE(model.isSettingsEditable(0));
        EXPECT_TRUE(model.isSettingsEditable(2));
        EXPECT_FALSE(model.isSettingsEditable(3));
    }
    for (const QByteArray& content : {QByteArray("{not json"), QByteArray(R"("text")")}) {
        writeFile(content);
        OperationPanePresetModel model;
        model.initPresets();
        EXPECT_EQ(names(model), QStringList({"Default"}));
    }
}

TEST_F(PresetTest, NamesAreCheckedAndNumbered)
{
    writeFile(R"([{"name":"Settings_1"},{"name":"Settings_2"},{"name":"Fine"}])");
    OperationPanePresetModel model;
    model.initPresets();
    // Names are trimmed before they are judged, so three spaces count as empty and " Fine " as
    // taken, while case matters and "fine" is free. "Last Used Settings" is refused although this
    // model has no such row yet.
    const std::vector<std::pair<QString, Error>> cases = {
        {"   ", Error::Empty},           {"a/b", Error::IllegalIdentifier}, {"a\\b", Error::IllegalIdentifier},
        {"Default", Error::NameExists}, {" Fine ", Error::NameExists},     {"Last Used Settings", Error::NameExists},
        {"fine", Error::None},          {"Rough", Error::None},
    };
    for (const auto& [name, error] : cases)
        EXPECT_EQ(model.isNameValid(name), error) << name.toStdString();
    EXPECT_EQ(model.nextSettingsName(), "Settings_3");

    OperationPanePresetModel fresh;
    QFile::remove(OperationPanePresetModel::presetFilePath());
    fresh.initPresets();
    EXPECT_EQ(fresh.nextSettingsName(), "Settings_1");
}

TEST_F(PresetTest, AddWritesAnIndentedArrayThatLoadsAgainAndDeleteRewritesIt)
{
    OperationPanePresetModel model;
    // An add without bound pages returns -1 and leaves no row behind: the next successful add gets
    // row 1, right after "Default".
    EXPECT_EQ(model.addSettings("Unbound"), -1);
    bind(model);
    common->taskId = 42;
    approachRetract->setProperty("feedHeight", 12.5);
    entryExit->setProperty("entryLinkingMethod", AddEntryAndExitPaneModel::Arc);
    EXPECT_EQ(model.addSettings("  Fine "), 1);
    EXPECT_EQ(model.addSettings("Coarse"), 2);

    const QByteArray text = readFile();
    EXPECT_TRUE(text.contains("\n    {")) << "indented";
    const QJsonArray array = QJsonDocument::fromJson(text).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject fine = array.at(0).toObject();
    EXPECT_EQ(fine.value("name").toString(), "Fine");
    EXPECT_EQ(fine.value("common").toObject().value("taskId").toInt(), 42);
    // Not every readable property is captured: the operation's own name, the object-valued
    // property and the two page properties checked next stay out of the file. Enumerations are
    // written as plain numbers, so Arc reads back as 2.
    EXPECT_FALSE(fine.value("common").toObject().contains("opName"));
    EXPECT_FALSE(fine.value("common").toObject().contains("parentEditModel"));
    EXPECT_FALSE(fine.value("entryAndExit").toObject().contains("closedLoopOverlapVisible"));
    EXPECT_FALSE(fine.value("approachRetract").toObject().contains("allowedMotionTypes"));
    EXPECT_EQ(fine.value("entryAndExit").toObject().value("entryLinkingMethod").toInt(), 2);
    EXPECT_EQ(fine.value("approachRetract").toObject().value("initialMotionType").toInt(), 34);
    EXPECT_EQ(fine.value("approachRetract").toObject().value("feedHeight").toDouble(), 12.5);
    EXPECT_TRUE(fine.value("pathGeneration").toObject().contains("workAngle"));

    OperationPanePresetModel restarted;
    restarted.initPresets();
    EXPECT_EQ(names(restarted), QStringList({"Default", "Fine", "Coarse"}));

    EXPECT_FALSE(restarted.deleteSettings(0));
    EXPECT_TRUE(restarted.deleteSettings(1));
    EXPECT_EQ(names(restarted), QStringList({"Default", "Coarse"}));
    const QJsonArray after = QJsonDocument::fromJson(readFile()).array();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.at(0).toObject().value("name").toString(), "Coarse");
}

TEST_F(PresetTest, ApplyingRestoresEnumerationsTaskFirstAndSkipsWhatWasNotCaptured)
{
    OperationPanePresetModel model;
    bind(model);
    // As read back from a file: numbers for enumerations, a pointer-valued
    // key, an unknown key and a value that does not convert.
    writeFile(R"([{"name":"Stored","common":{"taskId":5,"speedId":9,"opName":"Renamed","parentEditModel":null},)"
              R"("entryAndExit":{"entryLinkingMethod":3,"exitSide":1,"entryLineLength":"long","noSuchKey":1},)"
              R"("approachRetract":{"clearanceMotionType":34,"axis":2},)"
              R"("pathGeneration":{"approximationType":1}}])");
    OperationPanePresetModel fromFile;
    fromFile.initPresets();
    QObject parentChooser;
    common->parentEditModel = &parentChooser;
    bind(fromFile);
    fromFile.applySettings(1);

    // The text lists taskId before speedId, but a walk in alphabetical key order would write
    // speedId first and leave taskAtSpeed at 0. A 5 here proves that task 5 was in place when
    // setSpeed(9) ran.
    EXPECT_EQ(common->taskAtSpeed, 5u) << "the task is set before the data ids";
    EXPECT_EQ(common->speedId, 9u);
    EXPECT_EQ(common->opName, "ProcessOperation_1");
    EXPECT_EQ(common->parentEditModel, &parentChooser);
    EXPECT_EQ(entryExit->property("entryLinkingMethod").value<AddEntryAndExitPaneModel::LinkingMethod>(),
              AddEntryAndExitPaneModel::LineAndArc);
    EXPECT_EQ(entryExit->params().exitSide, vtl::process::EntryExitSide::Left);
    // "long" does not convert to a number, so the page keeps its own 10.0, and the other values of
    // the preset are still applied.
    EXPECT_EQ(entryExit->params().entryLineLength, 10.0);
    EXPECT_EQ(approachRetract->clearanceMotionType().metaType(), QMetaType::fromType<sdf::ObjectType>());
    EXPECT_EQ(approachRetract->params().clearanceMotionType, vtl::process::ApproachMotionType::MoveJ);
    EXPECT_EQ(approachRetract->params().axis, 2u);
    EXPECT_EQ(pathGen.approximationType(), plugin::process::PathGenerationModel::Circular);

    fromFile.applySettings(7);  // out of range: nothing
}

TEST_F(PresetTest, DefaultAndLastUsedRowsAndClosedPanes)
{
    OperationPanePresetModel model;
    bind(model);
    EXPECT_EQ(model.lastUsedIndex(), -1);
    common->taskId = 3;
    EXPECT_TRUE(model.saveLastUsedSettings());
    // The second save replaces the first one's row instead of adding another, so two saves leave
    // two rows, with "Default" moved down to 1.
    EXPECT_TRUE(model.saveLastUsedSettings());
    EXPECT_EQ(names(model), QStringList({"Last Used Settings", "Default"}));
    EXPECT_EQ(model.lastUsedIndex(), 0);
    EXPECT_FALSE(model.preset(0).common.contains("taskId"));
    // Task 3 was set after bind and before the saves, so the 0 here shows that "Default" was
    // captured while binding.
    EXPECT_EQ(model.preset(1).common.value("taskId").toUInt(), 0u) << "Default holds the opening values";
    EXPECT_TRUE(readFile().isEmpty()) << "neither row reaches the file";

    // A closed pane's models are gone: the model reads as unbound.
    approachRetract.reset();
    // One of the five pages being gone is enough to unbind the model. After that a save returns
    // false, an add returns -1 and an apply has to return without touching the page that is gone.
    EXPECT_FALSE(model.isBound());
    EXPECT_FALSE(model.saveLastUsedSettings());
    EXPECT_EQ(model.addSettings("Late"), -1);
    model.applySettings(0);
}

TEST_F(PresetTest, AFailedWriteKeepsThePresetInMemory)
{
    // The presets folder cannot be made: a file stands in its way.
    QDir().mkpath(home.filePath(".config"));
    QFile blocker(home.filePath(".config/Stavrin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // With a plain file at that path no folder can be made below it, so the write has to fail. The
    // add still returns row 1 and the preset lives on in this model; the last check shows that the
    // file in the way was not replaced.
    blocker.close();

    OperationPanePresetModel model;
    bind(model);
    EXPECT_EQ(model.addSettings("Fine"), 1);
    EXPECT_EQ(names(model), QStringList({"Default", "Fine"}));
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

}  // namespace

#include "OperationPanePresetModelTest.moc"

// The robot catalogue: which rows show, in which order, with which addresses,
// and its brand, payload and family filters; fetching a remote model.
#include "HomeTestSupport.h"
#include "WebLibraryServer.h"

#include "plugins/home/model/ImportManipulatorModel.h"
#include "plugins/home/model/RobotLibraryModel.h"
#include "plugins/home/model/WebLibrary.h"

#include <QSignalSpy>
#include <QTest>

#include <fstream>

namespace {

using namespace hometest;
using plugin::home::FilteredRobotsModel;
using plugin::home::ImportManipulatorModel;
using plugin::home::RobotLibraryModel;
using plugin::home::UniquedFamilyRobotsModel;
using plugin::home::WebLibrary;

// name, family, brand, payload, file; reach, weight and repeatability are fixed.
Rows robotRows()
{
    // Puts the values into the column order the catalogue expects, with payload as the fifth
    // column and the file as the last.
    auto row = [](std::string name, std::string family, std::string brand, std::string payload, std::string file) {
        return std::vector<std::string>{name, family, brand, "1.0", payload, "30", "0.02", file};
    };
    // The rows are deliberately not in name order, so an ordered list shows that the model sorts.
    // One robot has no brand, one has a payload of 0, and 10 stands beside 3 and 5, which tells a
    // comparison of numbers from one of text.
    return {row("Zeta-5", "Zeta", "ABB", "5", "Zeta-5.vtlib"),
            row("Beta-3", "Beta", "ABB", "3", "Beta-3.vtlib"),
            row("Alpha-10", "Alpha", "ABB", "10", "Alpha-10.vtlib"),
            row("Alpha-0", "Alpha", "ABB", "0", "Alpha-0.vtlib"),
            row("Gen-1", "Gen", "", "2", "Gen-1.vtlib"),
            row("Kuka-1", "Kay", "KUKA", "4", "Kuka-1.vtlib")};
}

// The resource table lists six robots, but archives are written for just four: the loop skips
// Zeta-5, and Kuka-1 is not in its list. Those two stand for robots known by name that have to
// come from the web library.
class CatalogueTest : public LibraryTest {
protected:
    CatalogueTest()
    {
        WriteResources(resources, robotRows(), {});
        // Only these two are in the library; the rest are on the web library at most.
        for (const char* file : {"Zeta-5.vtlib", "Beta-3.vtlib", "Alpha-10.vtlib", "Alpha-0.vtlib", "Gen-1.vtlib"})
            if (std::string(file) != "Zeta-5.vtlib")
                WriteArchive(library / "robots" / file, {{"model.config", ModelConfig("Manipulator", file)}});
    }

    // Works on the catalogue and on the models stacked on it alike, because they all answer to the
    // same role numbers. The rows are read in the order shown, so comparing the result checks
    // filter and sorting together.
    static QStringList names(const QAbstractItemModel& model, int role = RobotLibraryModel::NameRole)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.index(row, 0).data(role).toString();
        return result;
    }
};

} // namespace

TEST_F(CatalogueTest, OfflineOnlyLocalModelsShowByNameWithLibraryPreviews)
{
    // Without addresses there is no web library to ask, so the two robots without an archive are
    // left out.
    RobotLibraryModel catalogue(WebLibrary({}, {}), nullptr);
    EXPECT_FALSE(catalogue.webLibraryReachable());
    EXPECT_EQ(names(catalogue), (QStringList{"Alpha-0", "Alpha-10", "Beta-3", "Gen-1"}));
    const QModelIndex first = catalogue.index(0, 0);
    const QString path = QString::fromStdString((library / "robots/Alpha-0.vtlib").generic_string());
    EXPECT_EQ(first.data(RobotLibraryModel::PathRole).toString(), path);
    // The preview of a local model goes through an image provider that is given the archive's
    // path, whereas a remote one has an ordinary web address.
    EXPECT_EQ(first.data(RobotLibraryModel::ImgSourceRole).toString(), "image://library/" + path);
    EXPECT_EQ(first.data(RobotLibraryModel::UrlRole).toString(), QString());
    EXPECT_EQ(first.data(RobotLibraryModel::IsLocalRole), QVariant(true));
    // With four rows, index(9, 0) gives an invalid index, and reading from that must give an empty
    // variant instead of touching a row.
    EXPECT_FALSE(catalogue.index(9, 0).data(RobotLibraryModel::NameRole).isValid());
}

TEST_F(CatalogueTest, AReachableWebLibraryAddsRemoteModelsAfterTheLocalOnes)
{
    // The server offers a single model. Kuka-1 is listed below all the same, so being listed
    // depends on the library answering and not on each file being there.
    WebLibraryServer server(WebLibraryServer::Files{{"Zeta-5.vtlib", "zip"}});
    const QString base = QString::fromStdString(server.address());
    RobotLibraryModel catalogue(WebLibrary(base + "/download/library", base + "/preview"), nullptr);
    ASSERT_TRUE(catalogue.webLibraryReachable());
    EXPECT_EQ(names(catalogue), (QStringList{"Alpha-0", "Alpha-10", "Beta-3", "Gen-1", "Kuka-1", "Zeta-5"}));
    // Row 5 is the sixth and last one, behind the four local robots and Kuka-1.
    const QModelIndex zeta = catalogue.index(5, 0);
    EXPECT_EQ(zeta.data(RobotLibraryModel::IsLocalRole), QVariant(false));
    EXPECT_EQ(zeta.data(RobotLibraryModel::UrlRole).toString(), base + "/download/library/robots/Zeta-5.vtlib");
    // The preview address uses the file name without its extension as a folder, so Zeta-5.vtlib
    // leads to robots/Zeta-5/preview.png.
    EXPECT_EQ(zeta.data(RobotLibraryModel::ImgSourceRole).toString(), base + "/preview/robots/Zeta-5/preview.png");
}

TEST_F(CatalogueTest, BrandAndPayloadFiltersAndTheFamilyGallery)
{
    RobotLibraryModel catalogue(WebLibrary({}, {}), nullptr);
    FilteredRobotsModel filtered(&catalogue);
    // The models form a chain: the family gallery reads from the filtered list, which reads from
    // the catalogue. Brand and payload are set on the gallery but act on the filtered list, so
    // both change together.
    UniquedFamilyRobotsModel families(&filtered, nullptr);
    // The first brand filter is empty: the robots without a brand.
    EXPECT_EQ(names(filtered), QStringList{"Gen-1"});
    families.setBrand(QStringLiteral("ABB"));
    EXPECT_EQ(names(filtered), (QStringList{"Alpha-0", "Alpha-10", "Beta-3"}));
    EXPECT_EQ(names(families, RobotLibraryModel::FamilyRole), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(names(families), (QStringList{"Alpha-0", "Beta-3"})) << "the first robot of each family";
    // The three ABB robots have payloads of 0, 10 and 3, so the range from 0 to 5 drops Alpha-10.
    // A lower limit of 0 counts as a real limit that lets payload 0 through.
    families.setPayloadRange(0, 5);
    EXPECT_EQ(names(filtered), (QStringList{"Alpha-0", "Beta-3"})) << "0 and 5 inclusive";
    families.setPayloadRange(3, 10);
    // Alpha-0 falls out of the range, so Alpha-10 now stands for its family: the gallery picks the
    // first robot that passes the filter, not a fixed one. As text, "10" would sort before "3" and
    // be lost here.
    EXPECT_EQ(names(families), (QStringList{"Alpha-10", "Beta-3"}));
    // A new brand switches the payload filter off.
    families.setBrand(QStringLiteral("ABB"));
    // All three ABB robots are back although the same brand was set again, so every call drops the
    // payload range, not only a real change of brand.
    EXPECT_EQ(names(filtered).size(), 3);

    ImportManipulatorModel pane(&filtered, WebLibrary({}, {}));
    pane.setFamily(QStringLiteral("Alpha"));
    EXPECT_EQ(names(pane), (QStringList{"Alpha-0", "Alpha-10"}));
    pane.setFamily(QString());
    // The two Alpha robots remain, so an empty name does not mean that all families are shown.
    EXPECT_EQ(names(pane).size(), 2) << "an empty family changes nothing";
    // Row 1 is Alpha-10, so get() counts the rows of this pane and not those of the catalogue.
    EXPECT_EQ(pane.get(1).value(QStringLiteral("payload")).toString(), QStringLiteral("10"));
}

TEST_F(CatalogueTest, UsedBrandsAreTheDefaultBrandsNamedExactly)
{
    RobotLibraryModel catalogue(WebLibrary({}, {}), nullptr);
    FilteredRobotsModel filtered(&catalogue);
    QSignalSpy changed(&filtered, &FilteredRobotsModel::robotBrandsChanged);
    EXPECT_EQ(filtered.robotBrands().size(), 17);
    filtered.setUsedRobotBrands({"KUKA", "abb", "ABB", "Other"});
    // Names must match a default brand letter for letter: "abb" and "Other" are dropped, while
    // "KUKA" and "ABB" stay.
    EXPECT_EQ(filtered.robotBrands(), (QStringList{"KUKA", "ABB"}));
    filtered.setUsedRobotBrands({"nothing", "abb"});
    // None of the names fits, so the previous choice stays. This differs from the empty list
    // below, which brings back the defaults.
    EXPECT_EQ(filtered.robotBrands(), (QStringList{"KUKA", "ABB"}));
    filtered.setUsedRobotBrands({});
    EXPECT_EQ(filtered.robotBrands(), FilteredRobotsModel::DefaultBrands());
    // Three calls but two signals: the call without a usable name changed nothing and was not
    // announced.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(CatalogueTest, RobotListOfABrandIgnoresCase)
{
    RobotLibraryModel catalogue(WebLibrary({}, {}), nullptr);
    const auto abb = catalogue.getRobotList("abb");
    ASSERT_TRUE(abb.has_value());
    // Zeta-5 is an ABB robot too, but it is neither local nor reachable here, which leaves three
    // of the four.
    ASSERT_EQ(abb->size(), 3u);
    EXPECT_EQ(abb->front().first, "Alpha-0");
    // Each entry pairs the name with the full path of the archive, so a caller can open it without
    // asking the catalogue again.
    EXPECT_EQ(abb->front().second, library / "robots/Alpha-0.vtlib");
    EXPECT_FALSE(catalogue.getRobotList("KUKA").has_value()) << "its robot is neither local nor reachable";
}

TEST_F(CatalogueTest, ARemoteModelIsFetchedIntoTheLibraryAndAMissingOneFails)
{
    // The content has a known length, so the size check below can tell a complete file from a cut
    // one.
    WebLibraryServer server(WebLibraryServer::Files{{"Zeta-5.vtlib", std::string(2000, 'z')}});
    const QString base = QString::fromStdString(server.address());
    const WebLibrary web(base + "/download/library", base + "/preview");
    RobotLibraryModel catalogue(web, nullptr);
    FilteredRobotsModel filtered(&catalogue);
    ImportManipulatorModel pane(&filtered, web);
    QSignalSpy reports(&pane, &ImportManipulatorModel::processChanged);

    pane.downloadModel(base + "/download/library/robots/Zeta-5.vtlib");
    // The download runs in the background. qWaitFor keeps the event loop going while it waits,
    // which the transfer needs to make progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.process() == QStringLiteral("100%"); }, 10000))
        << pane.process().toStdString();
    EXPECT_TRUE(fs::exists(library / "robots/Zeta-5.vtlib"));
    EXPECT_EQ(fs::file_size(library / "robots/Zeta-5.vtlib"), 2000u);

    pane.downloadModel(base + "/download/library/robots/Missing.vtlib");
    // The text still reads 100% from the first download, so waiting for the failure text cannot
    // succeed on the old state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.process() == QStringLiteral("Failed!"); }, 10000));
    // A failed download must leave nothing behind, since a file in this folder would be listed as
    // a local robot.
    EXPECT_FALSE(fs::exists(library / "robots/Missing.vtlib"));
}

TEST_F(CatalogueTest, OnlyPlainModelFilesOfTheConfiguredLibraryAreFetched)
{
    const WebLibrary web(QStringLiteral("http://127.0.0.1:9/download/library"), QStringLiteral("http://127.0.0.1:9/preview"));
    const QString folder = QStringLiteral("/lib");
    const QString prefix = QStringLiteral("http://127.0.0.1:9/download/library/robots/");
    // The accepted form is the configured address, the robots folder and a plain file name. It
    // maps to the same file name in the robots folder of the local library.
    EXPECT_EQ(web.robotTarget(prefix + "Arm.vtlib", folder), std::optional<QString>("/lib/robots/Arm.vtlib"));
    // Each address breaks one condition: a step to the parent folder, a subfolder, another
    // extension, a name that is only an extension, an encoded slash, another host, and a folder
    // other than robots.
    for (const QString& url : {prefix + "../Arm.vtlib", prefix + "sub/Arm.vtlib", prefix + "Arm.zip", prefix + ".vtlib",
                               prefix + "..%2FArm.vtlib", QStringLiteral("http://elsewhere/robots/Arm.vtlib"),
                               QStringLiteral("http://127.0.0.1:9/download/library/tools/Arm.vtlib")})
        EXPECT_FALSE(web.robotTarget(url, folder).has_value()) << url.toStdString();
    // Plain http only to this computer; nothing without addresses.
    EXPECT_FALSE(WebLibrary(QStringLiteral("http://example.com/download/library"),
                            QStringLiteral("http://example.com/preview")).isConfigured());
    EXPECT_TRUE(WebLibrary(QStringLiteral("https://example.com/download/library"),
                           QStringLiteral("https://example.com/preview")).isConfigured());
    EXPECT_FALSE(WebLibrary({}, {}).isConfigured());

    ImportManipulatorModel pane(nullptr, web);
    pane.downloadModel(prefix + "../../escape.vtlib");
    // Checked straight after the call without waiting: the address is refused before any transfer
    // starts. The pane needs no robot list for this, so it is given a null one.
    EXPECT_EQ(pane.process(), QStringLiteral("Failed!"));
}

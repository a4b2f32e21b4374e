/*
 * Runs real downloads through WebDownloader against a small HTTP server in the same process and
 * checks the reports, the files on disk and the log. The server lives in the test's own event
 * loop, so it answers only while waitFor() or processEvents() runs that loop. Download callbacks
 * append to `reports` and then emit Probe::changed(); the server emits the same signal when a
 * connection opens or closes, and waitFor() tests its condition again after each wake-up. Refusals
 * that need no network are expected in `reports` as soon as start() returns. The release test has
 * to come last because it shuts down the shared downloader.
 */
#include "network/WebDownloader.h"

#include "common/AppLogger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

using vtl::network::WebDownloader;

namespace {

constexpr int kWaitMs = 30000; // guards against a hang only

// Emits changed() whenever something a test waits for happens.
class Probe : public QObject
{
    Q_OBJECT
signals:
    void changed();
};

// A minimal HTTP/1.1 server on 127.0.0.1 answering GET requests from a table.
class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        // Announces this length, sends `body`, then trickles a little more now
        // and then, like a slow server, but never completes.
        qint64 stallAtLength = 0;
    };

    explicit LoopbackServer(Probe* probe) : probe(probe)
    {
        connect(&server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
        // Port 0 lets the system choose a free port, so url() has to ask the server for the
        // number.
        if (!server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

    // Looked up when a request arrives; a path that is not listed is answered with 404.
    QHash<QString, Route> routes;
    int connections = 0;
    int disconnections = 0;

private:
    void accept()
    {
        // Takes connections until null is returned, so none is left waiting when several arrive
        // together.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Counted before changed() is emitted, so a waiting test sees the new number. The
                // socket is still emitting its own signal here, hence deleteLater() and not
                // delete.
                ++disconnections;
                socket->deleteLater();
                emit probe->changed();
            });
            emit probe->changed();
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending[socket];
        // A request may arrive in pieces, so bytes are collected per socket until the blank line
        // that ends the head. GET has no body, so nothing after it is awaited.
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // "GET /file HTTP/1.1" splits into three words, of which the second is the path. A
        // malformed line gives an empty path and so normally the 404 answer.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        request.clear();
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        const Route route = routes.value(path, Route{404, "no such file", 0});

        const qint64 announced = route.stallAtLength > 0 ? route.stallAtLength : route.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n"
                          "Content-Type: application/octet-stream\r\n"
                          "Content-Length: " + QByteArray::number(announced) + "\r\n";
        if (route.stallAtLength == 0)
            head += "Connection: close\r\n";
        head += "\r\n";
        socket->write(head + route.body);
        if (route.stallAtLength == 0) {
            // Closes only after the data already written has been sent, so the client gets the
            // whole body.
            socket->disconnectFromHost();
            return;
        }
        // Qt reports progress at most every 100 ms, so a stalled transfer would never report.
        auto* trickle = new QTimer(socket);
        qint64 sent = route.body.size();
        connect(trickle, &QTimer::timeout, socket, [socket, sent, limit = route.stallAtLength]() mutable {
            // Stops short of the announced length, so the transfer cannot complete. With 4096
            // bytes every 10 ms, 256 MiB would take about 11 minutes, far beyond kWaitMs. The
            // lambda is mutable because `sent` has to persist from one tick to the next.
            if (sent + 4096 >= limit)
                return;
            sent += socket->write(QByteArray(4096, 'z'));
        });
        trickle->start(10);
    }

    Probe* probe;
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
};

// A progress report of 100 and the final success look alike in `progress` and `ok`;
// `targetComplete` tells them apart.
struct Report
{
    unsigned int progress;
    bool ok;
    bool targetComplete; // the new content was in place when reported
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are listed too, so that a leftover temporary file cannot go
    // unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

std::string logText()
{
    std::ifstream in(vtl::AppLogger::inst().file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7) % 26);
    return bytes;
}

class WebDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<LoopbackServer>(&probe);
    }

    // Starts a download whose reports land in `reports`.
    void start(const QUrl& url, const QString& path, const QByteArray& expected = {})
    {
        // Path and expected bytes are captured by value because the callback can run long after
        // start() has returned.
        WebDownloader::Download(url, path, [this, path, expected](unsigned int progress, bool ok) {
            // The size is compared first, so the file is read in full only when it could match.
            // Without `expected` the flag stays false.
            reports.push_back({progress, ok, !expected.isEmpty() && QFileInfo(path).size() == expected.size() && readFile(path) == expected});
            emit probe.changed();
        });
    }

    bool finalReported() const
    {
        // A failure is final at once, a success only when the new content is in place. A test that
        // passes no `expected` to start() can therefore only be ended by a failure.
        for (const Report& r : reports)
            if (!r.ok || r.targetComplete)
                return true;
        return false;
    }

    template <typename Condition>
    void waitFor(Condition condition)
    {
        QSignalSpy spy(&probe, &Probe::changed);
        while (!condition())
            ASSERT_TRUE(spy.wait(kWaitMs)) << "nothing happened while waiting";
    }

    QString path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    Probe probe;
    // Declared after `probe` and so destroyed before it, since the server keeps a plain pointer to
    // the probe.
    std::unique_ptr<LoopbackServer> server;
    std::vector<Report> reports;
};

TEST_F(WebDownloaderTest, Download_MakesMissingFoldersAndReportsRisingProgressThenOneSuccess)
{
    const QByteArray body = pattern(3 * 1024 * 1024);
    server->routes["/models/arm.vtlib"] = {200, body, 0};
    const QString target = path("library/vendor/arm/arm.vtlib");

    QUrl url = server->url("/models/arm.vtlib");
    url.setUserInfo("reader:secret");
    start(url, target, body);
    EXPECT_TRUE(reports.empty()) << "a running download reports nothing before control returns";
    waitFor([&] { return finalReported(); });
    // Anything queued behind the final report would show up while the server sees the close.
    waitFor([&] { return server->disconnections == 1; });
    QCoreApplication::processEvents();

    EXPECT_EQ(readFile(target), body);
    EXPECT_EQ(entries(QFileInfo(target).absolutePath()), QStringList{"arm.vtlib"});
    ASSERT_GE(reports.size(), 2u);
    const Report last = reports.back();
    EXPECT_EQ(last.progress, 100u);
    EXPECT_TRUE(last.ok);
    EXPECT_TRUE(last.targetComplete);
    unsigned int previous = 0;
    // Leaves out the last report, which was checked above. Writing i + 1 on the left avoids
    // subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reports[i].ok);
        EXPECT_FALSE(reports[i].targetComplete) << "only the final report comes after the target is replaced";
        EXPECT_GE(reports[i].progress, previous);
        EXPECT_LE(reports[i].progress, 100u);
        previous = reports[i].progress;
    }
    EXPECT_EQ(previous, 100u) << "the progress reaches 100 before the final report";
    const std::string log = logText();
    EXPECT_NE(log.find(QStringLiteral("download http://reader@127.0.0.1:%1/models/arm.vtlib to %2")
                           .arg(url.port())
                           .arg(target)
                           .toStdString()),
              std::string::npos);
    // The user name stays in the logged address, as the line above expects; only the password is
    // removed.
    EXPECT_EQ(log.find("secret"), std::string::npos) << "passwords stay out of the log";
}

TEST_F(WebDownloaderTest, Download_ErrorStatusFailsOnceAndKeepsTheOldFile)
{
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        // Reports of the previous status must go, or finalReported() would be true before this
        // download has answered.
        reports.clear();
        server->routes["/broken"] = {status, "server error page", 0};
        const QString target = path(QStringLiteral("status%1/model.vtlib").arg(status));
        QDir().mkpath(QFileInfo(target).absolutePath());
        writeFile(target, "old model");

        start(server->url("/broken"), target);
        waitFor([&] { return finalReported(); });
        QCoreApplication::processEvents();

        ASSERT_EQ(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return !r.ok; }), 1);
        // Failures report 100 as well, so the progress alone does not tell success from failure.
        EXPECT_EQ(reports.back().progress, 100u);
        EXPECT_FALSE(reports.back().ok);
        EXPECT_EQ(readFile(target), "old model");
        EXPECT_EQ(entries(QFileInfo(target).absolutePath()), QStringList{"model.vtlib"})
            << "no partial or temporary file is left";
    }
}

TEST_F(WebDownloaderTest, Download_UnwritableTargetFailsWithoutTraffic)
{
    server->routes["/file"] = {200, "new content", 0};
    QString target;
    QByteArray before;
    if (geteuid() != 0) {
        target = path("readonly/model.vtlib");
        QDir().mkpath(path("readonly"));
        writeFile(target, "old model");
        // Only the file is read-only; its folder still accepts new files, which is why the folder
        // is listed at the end.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else {
        // File modes do not stop root: use a file of a file system where nothing can be created.
        target = "/proc/version";
    }
    before = readFile(target);

    start(server->url("/file"), target);

    ASSERT_EQ(reports.size(), 1u) << "refused before returning";
    EXPECT_EQ(reports[0].progress, 100u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_NE(logText().find("model downloader cannot write to disk"), std::string::npos);
    // Gives a connection attempt the chance to reach the server before the count is checked for
    // zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(server->connections, 0);
    EXPECT_EQ(readFile(target), before);
    if (geteuid() != 0)
        EXPECT_EQ(entries(path("readonly")), QStringList{"model.vtlib"});
}

TEST_F(WebDownloaderTest, Download_InvalidUrlFailsAndCreatesNothing)
{
    // The bracket of the IPv6 address is never closed, which makes the URL invalid.
    const QUrl url("http://[::1/model.vtlib");
    ASSERT_FALSE(url.isValid());
    const QString target = path("never/made/model.vtlib");

    start(url, target);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].progress, 100u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_NE(logText().find("url is invalid"), std::string::npos);
    // Not even the parent folders of the target may have been made.
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST_F(WebDownloaderTest, Download_FolderThatCannotBeMadeFails)
{
    // A regular file stands where a folder is needed, so creating `sub` fails for root as well.
    writeFile(path("plainfile"), "x");
    start(server->url("/file"), path("plainfile/sub/model.vtlib"));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_NE(logText().find("failed to mkdir"), std::string::npos);
    EXPECT_EQ(server->connections, 0);
}

// Releasing ends the downloader's network for good, so this runs last.
TEST_F(WebDownloaderTest, ReleaseNetwork_DropsRunningDownloadWithoutReportAndKeepsOldFile)
{
    server->routes["/slow"] = {200, pattern(64 * 1024), 256 * 1024 * 1024};
    const QString target = path("release/model.vtlib");
    QDir().mkpath(path("release"));
    writeFile(target, "old model");

    start(server->url("/slow"), target);
    // A first report shows that the transfer is running, so the release below really interrupts
    // one.
    waitFor([&] { return !reports.empty(); });
    ASSERT_FALSE(finalReported());

    WebDownloader::inst()->releaseNetwork();
    waitFor([&] { return server->disconnections == 1; });
    QCoreApplication::processEvents();

    for (const Report& r : reports)
        EXPECT_TRUE(r.ok && r.progress < 100) << "a dropped download gets no final report";
    EXPECT_EQ(readFile(target), "old model");
    EXPECT_EQ(entries(path("release")), QStringList{"model.vtlib"});

    // Afterwards every download is refused at once.
    reports.clear();
    server->routes["/file"] = {200, "new content", 0};
    start(server->url("/file"), path("release/other.vtlib"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].progress, 100u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_NE(logText().find("request error"), std::string::npos);
    EXPECT_EQ(entries(path("release")), QStringList{"model.vtlib"});
    // Still the one connection of the slow download: the refused request never reached the server.
    EXPECT_EQ(server->connections, 1);
}

} // namespace

int main(int argc, char** argv)
{
    // Loopback traffic must not go through a proxy from the environment.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the application object and the tests exist, so that files go to the temporary
    // folder and not to the user's home. `home` lives until main() returns and is removed after
    // the last test.
    qputenv("HOME", home.path().toUtf8());
    qputenv("KORVELLE_LIBRARY", home.filePath("library").toUtf8());
    qputenv("KORVELLE_LOG_DIR", home.filePath("logs").toUtf8());
    qputenv("KORVELLE_LOG_LEVEL", "trace");

    // Sockets, timers and QSignalSpy::wait() need this object for their event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "WebDownloaderTest.moc"

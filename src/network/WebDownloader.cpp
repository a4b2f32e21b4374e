#include "network/WebDownloader.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <algorithm>

namespace vtl::network {

namespace {

void logTrace(const std::string& line)
{
    vtl::AppLogger::inst().trace(line);
}

void report(const WebDownloader::Callback& callback, unsigned int progress, bool ok)
{
    if (callback)
        callback(progress, ok);
}

// Drops an unfinished download's temporary file; the target is never touched.
void discard(QSaveFile* file)
{
    if (!file)
        return;
    file->cancelWriting();
    delete file;
}

} // namespace

WebDownloader::WebDownloader()
    : manager(new QNetworkAccessManager)
{
}

WebDownloader::~WebDownloader()
{
    // The manager is left alone here: at process exit the application object
    // (and with it Qt's network plumbing) may already be gone.
    for (auto& task : tasks)
        discard(task.file);
    tasks.clear();
}

WebDownloader* WebDownloader::inst()
{
    static WebDownloader downloader;
    return &downloader;
}

void WebDownloader::Init()
{
    WebDownloader* downloader = inst();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, downloader,
                     [downloader] { downloader->releaseNetwork(); });
}

void WebDownloader::Download(const QUrl& url, const QString& path, Callback callback)
{
    inst()->download(url, path, std::move(callback), -1);
}

void WebDownloader::Download(const QUrl& url, const QString& path, Callback callback, qint64 maxBytes)
{
    inst()->download(url, path, std::move(callback), maxBytes);
}

bool WebDownloader::stopOversized(QNetworkReply* reply, DownloadTask& task, qint64 size)
{
    if (task.maxBytes < 0 || size <= task.maxBytes || !task.error.isEmpty())
        return false;
    logTrace("download exceeds its size limit");
    task.error = QStringLiteral("too large");
    reply->abort();
    return true;
}

void WebDownloader::download(const QUrl& url, const QString& path, Callback callback, qint64 maxBytes)
{
    logTrace(vtl::common::format("download {} to {}", url.toDisplayString().toStdString(),
                                 path.toStdString()));

    if (!url.isValid()) {
        logTrace("url is invalid");
        report(callback, 100, false);
        return;
    }

    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath())) {
        logTrace("failed to mkdir");
        report(callback, 100, false);
        return;
    }

    // Opening creates the temporary file beside the target and fails when the
    // folder is not writable or an existing target is read-only, so a download
    // that could never be stored costs no traffic.
    auto* file = new QSaveFile(path);
    if (!file->open(QIODevice::WriteOnly)) {
        logTrace("model downloader cannot write to disk");
        delete file;
        report(callback, 100, false);
        return;
    }

    QNetworkReply* reply = manager ? manager->get(QNetworkRequest(url)) : nullptr;
    if (!reply) {
        logTrace("request error");
        discard(file);
        report(callback, 100, false);
        return;
    }

    tasks.insert(reply, DownloadTask{std::move(callback), file, QString(), maxBytes});
    connect(reply, &QNetworkReply::readyRead, this, &WebDownloader::onReplyReadyRead);
    connect(reply, &QNetworkReply::finished, this, &WebDownloader::onReplyFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, &WebDownloader::onDownloadProgress);
}

void WebDownloader::onReplyReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = tasks.find(reply);
    if (it == tasks.end() || !it->error.isEmpty() || !it->file)
        return;
    if (stopOversized(reply, *it, it->file->size() + reply->bytesAvailable()))
        return;
    if (it->file->write(reply->readAll()) == -1) {
        it->error = it->file->errorString();
        // Nothing more can be stored: stop the transfer. finished follows and
        // reports the failure.
        reply->abort();
    }
}

void WebDownloader::onDownloadProgress(qint64 received, qint64 total)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = tasks.find(reply);
    if (it == tasks.end())
        return;
    if (stopOversized(reply, *it, std::max(received, total)))
        return;
    unsigned int progress = 0;
    // Without an announced size (total -1) the progress stays 0 until the end.
    if (total > 0) {
        const double percent = static_cast<double>(received) / static_cast<double>(total) * 100.0;
        progress = static_cast<unsigned int>(std::clamp(percent, 0.0, 100.0));
    }
    Callback callback = it->callback; // the callback may start or drop downloads
    report(callback, progress, true);
}

void WebDownloader::onReplyFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = tasks.find(reply);
    if (it == tasks.end())
        return;
    DownloadTask task = std::move(*it);
    tasks.erase(it);

    // Bytes that arrived after the last readyRead.
    if (task.file && task.error.isEmpty() && reply->bytesAvailable() > 0) {
        if (task.file->write(reply->readAll()) == -1)
            task.error = task.file->errorString();
    }

    bool ok = task.error.isEmpty() && reply->error() == QNetworkReply::NoError;
    if (task.file) {
        if (ok) {
            // Replaces the target in one step; the old file stays when this fails.
            ok = task.file->commit();
            delete task.file;
        } else {
            discard(task.file);
        }
        task.file = nullptr;
    }
    reply->deleteLater();
    report(task.callback, 100, ok);
}

void WebDownloader::releaseNetwork()
{
    // Taken out first: replies destroyed with the manager may still signal.
    QHash<QNetworkReply*, DownloadTask> dropped;
    dropped.swap(tasks);
    for (auto it = dropped.begin(); it != dropped.end(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
        discard(it->file);
        it->file = nullptr;
    }
    if (manager) {
        delete manager;
        manager = nullptr;
    }
}

} // namespace vtl::network

#include "moc_WebDownloader.cpp"

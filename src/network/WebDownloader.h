#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace vtl::network {

// Fetches single files over HTTP into local paths, one process-wide instance
// living on the GUI thread. Each accepted or refused download ends with exactly
// one report (100, ok); a download dropped by releaseNetwork() gets none.
class WebDownloader : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(unsigned int progress, bool ok)>;

    static WebDownloader* inst();
    // Creates the downloader and releases its network when the application quits.
    static void Init();
    // Starts fetching url into the file path and returns at once.
    static void Download(const QUrl& url, const QString& path, Callback callback);
    // As Download; a reply that announces or brings more than maxBytes is
    // stopped and fails, and the target stays as it was.
    static void Download(const QUrl& url, const QString& path, Callback callback, qint64 maxBytes);

    // Drops every running download (without reports) and the network manager.
    void releaseNetwork();

    ~WebDownloader() override;

private slots:
    void onReplyReadyRead();
    void onDownloadProgress(qint64 received, qint64 total);
    void onReplyFinished();

private:
    struct DownloadTask
    {
        Callback callback;
        // Writes beside the target and replaces it only on success.
        QSaveFile* file = nullptr;
        QString error;
        qint64 maxBytes = -1;
    };

    WebDownloader();
    void download(const QUrl& url, const QString& path, Callback callback, qint64 maxBytes);
    // Stops a reply that brings more than its task allows; true when stopped.
    bool stopOversized(QNetworkReply* reply, DownloadTask& task, qint64 size);

    QNetworkAccessManager* manager = nullptr;
    QHash<QNetworkReply*, DownloadTask> tasks;
};

} // namespace vtl::network

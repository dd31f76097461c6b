// ZHttpRequest: the HTTP transfers of opening a presentation from a URL and
// saving one to a URL. A download fetches a document into a new shared-
// memory block (bridge/http/shm_block.h) under a modal LoadingDialog; an upload
// posts the bytes of a block the host filled as multipart form data. Either
// reports its end to the page that started it by handing a script that
// calls one of the page's two functions (success, error) to the service's
// ExecuteScript, queued behind the script run in progress.
//
// Either transfer ends when no byte has gone either way for the idle limit
// (the error function gets the reply text); a server that keeps sending,
// however slowly, is never cut. HTTP and HTTPS go through ZHttpReply
// (bridge/http/http_reply.h), which tells a body that arrived whole from
// one that did not.
//
// Host thread only; the requests are served by the host thread's Qt event
// loop. The reply handlers are plain member functions connected by pointer,
// so the class needs no generated meta-object code.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkReply;
class QNetworkRequest;
class QUrl;

class ZHttpRequest : public QObject {
 public:
  // The User-Agent of every request.
  static const char kUserAgent[];

  // Starts the upload of block |block_name|'s bytes to |url| as the form
  // field |field_name| carrying |file_name|. True when the request was sent
  // (it deletes itself once the reply has been handled); false, with no
  // callback ever, when the block cannot be read.
  static bool StartUploadFromShm(const QString& file_name, const QString& block_name, const QString& url,
                                 const QString& field_name, int browser_id, const QString& on_success,
                                 const QString& on_error);

  // Downloads |url| into a new block, showing the loading dialog modally
  // until the reply has arrived. The block's name, or an empty text when the
  // download failed, the host does not take the file's type, no block could
  // be made or the dialog was closed first. |file_name| receives the file's
  // name once the reply has arrived. The completion script has been handed
  // to the service when this returns.
  static QString DownloadUrlToShm(const QString& url, int browser_id, const QString& on_success,
                                  const QString& on_error, QString& file_name);

  // The reply text (bridge/http/reply_json.h) of |reply|'s headers and of what
  // is left of its body, which this reads.
  static QString ReplyToJson(QNetworkReply* reply);

  // The most bytes a download may bring: a reply that says it is larger, or
  // whose body grows past it, is stopped and reported to the error
  // function. kLargestShmBlockBytes unless a test lowers it.
  static void SetLargestDownload(qint64 bytes);

  // How long a transfer may go without a byte either way before it is
  // stopped and reported to the error function. kDefaultIdleLimit unless a
  // test changes it.
  static constexpr std::chrono::milliseconds kDefaultIdleLimit{60000};
  static void SetIdleLimit(std::chrono::milliseconds limit);

 private:
  ZHttpRequest() = default;

  bool UploadFromShm(const QString& file_name, const QString& block_name, const QString& url, const QString& field_name,
                     int browser_id, const QString& on_success, const QString& on_error);
  QString DownloadToShm(const QString& url, int browser_id, const QString& on_success, const QString& on_error,
                        QString& file_name);
  void UploadFromShmFinished(QNetworkReply* reply);
  void DownloadToShmFinished(QNetworkReply* reply);
  // Stops |reply| when its Content-Length is more than a download may bring.
  void CheckDeclaredLength(QNetworkReply* reply);
  // Takes what has arrived of |reply|'s body, and stops the reply once the
  // body is more than a download may bring.
  void ReceiveBody(QNetworkReply* reply);
  void StopTooLargeDownload(QNetworkReply* reply);
  void WriteReplyToShm();
  // A request of |url| with the fixed User-Agent and the idle limit.
  static QNetworkRequest Request(const QUrl& url);
  // Hands |script| to the page, queued behind the run in progress; nothing
  // when there is no script.
  void RunInPage(const std::optional<QString>& script) const;

  QString block_name_;
  QByteArray upload_body_;
  // The body of a download, taken as it arrives.
  QByteArray download_body_;
  bool download_too_large_ = false;
  int browser_id_ = 0;
  QString success_callback_;
  QString error_callback_;
  QString file_name_;
};

/*
 * Moves documents between shared-memory blocks and HTTP servers and reports outcomes to a page by
 * running a script in it. An upload lives on the heap: it reads the block, posts it as a form and
 * deletes itself after its reply. A download lives on its caller's stack: a modal dialog runs the
 * event loop while the reply's signals gather the body, and the finish handler sets the names that
 * the call then returns. Both store the browser id and the callbacks before sending, because the
 * handlers read them later.
 */
#include "bridge/http/http_request.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <QDateTime>
#include <QUrl>

#include "bridge/http/download_file.h"
#include "bridge/http/http_access_manager.h"
#include "bridge/http/loading_dialog.h"
#include "bridge/http/reply_json.h"
#include "bridge/http/shm_block.h"
#include "bridge/http/upload_body.h"
#include "bridge/service/completion_script.h"
#include "bridge/service/js_api_service.h"
#include "host/interfaces/vel/zrt.h"

const char ZHttpRequest::kUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/47.0.2526.111 "
    "Safari/537.36 tarn/pc-orb";

namespace {

// Shared by all downloads and read at each check, so a change also affects a download already
// running.
qint64 largest_download = kLargestShmBlockBytes;
// Read when a request is built, so a change affects later requests only.
std::chrono::milliseconds idle_limit = ZHttpRequest::kDefaultIdleLimit;

}  // namespace

void ZHttpRequest::SetLargestDownload(qint64 bytes) { largest_download = bytes; }

void ZHttpRequest::SetIdleLimit(std::chrono::milliseconds limit) { idle_limit = limit; }

QNetworkRequest ZHttpRequest::Request(const QUrl& url) {
  QNetworkRequest request(url);
  request.setRawHeader("User-Agent", kUserAgent);
  request.setTransferTimeout(static_cast<int>(idle_limit.count()));
  return request;
}

bool ZHttpRequest::StartUploadFromShm(const QString& file_name, const QString& block_name, const QString& url,
                                      const QString& field_name, int browser_id, const QString& on_success,
                                      const QString& on_error) {
  auto* request = new ZHttpRequest;
  // UploadFromShm fails only before anything is posted, so no handler can still refer to the
  // object deleted here. After a success the finish handler owns the deletion.
  if (!request->UploadFromShm(file_name, block_name, url, field_name, browser_id, on_success, on_error)) {
    delete request;
    return false;
  }
  return true;
}

QString ZHttpRequest::DownloadUrlToShm(const QString& url, int browser_id, const QString& on_success,
                                       const QString& on_error, QString& file_name) {
  ZHttpRequest request;
  return request.DownloadToShm(url, browser_id, on_success, on_error, file_name);
}

QString ZHttpRequest::ReplyToJson(QNetworkReply* reply) {
  // The leading :: picks the free function, which this member's name hides. readAll drains the
  // reply, so a second call would find no body.
  return ::ReplyToJson(reply->rawHeaderPairs(), reply->readAll());
}

bool ZHttpRequest::UploadFromShm(const QString& file_name, const QString& block_name, const QString& url,
                                 const QString& field_name, int browser_id, const QString& on_success,
                                 const QString& on_error) {
  const std::optional<QByteArray> bytes = ReadShmBlock(block_name);
  if (!bytes) return false;
  browser_id_ = browser_id;
  success_callback_ = on_success;
  error_callback_ = on_error;

  // The same boundary must go into the body and the Content-Type header, or the server cannot find
  // the part.
  const QByteArray boundary = UploadBoundary(QDateTime::currentDateTime().toSecsSinceEpoch());
  upload_body_ = MultipartBody(boundary, field_name, file_name, *bytes);

  QNetworkRequest request = Request(QUrl(url));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=" + boundary));
  request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant::fromValue<qint64>(upload_body_.size()));

  auto* manager = new ZHttpAccessManager(this);
  connect(manager, &QNetworkAccessManager::finished, this, &ZHttpRequest::UploadFromShmFinished);
  manager->post(request, upload_body_);
  return true;
}

void ZHttpRequest::UploadFromShmFinished(QNetworkReply* reply) {
  const QString text = ReplyToJson(reply);
  const bool failed = reply->error() != QNetworkReply::NoError;
  RunInPage(CallWithTextScript(failed ? error_callback_ : success_callback_, text));
  // This runs inside a signal of the manager, which is a child of this object, so deletion has to
  // wait for the event loop.
  deleteLater();
}

QString ZHttpRequest::DownloadToShm(const QString& url, int browser_id, const QString& on_success,
                                    const QString& on_error, QString& file_name) {
  browser_id_ = browser_id;
  success_callback_ = on_success;
  error_callback_ = on_error;
  LoadingDialog dialog;

  auto* manager = new ZHttpAccessManager(this);
  connect(manager, &QNetworkAccessManager::finished, this, &ZHttpRequest::DownloadToShmFinished);
  QNetworkReply* reply = manager->get(Request(QUrl(url)));
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { CheckDeclaredLength(reply); });
  connect(reply, &QIODevice::readyRead, this, [this, reply] { ReceiveBody(reply); });

  // The reply's end closes the dialog and, in the same pass, runs
  // DownloadToShmFinished. Closing the dialog first (Escape) leaves the
  // reply unhandled; it goes with this request.
  connect(reply, &QNetworkReply::downloadProgress, &dialog, &LoadingDialog::onDownloadProgress);
  connect(reply, &QNetworkReply::finished, &dialog, &QDialog::accept);
  // Runs a nested event loop in which the reply's handlers do their work; the members read below
  // are set by then.
  dialog.exec();

  // After an early close both members are still empty. After a failed reply the file name is set
  // but the block name stays empty.
  file_name = file_name_;
  return block_name_;
}

void ZHttpRequest::CheckDeclaredLength(QNetworkReply* reply) {
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  // A reply without a declared length passes here and is limited by ReceiveBody alone. A length
  // equal to the limit is accepted; one byte more is stopped.
  if (length.isValid() && length.toLongLong() > largest_download) StopTooLargeDownload(reply);
}

void ZHttpRequest::ReceiveBody(QNetworkReply* reply) {
  // The abort leads back here through the finish handler; returning keeps the dropped body empty
  // and avoids a second abort.
  if (download_too_large_) return;
  download_body_ += reply->readAll();
  if (download_body_.size() > largest_download) StopTooLargeDownload(reply);
}

void ZHttpRequest::StopTooLargeDownload(QNetworkReply* reply) {
  // Must be set before the abort, because the finish handler reads it to choose the error
  // callback.
  download_too_large_ = true;
  download_body_ = QByteArray();
  // Aborting finishes the reply, which runs DownloadToShmFinished.
  reply->abort();
}

void ZHttpRequest::DownloadToShmFinished(QNetworkReply* reply) {
  // Collects what is left in the reply since the last readyRead, before the size and error checks
  // below.
  ReceiveBody(reply);
  file_name_ = DownloadFileName(reply->rawHeader("Content-Disposition"), reply->url());
  const QString extension = FileExtension(file_name_);
  // Checked before the transfer's own result, so a failed reply whose name has a refused extension
  // reports the file type, not the reply text.
  if (!IsAcceptedFileType(zrt::appName(), extension)) {
    RunInPage(CallWithTextScript(error_callback_, UnsupportedFileTypeText(extension)));
    return;
  }
  // After a stop for size the body has been dropped, so the page gets the headers only; after
  // other errors it also gets the bytes received so far.
  if (download_too_large_ || reply->error() != QNetworkReply::NoError) {
    RunInPage(CallWithTextScript(error_callback_, ::ReplyToJson(reply->rawHeaderPairs(), download_body_)));
    return;
  }
  // Has to come before the script is built, since it sets the block_name_ passed there.
  WriteReplyToShm();
  // The body is in the block: the text holds the headers only.
  RunInPage(DownloadSuccessScript(success_callback_, block_name_, ::ReplyToJson(reply->rawHeaderPairs(), {})));
  // The request lives on its caller's stack and ends with the call; it is
  // not scheduled for deletion here.
}

void ZHttpRequest::WriteReplyToShm() {
  block_name_ = CreateShmBlock(download_body_);
  // Releases this copy once the block has been made, so a large document is not held twice.
  download_body_ = QByteArray();
}

void ZHttpRequest::RunInPage(const std::optional<QString>& script) const {
  ZJSApiService* service = GetService();
  if (!script || service == nullptr) return;
  // The cast works because QString's UTF-16 units have the size of a Windows wchar_t.
  service->ExecuteScript(browser_id_, reinterpret_cast<LPCWSTR>(script->utf16()), kQueueIfBusy, kNoForce);
}

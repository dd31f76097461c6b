/*
 * Turns a reply's status and Location into the next request, or into the reason for refusing it.
 */
#include "bridge/http/http_redirect.h"

namespace {

bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

}  // namespace

std::optional<Redirect> RedirectOf(const QUrl& url, QNetworkAccessManager::Operation operation, int status,
                                   const QByteArray& location, int redirects_so_far) {
  if (!IsRedirectStatus(status) || location.isEmpty()) return std::nullopt;
  Redirect redirect;
  redirect.url = url.resolved(QUrl::fromEncoded(location));
  redirect.operation = status == 307 || status == 308 ? operation : QNetworkAccessManager::GetOperation;
  const QString scheme = redirect.url.scheme();
  // The count excludes the current redirect: with 50 already followed, the next is refused,
  // whatever its target.
  if (redirects_so_far >= kMostRedirects) {
    redirect.refusal = QNetworkReply::TooManyRedirectsError;
  } else if (!redirect.url.isValid() || (scheme != "http" && scheme != "https")) {
    redirect.refusal = QNetworkReply::ProtocolUnknownError;
  } else if (url.scheme() == "https" && scheme == "http") {
    redirect.refusal = QNetworkReply::InsecureRedirectError;
  }
  return redirect;
}

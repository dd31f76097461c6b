// Where a reply sends its request next. Redirects are followed as Qt's
// default policy for its own HTTP replies does: the statuses 301, 302, 303,
// 305, 307 and 308 with a Location (resolved against the URL that gave it)
// to an http or https URL, never from https to http, at most
// kMostRedirects in a row. 307 and 308 repeat the request as it was; the
// others turn it into a GET without a body.
#pragma once

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <QByteArray>
#include <QUrl>

#include <optional>

struct Redirect {
  // NoError when the request goes to |url|; else why it may not.
  QNetworkReply::NetworkError refusal = QNetworkReply::NoError;
  QUrl url;
  QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
};

constexpr int kMostRedirects = 50;

// The redirect that a reply of |status| with the Location |location| makes
// of a request of |operation| to |url| after |redirects_so_far| redirects;
// nothing when the reply is not a redirect (it is the request's reply).
std::optional<Redirect> RedirectOf(const QUrl& url, QNetworkAccessManager::Operation operation, int status,
                                   const QByteArray& location, int redirects_so_far);

/*
 * Builds the reply text by encoding each header and the body, then joining them by hand into one
 * JSON object; Base64 output needs no JSON escaping.
 */
#include "bridge/http/reply_json.h"

// The byte E9 becomes C3 A9 in UTF-8 and so "w6k=".
QByteArray Base64Utf8(const QByteArray& bytes) { return QString::fromLatin1(bytes).toUtf8().toBase64(); }

QString ReplyToJson(const RawHeaderList& headers, const QByteArray& body) {
  QByteArray pairs;
  for (const auto& [name, value] : headers) {
    const QByteArray pair = '"' + Base64Utf8(name) + "\":\"" + Base64Utf8(value) + '"';
    const qsizetype comma = pairs.isEmpty() ? 0 : 1;
    // The quotes, colon and separating comma count towards the limit too.
    if (pairs.size() + comma + pair.size() > kLargestReplyHeadersText) continue;
    if (comma) pairs += ',';
    pairs += pair;
  }
  QByteArray text = "{\"Headers\": {" + pairs + '}';
  if (!body.isEmpty()) text += ", \"Body\":\"" + Base64Utf8(body) + '"';
  text += '}';
  return QString::fromLatin1(text);
}

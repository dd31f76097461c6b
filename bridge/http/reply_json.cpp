#include "bridge/http/reply_json.h"

QByteArray Base64Utf8(const QByteArray& bytes) { return QString::fromLatin1(bytes).toUtf8().toBase64(); }

QString ReplyToJson(const RawHeaderList& headers, const QByteArray& body) {
  QByteArray text = "{\"Headers\": {";
  for (qsizetype i = 0; i < headers.size(); ++i) {
    if (i > 0) text += ',';
    text += '"' + Base64Utf8(headers[i].first) + "\":\"" + Base64Utf8(headers[i].second) + '"';
  }
  text += '}';
  if (!body.isEmpty()) text += ", \"Body\":\"" + Base64Utf8(body) + '"';
  text += '}';
  return QString::fromLatin1(text);
}

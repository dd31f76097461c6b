// The reply text that completions hand to the page (ReplyToJson), made from
// random headers and bodies, and the download's success script around it
// (DownloadSuccessScript). It checks that the text is valid JSON of the
// documented layout, that every name, value and the body decode from Base64
// and UTF-8 back to their bytes, in order, that there is a Body member
// exactly when the body is not empty, and that the success script calls the
// callback with the block name and the text as literals that decode back.
#include <fuzzer/FuzzedDataProvider.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "bridge/http/reply_json.h"
#include "bridge/service/completion_script.h"
#include "tests/fuzz/script_text.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Standard padded Base64 of UTF-8, decoded to the 8-bit text it stands for.
QByteArray DecodeBase64Utf8(const QString& encoded) {
  const QByteArray ascii = encoded.toLatin1();
  const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
  Check(decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok && decoded.decoded.toBase64() == ascii,
        "every name, value and the body are standard padded Base64");
  const QString text = QString::fromUtf8(decoded.decoded);
  Check(text.toUtf8() == decoded.decoded, "the Base64 holds UTF-8");
  for (QChar c : text) Check(c.unicode() <= 0xFF, "the UTF-8 holds 8-bit characters only");
  return text.toLatin1();
}

void CheckReplyText(const RawHeaderList& headers, const QByteArray& body, const QString& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  Check(error.error == QJsonParseError::NoError && document.isObject(), "the reply text is a JSON object");
  const QJsonObject reply = document.object();
  Check(reply.value("Headers").isObject(), "the reply has a Headers object");
  Check(reply.contains("Body") == !body.isEmpty(), "the reply has a Body exactly when the body is not empty");

  // Every string of the text in order: Base64 has no quote marks or escapes.
  const QStringList parts = text.split(u'"');
  QStringList strings;
  for (qsizetype i = 1; i < parts.size(); i += 2) strings += parts[i];
  Check(strings.value(0) == "Headers", "the headers come first");
  Check(strings.size() == 1 + 2 * headers.size() + (body.isEmpty() ? 0 : 2), "one name and value per header");
  for (qsizetype i = 0; i < headers.size(); ++i) {
    Check(DecodeBase64Utf8(strings[1 + 2 * i]) == headers[i].first, "a header's name decodes to its bytes");
    Check(DecodeBase64Utf8(strings[2 + 2 * i]) == headers[i].second, "a header's value decodes to its bytes");
  }
  if (!body.isEmpty()) {
    Check(strings[strings.size() - 2] == "Body", "the body comes last");
    Check(DecodeBase64Utf8(strings.back()) == body, "the body decodes to its bytes");
  }
}

void CheckSuccessScript(const QString& callback, const QString& block, const QString& reply) {
  const std::optional<QString> script = DownloadSuccessScript(callback, block, reply);
  if (!script) return;
  ScriptTextReader reader(*script);
  Check(reader.Name() == View(callback) && IsOneIdentifierToken(View(callback)),
        "the success script calls the callback, a plain identifier");
  reader.Expect(u"(");
  Check(reader.StringLiteral(u'"') == View(block), "the block name's literal decodes back to it");
  reader.Expect(u", JSON.parse(");
  Check(reader.StringLiteral(u'\'') == View(reply), "the reply's literal decodes back to it");
  reader.Expect(u"));");
  Check(reader.AtEnd(), "the success script has its shape");
}

QByteArray Bytes(FuzzedDataProvider& input, std::size_t most) {
  const std::string bytes = input.ConsumeRandomLengthString(most);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RawHeaderList headers;
  for (int i = input.ConsumeIntegralInRange(0, 6); i > 0; --i) headers.append({Bytes(input, 40), Bytes(input, 80)});
  const QString callback = QString::fromUtf8(Bytes(input, 16));
  const QString block = QString::fromUtf8(Bytes(input, 16));
  const QByteArray body = Bytes(input, 4096);

  const QString text = ReplyToJson(headers, body);
  CheckReplyText(headers, body, text);
  CheckSuccessScript(callback, block, text);
  // Texts with quotes, backslashes and line breaks as the reply text.
  CheckSuccessScript(callback, block, QString::fromUtf8(body));
  return 0;
}

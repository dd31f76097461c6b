/*
 * Builds the boundary and the single-part form body of an upload, escaping the names placed in the
 * part's header.
 */
#include "bridge/http/upload_body.h"

#include <random>

// The numbers are joined in reverse order of drawing: a seed of 1 draws 48271, 182605794 and
// 1291394886, so the digits read 129139488618260579448271.
QByteArray UploadBoundary(qint64 seconds) {
  // A generator of its own, so that the process-wide one is left alone.
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(seconds));
  const auto first = generator();
  const auto second = generator();
  const auto third = generator();
  return "---------------------------" + QByteArray::number(third) + QByteArray::number(second) +
         QByteArray::number(first);
}

QByteArray FormDataParameterValue(const QString& name) {
  QByteArray value = name.toUtf8();
  value.replace('"', "%22");
  value.replace('\r', "%0D");
  value.replace('\n', "%0A");
  return value;
}

QByteArray MultipartBody(const QByteArray& boundary, const QString& field_name, const QString& file_name,
                         const QByteArray& bytes) {
  QByteArray body;
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"" + FormDataParameterValue(field_name) + "\"; filename=\"" +
          FormDataParameterValue(file_name) + "\"\r\n";
  body += "Content-Type: application/octet-stream\r\n";
  body += "\r\n";
  body += bytes;
  // The CR LF before the closing boundary belongs to the delimiter, so the receiver does not count
  // it as file data.
  body += "\r\n--" + boundary + "--\r\n";
  return body;
}

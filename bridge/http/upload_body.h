// The multipart/form-data body of an upload: one part carrying the file,
//
//   --<boundary>CRLF
//   Content-Disposition: form-data; name="<field>"; filename="<file>"CRLF
//   Content-Type: application/octet-streamCRLF
//   CRLF
//   <bytes>CRLF
//   --<boundary>--CRLF
//
// The field and file names are written in UTF-8 with '"', CR and LF
// percent-encoded as browsers do, so that no name can end its quoted value
// or start a header line of its own.
#pragma once

#include <QByteArray>
#include <QString>

// "---------------------------" followed by three numbers drawn from a
// generator seeded with |seconds| (the time of the upload): uploads started
// in the same second share their boundary.
QByteArray UploadBoundary(qint64 seconds);

// |name| as it stands between the quotes of a form-data header parameter.
QByteArray FormDataParameterValue(const QString& name);

QByteArray MultipartBody(const QByteArray& boundary, const QString& field_name, const QString& file_name,
                         const QByteArray& bytes);

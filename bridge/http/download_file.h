// What a download's reply says about the downloaded file: its name and
// whether the host application takes its type.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The file's name: the "filename=" parameter of |content_disposition| when
// it gives one, else the last segment of |url|'s path; percent-decoded as
// UTF-8, cut at its first control character (NUL, CR, LF, ...) and reduced
// to a plain base name (no quotes, no further parameters, no folders; "."
// and ".." give nothing). The header is read as 8-bit text, one character
// per byte. Empty when neither gives a name.
QString DownloadFileName(const QByteArray& content_disposition, const QUrl& url);

// The part of |file_name| after its last '.', or the whole name when it has
// none.
QString FileExtension(const QString& file_name);

// Whether the application named |app_name| ("orb", "tav", "pres", other)
// opens files of |extension| (compared exactly, case-sensitive); every other
// application takes every extension.
bool IsAcceptedFileType(const QString& app_name, const QString& extension);

// The refusal passed to the error callback: the extension followed by a
// fixed text ("pptx" gives "pptx文件暂不支持").
QString UnsupportedFileTypeText(const QString& extension);

#include "bridge/http/download_file.h"

#include <QStringList>

#include <algorithm>

namespace {

// The value of a header parameter that starts at |from|: a quoted string
// (with its backslash escapes undone) or the text up to the next ';'.
QString ParameterValue(const QString& header, qsizetype from) {
  while (from < header.size() && header[from] == u' ') ++from;
  if (from < header.size() && header[from] == u'"') {
    QString value;
    for (qsizetype i = from + 1; i < header.size() && header[i] != u'"'; ++i) {
      if (header[i] == u'\\' && i + 1 < header.size()) ++i;
      value += header[i];
    }
    return value;
  }
  const qsizetype end = header.indexOf(u';', from);
  return header.mid(from, end < 0 ? -1 : end - from).trimmed();
}

// |name| up to its first control character (NUL, CR, LF, ...): the host
// reads a name only that far, so the type is checked on that part.
QString UpToControlCharacter(const QString& name) {
  const auto control =
      std::find_if(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
  return name.left(control - name.begin());
}

// A percent-encoded name made into a plain base name.
QString PlainBaseName(const QString& encoded) {
  QString name = UpToControlCharacter(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8())));
  name = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
  name.remove(u'"');
  name = name.trimmed();
  if (name == QStringLiteral(".") || name == QStringLiteral("..")) return QString();
  return name;
}

}  // namespace

QString DownloadFileName(const QByteArray& content_disposition, const QUrl& url) {
  const QString header = QString::fromLatin1(content_disposition);
  const QString marker = QStringLiteral("filename=");
  if (const qsizetype at = header.indexOf(marker); at >= 0) {
    const QString name = PlainBaseName(ParameterValue(header, at + marker.size()));
    if (!name.isEmpty()) return name;
  }
  const QString path = url.path(QUrl::FullyEncoded);
  return PlainBaseName(path.mid(path.lastIndexOf(u'/') + 1));
}

QString FileExtension(const QString& file_name) { return file_name.mid(file_name.lastIndexOf(u'.') + 1); }

bool IsAcceptedFileType(const QString& app_name, const QString& extension) {
  static const QStringList word_processor = {"txt", "html", "doc", "docx", "orb", "orbt", "uot", "xml"};
  static const QStringList spreadsheet = {"xls", "xlsx"};
  static const QStringList presentation = {"ppt", "pptx"};
  if (app_name == QStringLiteral("orb")) return word_processor.contains(extension);
  if (app_name == QStringLiteral("tav")) return spreadsheet.contains(extension);
  if (app_name == QStringLiteral("pres")) return presentation.contains(extension);
  return true;
}

QString UnsupportedFileTypeText(const QString& extension) { return extension + QString::fromUtf8("文件暂不支持"); }

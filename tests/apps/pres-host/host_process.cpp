/*
 * Runs the sample host as a separate process for end-to-end tests and collects its exit code and
 * both output streams. Further helpers write add-in folders for it to load and check the order of
 * lines in what it printed.
 */
#include "tests/apps/pres-host/host_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace host_test {
namespace {

bool WriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

HostRun RunHost(const QStringList& arguments, const QStringList& unset, const QByteArray& input) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // Removal comes after the insert, so a caller can unset QT_QPA_PLATFORM as well.
  for (const QString& name : unset) environment.remove(name);
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(PRES_HOST_PATH, arguments);
  process.write(input);
  // Gives the host an end of input, so reading to the end does not block it.
  process.closeWriteChannel();
  HostRun run;
  // After 90 seconds, or if the host cannot start, the result keeps exit code -1 and empty texts.
  if (!process.waitForFinished(90000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromUtf8(process.readAllStandardOutput());
  run.errors = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// An empty path means that a folder or file could not be written.
QString WriteAddin(const QTemporaryDir& root, const QString& name, const QByteArray& page, const QByteArray& ribbon) {
  if (!QDir(root.path()).mkpath(name)) return QString();
  const QString folder = root.filePath(name);
  if (!WriteFile(folder + "/index.html", page)) return QString();
  if (!ribbon.isEmpty() && !WriteFile(folder + "/ribbon.xml", ribbon)) return QString();
  return folder;
}

bool InOrder(const QString& output, const QStringList& lines) {
  qsizetype from = 0;
  for (const QString& line : lines) {
    const qsizetype at = output.indexOf(line, from);
    if (at < 0) return false;
    // The search goes on behind the match, so a line listed twice must occur twice.
    from = at + line.size();
  }
  return true;
}

}  // namespace host_test

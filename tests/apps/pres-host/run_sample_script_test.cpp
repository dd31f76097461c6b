// scripts/run-sample.sh, run in a copy of the repository's scripts with
// stand-ins for the build's tools and the sample host: the build's log is
// kept and shown only when the build fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace {

constexpr int kProgressLines = 300;

bool WriteScript(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

struct ScriptRun {
  int exit_code = -1;
  QString output;  // standard output and standard error together
};

class RunSampleScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    const QDir root(root_.path());
    ASSERT_TRUE(root.mkpath("scripts") && root.mkpath("bin") && root.mkpath("build/apps/pres-host"));
    ASSERT_TRUE(QFile::copy(SOURCE_DIR "/scripts/run-sample.sh", root.filePath("scripts/run-sample.sh")));
    ASSERT_TRUE(WriteScript(root.filePath("scripts/setup-deps.sh"), "#!/bin/sh\necho 'setup: checking'\n"));
    // The build tool prints its progress; the build fails when told to.
    ASSERT_TRUE(WriteScript(root.filePath("bin/cmake"),
                            "#!/bin/sh\n"
                            "i=0; while [ $i -lt " +
                                QByteArray::number(kProgressLines) +
                                " ]; do i=$((i+1)); echo \"[$i] progress\"; done\n"
                                "if [ \"$1\" = --build ]; then exit \"${BUILD_STATUS:-0}\"; fi\n"));
    ASSERT_TRUE(WriteScript(root.filePath("build/apps/pres-host/pres-host"), "#!/bin/sh\necho \"host ran: $*\"\n"));
  }

  ScriptRun Run(int build_status) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", root_.filePath("bin") + ":" + environment.value("PATH"));
    environment.insert("BUILD_STATUS", QString::number(build_status));
    process.setProcessEnvironment(environment);
    // Merging the streams lets the tests check what a user would see, whichever stream the script
    // writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("bash", {root_.filePath("scripts/run-sample.sh")});
    ScriptRun run;
    // After 60 seconds the script is killed, and the result keeps exit code -1 and no output.
    if (!process.waitForFinished(60000)) {
      process.kill();
      return run;
    }
    run.exit_code = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
  }

  // A missing log reads as empty text, so the checks on its content fail.
  QString Log() const {
    QFile log(root_.filePath("build/run-sample-build.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

  QTemporaryDir root_;
};

TEST_F(RunSampleScriptTest, ABuildThatWorksShowsOneLineAndKeepsItsLog) {
  const ScriptRun run = Run(0);
  EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
  // Comparing the whole output, not parts of it, also proves that no progress line got through.
  EXPECT_EQ(run.output.toStdString(),
            "building the sample host...\n"
            "host ran: --list --press agenda:buildAgenda --press agenda:countShapes --save\n");
  // The dependency script's output belongs in the log too, not just that of the build tool.
  EXPECT_TRUE(Log().contains("setup: checking\n")) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QString("[%1] progress\n").arg(kProgressLines))) << Log().toStdString();
}

TEST_F(RunSampleScriptTest, ABuildThatFailsShowsItsLogAndRunsNothing) {
  const ScriptRun run = Run(1);
  // A script that timed out would pass this check with -1, but not the next two, which need
  // output.
  EXPECT_NE(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QString("[%1] progress\n").arg(kProgressLines))) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("the build failed")) << run.output.toStdString();
  EXPECT_FALSE(run.output.contains("host ran")) << run.output.toStdString();
}

}  // namespace

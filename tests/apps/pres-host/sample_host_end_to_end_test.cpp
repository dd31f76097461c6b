// The sample host end to end: the program, on the sample add-ins, with the
// real bridge, engine and pages. Each case runs the program with a command
// line and checks what it printed and how it ended.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "tests/apps/pres-host/host_process.h"

namespace {

using host_test::HostRun;
using host_test::RunHost;
using host_test::WriteAddin;

// The presentation the sample builds: the cover, the agenda and one slide
// per topic.
const char kBuiltPresentation[] =
    "  Slide 1 (2 shape(s))\n"
    "    [Title 1] Team meeting\n"
    "    [Subtitle 2] Agenda and notes\n"
    "  Slide 2 (2 shape(s))\n"
    "    [Title 1] Agenda\n"
    "    [Text Placeholder 2] Welcome and goals\n"
    "                         Quarter in review\n"
    "                         Roadmap\n"
    "                         Questions\n"
    "  Slide 3 (2 shape(s))\n"
    "    [Title 1] 1. Welcome and goals\n"
    "    [Notes] Owner: tbd\n";

// The arguments scripts/run-sample.sh passes when it is given none.
const QStringList kRunSampleArguments = {"--list", "--press", "agenda:buildAgenda", "--press", "agenda:countShapes",
                                         "--save"};

TEST(SampleHostEndToEndTest, TheMainJobBuildsTheAgendaAndSavesIt) {
  const HostRun run = RunHost(kRunSampleArguments);
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("button buildAgenda \"Build agenda\"")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation \"Presentation1\": 6 slide(s), saved\n")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(kBuiltPresentation)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation1: 6 slide(s), 12 shape(s)")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[host] saved \"Presentation1\"")) << run.output.toStdString();
  // The agenda's alert is a page's message, not an error.
  EXPECT_TRUE(run.output.contains("[message box] Presentation Host: Presentation1: 6 slide(s)"))
      << run.output.toStdString();
  EXPECT_TRUE(run.output.endsWith("[host] 0 script error(s)\n")) << run.output.toStdString();
}

// The reviewer add-in's listener asks before every save; the answer decides.
struct SaveCase {
  const char* answer;
  const char* question;
  const char* outcome;
  const char* status;
};

class SaveReview : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveReview, TheListenersAnswerAllowsOrStopsTheSave) {
  const SaveCase& c = GetParam();
  const HostRun run = RunHost({"--answer", c.answer, "--save"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.question)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.outcome)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.status)) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SampleHostEndToEndTest, SaveReview,
                         ::testing::Values(SaveCase{"ok", "Save \"Presentation1\"? Slide(s) 1 have no title.",
                                                    "[host] saved \"Presentation1\"",
                                                    "Presentation \"Presentation1\": 1 slide(s), saved"},
                                           SaveCase{"cancel", "Save \"Presentation1\"? Slide(s) 1 have no title.",
                                                    "[host] saving \"Presentation1\" was vetoed",
                                                    "Presentation \"Presentation1\": 1 slide(s), not saved"}));

// A script's change after the save leaves the presentation changed again.
TEST(SampleHostEndToEndTest, AChangeAfterASaveLeavesThePresentationNotSaved) {
  const HostRun run = RunHost({SAMPLE_ADDINS_DIR "/agenda", "--save", "--script",
                               "agenda:PresApplication().ActivePresentation.Slides.Item(1).Shapes"
                               ".AddTextbox(1, 10, 10, 100, 50);"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation \"Presentation1\": 1 slide(s), not saved\n"))
      << run.output.toStdString();
}

// The host keeps its presentations in memory and says so where it opens or
// saves one; no file is read or written.
TEST(SampleHostEndToEndTest, OpeningAndSavingSayThatNoFileIsReadOrWritten) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("nothere.pptx");
  const HostRun run = RunHost({SAMPLE_ADDINS_DIR "/agenda", "--open", file, "--save"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[host] opened \"nothere.pptx\" as a new presentation in memory; no file is read\n"))
      << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[host] saved \"" + file + "\" in memory; no file is written\n"))
      << run.output.toStdString();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(RunHost({"--help"}).output.contains("Presentations are kept in memory"));
}

TEST(SampleHostEndToEndTest, ListenersHearOfANewPresentationAndItsWindow) {
  const HostRun run = RunHost({"--new"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("review: new presentation Presentation2\n")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("review: the window of Presentation2 is active\n")) << run.output.toStdString();
}

// Scripts that once took the host down: it reports what happened and ends
// normally, with a failure status where an error reached the error box.
struct SurvivalCase {
  const char* label;
  const char* script;
  int exit_code;
  const char* reported;
};

void PrintTo(const SurvivalCase& c, std::ostream* out) { *out << c.label; }

class SampleHostSurvival : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(SampleHostSurvival, TheHostSurvivesThePagesScript) {
  const SurvivalCase& c = GetParam();
  const HostRun run = RunHost({SAMPLE_ADDINS_DIR "/agenda", "--script", QString("agenda:") + c.script});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.reported)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation \"Presentation1\"")) << run.output.toStdString();
  // A run stopped for using up the memory is one error: its console line
  // and its box report the same stop.
  EXPECT_TRUE(run.output.endsWith(QString("[host] %1 script error(s)\n").arg(c.exit_code))) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SampleHostEndToEndTest, SampleHostSurvival,
    ::testing::Values(SurvivalCase{"Eval", "eval(\"console.log('by eval')\")", 0, "console] by eval\n"},
                      SurvivalCase{"NewFunction", "new Function(\"console.log('by Function')\")()", 0,
                                   "console] by Function\n"},
                      // It keeps calling the host, so that however long filling the heap takes, the
                      // host does not ask to stop it first.
                      SurvivalCase{"OutOfMemory",
                                   "var a = []; while (true) { a.push(new Array(1e6).fill(1)); "
                                   "PresApplication().ActivePresentation.Slides.Count; }",
                                   1, "[message box] Presentation Host: Error: Out of memory."}),
    [](const ::testing::TestParamInfo<SurvivalCase>& info) { return std::string(info.param.label); });

TEST(SampleHostEndToEndTest, APageScriptReadsAndChangesTextRanges) {
  const HostRun run =
      RunHost({SAMPLE_ADDINS_DIR "/agenda", "--script",
               "agenda:var frame = PresApplication().ActivePresentation.Slides.Item(1).Shapes.Title.TextFrame;"
               "var text = frame.TextRange; text.Text = 'one\\rtwo\\rthree';"
               "var second = text.Paragraphs(2);"
               "console.log('second: ' + JSON.stringify(second.Text) + ' at ' + second.Start + ' of ' + text.Length);"
               "second.Text = 'TWO\\r'; text.InsertAfter(); text.InsertAfter('!');"
               "console.log('has text: ' + frame.HasText);"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("second: \"two\\r\" at 5 of 13")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("has text: -1")) << run.output.toStdString();
  EXPECT_TRUE(
      run.output.contains("    [Title 1] one\n"
                          "              TWO\n"
                          "              three!\n"))
      << run.output.toStdString();
}

// An add-in folder whose page touches the object model while it loads,
// outside any script run.
QString OutOfRunAddin(const QTemporaryDir& folder) {
  return WriteAddin(folder, "outofrun",
                    "<!DOCTYPE html><html><body><script>"
                    "try { PresApplication().ActivePresentation; } catch (e) { console.log('refused at load'); }"
                    "</script></body></html>");
}

// An add-in folder whose page, once loaded, keeps the renderer busy for a
// while (longer than any fixed wait would) in a timer, then asks the host to
// run a script.
QString LateRequestAddin(const QTemporaryDir& folder) {
  return WriteAddin(folder, "late",
                    "<!DOCTYPE html><html><body><script>"
                    "window.addEventListener('load', function () { setTimeout(function () {"
                    "  var end = Date.now() + 400; while (Date.now() < end) {}"
                    "  window.ExecFunc(\"console.log('the late request')\");"
                    "}, 0); });"
                    "</script></body></html>");
}

TEST(SampleHostEndToEndTest, ThePagesRequestsRunBeforeTheFirstAction) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const HostRun run = RunHost({LateRequestAddin(folder), "--script", "late:console.log('the first action')"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  const qsizetype request = run.output.indexOf("the late request");
  const qsizetype action = run.output.indexOf("the first action");
  ASSERT_GE(request, 0) << run.output.toStdString();
  EXPECT_LT(request, action) << run.output.toStdString();
}

// Every error box counts, whatever its text: an exception's stack, the
// bridge's refusal of a call outside a run (shown without quotes), a text
// that does not compile.
struct ScriptErrorCase {
  const char* name;
  bool out_of_run_addin;  // load OutOfRunAddin rather than the agenda
  const char* script;     // a --script for the agenda, or none
  const char* shown;
};

void PrintTo(const ScriptErrorCase& c, std::ostream* out) { *out << c.name; }

class ScriptErrorStatus : public ::testing::TestWithParam<ScriptErrorCase> {};

TEST_P(ScriptErrorStatus, EndsWithAFailureStatusAndTheCount) {
  const ScriptErrorCase& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QStringList arguments = {c.out_of_run_addin ? OutOfRunAddin(folder) : QString(SAMPLE_ADDINS_DIR "/agenda")};
  if (*c.script) arguments << "--script" << QString("agenda:") + c.script;
  const HostRun run = RunHost(arguments);
  EXPECT_EQ(run.exit_code, 1) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QString("[message box] Presentation Host: ") + c.shown)) << run.output.toStdString();
  EXPECT_TRUE(run.output.endsWith("[host] 1 script error(s)\n")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SampleHostEndToEndTest, ScriptErrorStatus,
    ::testing::Values(
        ScriptErrorCase{"exception", false, "noSuchFunction()", "ReferenceError: noSuchFunction is not defined"},
        ScriptErrorCase{"compile_error", false, "function (", "Uncaught SyntaxError: "},
        ScriptErrorCase{"out_of_run_refusal", true, "", "If you execute a function that call orb api, please execute"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& info) { return std::string(info.param.name); });

// Lines that reach the prompt together are each run before it waits for
// more: the test waits for the last one's output with the input still open.
TEST(SampleHostEndToEndTest, ThePromptRunsEveryLineItHasRead) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.start(PRES_HOST_PATH, {SAMPLE_ADDINS_DIR "/agenda", "--prompt"});
  ASSERT_TRUE(process.waitForStarted());
  process.write(
      "script agenda:console.log('first')\n"
      "script agenda:console.log('second')\n"
      "script agenda:console.log('third')\n");
  QString output;
  // A safety net against a host that never prints the line, not a measure.
  constexpr int kGiveUpMilliseconds = 30000;
  while (!output.contains("[page 1 console] third\n") && process.waitForReadyRead(kGiveUpMilliseconds)) {
    output += QString::fromUtf8(process.readAllStandardOutput());
  }
  const bool all_ran_before_more_input = output.contains("[page 1 console] third\n");
  process.write("quit\n");
  process.closeWriteChannel();
  if (!process.waitForFinished(90000)) process.kill();
  output += QString::fromUtf8(process.readAllStandardOutput());
  EXPECT_TRUE(all_ran_before_more_input) << output.toStdString();
  const qsizetype first = output.indexOf("[page 1 console] first\n");
  const qsizetype second = output.indexOf("[page 1 console] second\n");
  const qsizetype third = output.indexOf("[page 1 console] third\n");
  EXPECT_TRUE(0 <= first && first < second && second < third) << output.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
}

// Started without a runtime folder (as a service or a container starts
// it), the host makes its own rather than have the platform complain.
TEST(SampleHostEndToEndTest, AHostWithoutARuntimeFolderMakesItsOwn) {
  const HostRun run = RunHost({"--list"}, {"XDG_RUNTIME_DIR"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_FALSE(run.errors.contains("XDG_RUNTIME_DIR")) << run.errors.toStdString();
}

TEST(SampleHostEndToEndTest, AnUnknownOptionIsRefused) { EXPECT_EQ(RunHost({"--frobnicate"}).exit_code, 2); }

}  // namespace

// The sample host end to end: the program, on the sample add-ins, with the
// real bridge, engine and pages. Each case runs the program with a command
// line and checks what it printed and how it ended.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

// The default exit_code of -1 stays when the program did not finish in time, and RunHost also uses
// it for a crash. No test here expects -1, so either case fails the exit code check. After a
// timeout |output| stays empty as well.
struct HostRun {
  int exit_code = -1;
  QString output;
};

// Starts the program, waits until it ends and hands back its standard output and exit code. It
// blocks the calling test for up to 90 seconds.
HostRun RunHost(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Qt's offscreen platform needs no display; the rest of the test's environment is passed on
  // unchanged.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  // Standard error stays out of |output|, so a line written there cannot split the multi-line
  // texts the tests look for.
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(PRES_HOST_PATH, arguments);
  // Closes the program's standard input, so that a read from it meets the end of input instead of
  // waiting.
  process.closeWriteChannel();
  HostRun run;
  if (!process.waitForFinished(90000)) {
    process.kill();
    // Waits for the killed process to be gone before |process| is destroyed.
    process.waitForFinished();
    return run;
  }
  // exitCode() means something only after a normal exit, so a crash is reported as -1.
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromUtf8(process.readAllStandardOutput());
  return run;
}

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
const QStringList kRunSampleArguments = {"--list", "--press", "agenda:buildAgenda", "--press",
                                         "agenda:countShapes", "--save"};

// The six slides are the cover, the agenda and one for each of the four topics; at two shapes each
// they give the 12 shapes of the count. kBuiltPresentation must appear as one unbroken piece, but
// it ends with the notes of slide 3, so the text of slides 4 to 6 is not compared.
TEST(SampleHostEndToEndTest, TheMainJobBuildsTheAgendaAndSavesIt) {
  const HostRun run = RunHost(kRunSampleArguments);
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("button buildAgenda \"Build agenda\"")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation \"Presentation1\": 6 slide(s), saved\n")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(kBuiltPresentation)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Presentation1: 6 slide(s), 12 shape(s)")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[host] saved \"Presentation1\"")) << run.output.toStdString();
}

// The reviewer add-in's listener asks before every save; the answer decides.
struct SaveCase {
  // Passed to the program after --answer.
  const char* answer;
  const char* question;
  const char* outcome;
  // The presentation's status line, which ends in "saved" or "not saved".
  const char* status;
};

// Adds nothing to the gtest base; it only gives TEST_P its parameter type.
class SaveReview : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveReview, TheListenersAnswerAllowsOrStopsTheSave) {
  const SaveCase& c = GetParam();
  const HostRun run = RunHost({"--answer", c.answer, "--save"});
  // A vetoed save is not an error: the program ends with 0 for "cancel" as it does for "ok".
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.question)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.outcome)) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.status)) << run.output.toStdString();
}

// Both cases expect the same question and differ in what follows it. Nothing is pressed before the
// save, so the presentation still has 1 slide rather than the 6 of the built agenda.
INSTANTIATE_TEST_SUITE_P(
    SampleHostEndToEndTest, SaveReview,
    ::testing::Values(SaveCase{"ok", "Save \"Presentation1\"? Slide(s) 1 have no title.", "[host] saved \"Presentation1\"",
                               "Presentation \"Presentation1\": 1 slide(s), saved"},
                      SaveCase{"cancel", "Save \"Presentation1\"? Slide(s) 1 have no title.",
                               "[host] saving \"Presentation1\" was vetoed",
                               "Presentation \"Presentation1\": 1 slide(s), not saved"}));

// The two lines are looked for separately, so their order is not checked.
TEST(SampleHostEndToEndTest, ListenersHearOfANewPresentationAndItsWindow) {
  const HostRun run = RunHost({"--new"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("review: new presentation Presentation2\n")) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("review: the window of Presentation2 is active\n")) << run.output.toStdString();
}

// Scripts that once took the host down: it reports what happened and ends
// normally, with a failure status where an error reached the error box.
struct SurvivalCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* label;
  const char* script;
  // 0 where the script runs to its end, 1 where its error reached the message box.
  int exit_code;
  const char* reported;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SurvivalCase.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const SurvivalCase& c, std::ostream* out) { *out << c.label; }

class SampleHostSurvival : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(SampleHostSurvival, TheHostSurvivesThePagesScript) {
  const SurvivalCase& c = GetParam();
  // SAMPLE_ADDINS_DIR must be a string literal, since it is joined with "/agenda" at compile time.
  // The QString is needed because two character pointers cannot be added.
  const HostRun run = RunHost({SAMPLE_ADDINS_DIR "/agenda", "--script", QString("agenda:") + c.script});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(c.reported)) << run.output.toStdString();
  // The start of the status line that the save tests match in full; here neither the slide count
  // nor the saved state matters.
  EXPECT_TRUE(run.output.contains("Presentation \"Presentation1\"")) << run.output.toStdString();
}

// The console texts begin at "console]", so whatever is printed before that on the line is not
// checked, while the final line break shows that nothing follows the message. In the last case |a|
// keeps every array of 1e6 elements, so nothing can be collected and the heap fills up.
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

// The text is 3 + 1 + 3 + 1 + 5 = 13 characters long. Positions count from 1, so after "one\r" the
// second paragraph starts at 5, and its text includes its own "\r". The replacement 'TWO\r' brings
// that mark along, which keeps "three" a paragraph of its own. InsertAfter() without an argument
// adds nothing; the next call adds the "!".
TEST(SampleHostEndToEndTest, APageScriptReadsAndChangesTextRanges) {
  const HostRun run = RunHost(
      {SAMPLE_ADDINS_DIR "/agenda", "--script",
       "agenda:var frame = PresApplication().ActivePresentation.Slides.Item(1).Shapes.Title.TextFrame;"
       "var text = frame.TextRange; text.Text = 'one\\rtwo\\rthree';"
       "var second = text.Paragraphs(2);"
       "console.log('second: ' + JSON.stringify(second.Text) + ' at ' + second.Start + ' of ' + text.Length);"
       "second.Text = 'TWO\\r'; text.InsertAfter(); text.InsertAfter('!');"
       "console.log('has text: ' + frame.HasText);"});
  ASSERT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("second: \"two\\r\" at 5 of 13")) << run.output.toStdString();
  // HasText is expected to reach the script as the number -1, not as a boolean.
  EXPECT_TRUE(run.output.contains("has text: -1")) << run.output.toStdString();
  // Each paragraph is printed on its own line, indented by 14 spaces to stand under the text after
  // "    [Title 1] ".
  EXPECT_TRUE(run.output.contains("    [Title 1] one\n"
                                  "              TWO\n"
                                  "              three!\n"))
      << run.output.toStdString();
}

TEST(SampleHostEndToEndTest, AScriptErrorEndsWithAFailureStatus) {
  const HostRun run = RunHost({SAMPLE_ADDINS_DIR "/agenda", "--script", "agenda:noSuchFunction()"});
  EXPECT_EQ(run.exit_code, 1) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("noSuchFunction is not defined")) << run.output.toStdString();
}

// 2 sets a refused command line apart from the 1 of a script error.
TEST(SampleHostEndToEndTest, AnUnknownOptionIsRefused) {
  EXPECT_EQ(RunHost({"--frobnicate"}).exit_code, 2);
}

}  // namespace

// The sample host's actions and reports end to end: answers that take
// effect where they stand (and the person at a terminal who answers), the
// prompt followed by more actions, letting time pass, the dialogs pages
// open, and the exit status of command lines that do not fit and of errors
// while a page loads.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/apps/pres-host/host_process.h"

namespace host_test {
namespace {

const QString kAgenda = SAMPLE_ADDINS_DIR "/agenda";

// The reviewer asks before each save; each --answer decides from where it
// stands, and before the first the boxes are answered OK.
struct AnswerCase {
  const char* name;
  QStringList arguments;
  QStringList lines;  // in this order
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerWhereItStands : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerWhereItStands, DecidesTheBoxesAfterIt) {
  const AnswerCase& c = GetParam();
  const HostRun run = RunHost(c.arguments);
  EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(InOrder(run.output, c.lines)) << run.output.toStdString();
}

const QString kConfirm = "[message box] Presentation Host: Save \"Presentation1\"? Slide(s) 1 have no title.\n";

INSTANTIATE_TEST_SUITE_P(
    SampleHostActionsTest, AnswerWhereItStands,
    ::testing::Values(AnswerCase{"ok_then_cancel",
                                 {"--answer", "ok", "--save", "--answer", "cancel", "--save"},
                                 {kConfirm, "[message box] answered OK\n", "[host] saved \"Presentation1\"", kConfirm,
                                  "[message box] answered Cancel\n", "[host] saving \"Presentation1\" was vetoed\n"}},
                      AnswerCase{
                          "cancel_then_ok",
                          {"--answer", "cancel", "--save", "--answer", "ok", "--save"},
                          {kConfirm, "[message box] answered Cancel\n", "[host] saving \"Presentation1\" was vetoed\n",
                           kConfirm, "[message box] answered OK\n", "[host] saved \"Presentation1\""}},
                      AnswerCase{"ok_before_the_first",
                                 {"--save", "--answer", "cancel", "--save"},
                                 {kConfirm, "[message box] answered OK\n", "[host] saved \"Presentation1\"", kConfirm,
                                  "[message box] answered Cancel\n", "[host] saving \"Presentation1\" was vetoed\n"}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The prompt's commands, then the actions after --prompt; a command the
// prompt does not know is called unknown.
TEST(SampleHostActionsTest, ActionsAfterThePromptRunOnceItEnds) {
  const QByteArray typed[] = {"script agenda:console.log('at the prompt')\nfrobnicate now\nquit\n",
                              // The end of the input ends the prompt too.
                              "script agenda:console.log('at the prompt')\nfrobnicate now\n"};
  for (const QByteArray& input : typed) {
    const HostRun run = RunHost({kAgenda, "--prompt", "--script", "agenda:console.log('after the prompt')"}, {}, input);
    EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
    EXPECT_TRUE(InOrder(run.output, {"[page 1 console] at the prompt\n", "[host] unknown command \"frobnicate\"",
                                     "[page 1 console] after the prompt\n", "Presentation \"Presentation1\""}))
        << run.output.toStdString();
  }
}

// A command line that names what is not there is a usage error: nothing is
// carried out, and the host exits with 2 rather than a script error's 1.
struct UsageCase {
  const char* name;
  QStringList arguments;  // "EMPTY" stands for a folder without index.html
  const char* error;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, EndsWithStatusTwoAndCarriesOutNothing) {
  const UsageCase& c = GetParam();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QStringList arguments = c.arguments;
  arguments.replaceInStrings("EMPTY", root.path());
  const HostRun run = RunHost(arguments);
  EXPECT_EQ(run.exit_code, 2) << run.output.toStdString();
  EXPECT_TRUE(run.errors.startsWith("pres-host: ") && run.errors.contains(c.error)) << run.errors.toStdString();
  EXPECT_FALSE(run.output.contains("[host] saved")) << run.output.toStdString();
  EXPECT_FALSE(run.output.contains("[ribbon] pressed")) << run.output.toStdString();
  EXPECT_FALSE(run.output.contains("running a script")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SampleHostActionsTest, UsageError,
    ::testing::Values(
        UsageCase{"folder_without_page", {"EMPTY", "--save"}, "holds no add-in page (index.html)"},
        UsageCase{"unknown_addin", {"--save", "--press", "nobody:buildAgenda"}, "no add-in named nobody"},
        UsageCase{"unknown_control", {"--save", "--press", "agenda:nothing"}, "agenda has no control nothing to press"},
        UsageCase{"control_without_action",
                  {"--save", "--press", "agenda:agendaStatus"},
                  "agenda has no control agendaStatus to press"},
        UsageCase{"script_of_unknown_addin", {"--save", "--script", "nobody:1"}, "no add-in named nobody"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// An error no script catches is a script error wherever it happens: while
// the page loads, in a timer, in a text that ExecFunc runs inside a run.
// The refusal of a call outside a run counts once, by its box.
struct UncaughtErrorCase {
  const char* name;
  const char* page_script;
  const char* run_script;  // a --script for the page, or none
};

void PrintTo(const UncaughtErrorCase& c, std::ostream* out) { *out << c.name; }

class UncaughtError : public ::testing::TestWithParam<UncaughtErrorCase> {};

TEST_P(UncaughtError, CountsAsOneScriptError) {
  const UncaughtErrorCase& c = GetParam();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString folder = WriteAddin(
      root, "broken", QByteArray("<!DOCTYPE html><html><body><script>") + c.page_script + "</script></body></html>");
  QStringList arguments = {folder, "--list"};
  if (*c.run_script) arguments << "--script" << QString("broken:") + c.run_script;
  const HostRun run = RunHost(arguments);
  EXPECT_EQ(run.exit_code, 1) << run.output.toStdString();
  EXPECT_TRUE(run.output.endsWith("[host] 1 script error(s)\n")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SampleHostActionsTest, UncaughtError,
    ::testing::Values(UncaughtErrorCase{"while_loading", "noSuchFunction();", ""},
                      UncaughtErrorCase{"in_a_load_listener",
                                        "window.addEventListener('load', function () { null.x; });", ""},
                      UncaughtErrorCase{"refused_while_loading", "PresApplication().ActivePresentation;", ""},
                      UncaughtErrorCase{"in_a_timer", "setTimeout(function () { null.x; }, 0);", ""},
                      UncaughtErrorCase{"in_an_execfunc_text_of_a_run", "", "window.ExecFunc('null.x');"}),
    [](const ::testing::TestParamInfo<UncaughtErrorCase>& info) { return std::string(info.param.name); });

// A page whose timers ask for runs and update the ribbon: --wait lets them
// come due; a timer due after the last action is dropped at exit.
constexpr char kTimedPage[] =
    "<!DOCTYPE html><html><body><script>"
    "function onLoad(id) { return true; }"
    "setTimeout(function () { window.ExecFunc(\"console.log('due soon'); window.UpdateRibbon();\"); }, 300);"
    "setTimeout(function () { console.log('due in ten minutes'); }, 600000);"
    "</script></body></html>";
constexpr char kTimedRibbon[] = "<customUI onLoad=\"onLoad\"><ribbon><tabs/></ribbon></customUI>";

TEST(SampleHostActionsTest, WaitLetsThePagesTimersComeDue) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString folder = WriteAddin(root, "timed", kTimedPage, kTimedRibbon);
  const HostRun run = RunHost({folder, "--wait", "300", "--script", "timed:console.log('next action')"});
  EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(
      InOrder(run.output, {"[host] waiting 300 ms\n", "[page 1 console] due soon\n",
                           "[ribbon] timed: the add-in invalidated its ribbon\n", "[page 1 console] next action\n"}))
      << run.output.toStdString();
  EXPECT_FALSE(run.output.contains("due in ten minutes")) << run.output.toStdString();
}

// The dialogs pages open are printed when they open (with their URL), when
// their URL opens nothing and when they close.
TEST(SampleHostActionsTest, DialogsArePrintedWhenTheyOpenAndClose) {
  const HostRun run = RunHost({"--press", "reviewer:showSummary"});
  EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(InOrder(run.output, {"[dialog] \"Summary\" (page 3) opened " SAMPLE_ADDINS_DIR "/reviewer/summary.html\n",
                                   "[page 3 console] summary: Presentation1 has 1 slide(s); saves: 0\n",
                                   "Presentation \"Presentation1\"", "[dialog] \"Summary\" (page 3) closed\n"}))
      << run.output.toStdString();
}

TEST(SampleHostActionsTest, ADialogWhoseUrlOpensNothingSaysSo) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString missing = root.filePath("missing.html");
  const HostRun run =
      RunHost({kAgenda, "--script",
               "agenda:window.ShowDialog('" + missing + "', 'Gone'); window.ShowDialog('page.html', 'Relative');"});
  EXPECT_EQ(run.exit_code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[dialog] \"Gone\" (page 2) opened " + missing + "\n")) << run.output.toStdString();
  EXPECT_TRUE(
      run.output.contains("[dialog] \"Gone\" (page 2): file://" + missing + " opens nothing (ERR_FILE_NOT_FOUND)\n"))
      << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[dialog] \"Relative\" (page 3): page.html opens nothing ("))
      << run.output.toStdString();
}

// Qt's one known-harmless message, which every message box would print on
// the offscreen platform, is dropped.
TEST(SampleHostActionsTest, MessageBoxesLeaveStandardErrorQuiet) {
  const HostRun run = RunHost({"--press", "agenda:countShapes", "--save"});
  EXPECT_TRUE(run.output.contains("[message box] answered OK")) << run.output.toStdString();
  EXPECT_FALSE(run.errors.contains("propagateSizeHints")) << run.errors.toStdString();
}

// A terminal's master side, whose other side becomes the host's standard
// input: what the test writes is what a person types.
class Terminal {
 public:
  Terminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) path_ = ptsname(master_);
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  const QString& path() const { return path_; }
  void Type(const QByteArray& text) { ASSERT_EQ(write(master_, text.data(), text.size()), text.size()); }

 private:
  int master_;
  QString path_;
};

// The host started with a terminal as its standard input, and what it has
// printed so far.
class AtTheTerminal : public ::testing::Test {
 protected:
  void Start(const QStringList& arguments) {
    ASSERT_FALSE(terminal_.path().isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
    process_.setStandardInputFile(terminal_.path());
    process_.start(PRES_HOST_PATH, arguments);
    ASSERT_TRUE(process_.waitForStarted());
  }
  // Whether |text| has been printed; waits for it.
  bool ReadUntil(const QString& text) {
    // A safety net against a host that never prints it, not a measure.
    constexpr int kGiveUpMilliseconds = 30000;
    while (!output_.contains(text) && process_.waitForReadyRead(kGiveUpMilliseconds)) {
      output_ += QString::fromUtf8(process_.readAllStandardOutput());
    }
    return output_.contains(text);
  }
  // The exit status, once the host has ended.
  int Finish() {
    if (!process_.waitForFinished(90000)) process_.kill();
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return process_.exitCode();
  }

  Terminal terminal_;
  QProcess process_;
  QString output_;
};

const QString kConfirmScript = "agenda:console.log('go on: ' + confirm('Go on?'))";

// With no --answer, the person at the prompt is asked; the answer counts
// only once it is OK or Cancel.
TEST_F(AtTheTerminal, APersonAtThePromptAnswersTheBoxes) {
  Start({kAgenda, "--prompt"});
  terminal_.Type(("script " + kConfirmScript + "\n").toUtf8());
  EXPECT_TRUE(ReadUntil("[message box] OK or Cancel? ")) << output_.toStdString();
  terminal_.Type("maybe\n");
  EXPECT_TRUE(ReadUntil("[message box] OK or Cancel? [message box] OK or Cancel? ")) << output_.toStdString();
  terminal_.Type("cancel\n");
  EXPECT_TRUE(ReadUntil("go on: false")) << output_.toStdString();
  terminal_.Type("quit\n");
  EXPECT_EQ(Finish(), 0) << output_.toStdString();
  EXPECT_TRUE(InOrder(output_, {"[message box] Presentation Host: Go on?\n", "[message box] answered Cancel\n",
                                "[page 1 console] go on: false\n"}))
      << output_.toStdString();
}

// Without the prompt nobody is asked: the main job runs unattended.
TEST_F(AtTheTerminal, WithoutThePromptTheBoxesAreAnsweredOk) {
  Start({kAgenda, "--script", kConfirmScript});
  EXPECT_EQ(Finish(), 0) << output_.toStdString();
  EXPECT_FALSE(output_.contains("OK or Cancel?")) << output_.toStdString();
  EXPECT_TRUE(output_.contains("[page 1 console] go on: true\n")) << output_.toStdString();
}

TEST_F(AtTheTerminal, AnAnswerOnTheCommandLineSpeaksForThePerson) {
  Start({kAgenda, "--answer", "cancel", "--script", kConfirmScript});
  EXPECT_EQ(Finish(), 0) << output_.toStdString();
  EXPECT_FALSE(output_.contains("OK or Cancel?")) << output_.toStdString();
  EXPECT_TRUE(output_.contains("[page 1 console] go on: false\n")) << output_.toStdString();
}

}  // namespace
}  // namespace host_test

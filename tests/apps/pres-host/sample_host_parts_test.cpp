// The sample host's parts on their own: its command line, the reading of
// custom UI, the printed presentation and the Qt messages it drops.
#include <gtest/gtest.h>

#include "apps/pres-host/host_options.h"
#include "apps/pres-host/model/application.h"
#include "apps/pres-host/presentation_text.h"
#include "apps/pres-host/qt_messages.h"
#include "apps/pres-host/ribbon_layout.h"
#include "platform/com/bstr_qstring.h"

namespace preshost {
namespace {

// Bare words become add-in folders, and what starts with dashes becomes an action. A value may
// follow as the next word or after an equals sign: "--script=agenda:f(1)" splits into the add-in
// "agenda" and the argument "f(1)". The folder between "--save" and "--open" checks that a bare
// word is accepted among the actions without taking a place in their list.
TEST(SampleHostOptionsTest, ActionsKeepTheirOrderAndFoldersAreCollected) {
  const HostOptions options =
      ParseHostOptions({"addins/agenda", "--press", "agenda:build", "--script=agenda:f(1)", "--save", "addins/reviewer",
                        "--open", "deck.pres", "--close", "--answer", "cancel", "--wait=250", "--answer", "ok"});
  ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.addin_folders, (QStringList{"addins/agenda", "addins/reviewer"}));
  // Fatal, because the lines below index up to 7 and would read past the end of a shorter list.
  ASSERT_EQ(options.actions.size(), 8u);
  EXPECT_EQ(options.actions[0].kind, HostAction::kPress);
  EXPECT_EQ(options.actions[0].addin, "agenda");
  EXPECT_EQ(options.actions[0].argument, "build");
  EXPECT_EQ(options.actions[1].kind, HostAction::kScript);
  EXPECT_EQ(options.actions[1].argument, "f(1)");
  EXPECT_EQ(options.actions[2].kind, HostAction::kSave);
  EXPECT_EQ(options.actions[3].kind, HostAction::kOpen);
  EXPECT_EQ(options.actions[3].argument, "deck.pres");
  EXPECT_EQ(options.actions[4].kind, HostAction::kClose);
  // Answers and waits are actions where they stand.
  EXPECT_EQ(options.actions[5].kind, HostAction::kAnswer);
  EXPECT_EQ(options.actions[5].argument, "cancel");
  EXPECT_EQ(options.actions[6].kind, HostAction::kWait);
  EXPECT_EQ(options.actions[6].milliseconds, 250);
  EXPECT_EQ(options.actions[7].kind, HostAction::kAnswer);
  EXPECT_EQ(options.actions[7].argument, "ok");
}

TEST(SampleHostOptionsTest, ScriptTextMayHoldColons) {
  // The first colon alone divides the add-in from its script; the one inside "{a: 1}" stays in the
  // text.
  const HostOptions options = ParseHostOptions({"--script", "agenda:var o = {a: 1};"});
  ASSERT_EQ(options.actions.size(), 1u);
  EXPECT_EQ(options.actions[0].argument, "var o = {a: 1};");
}

TEST(SampleHostOptionsTest, CommandLinesThatDoNotFitAreRefused) {
  // Each entry breaks one rule: a value is absent, a half of ADDIN:CONTROL or ADDIN:TEXT is empty,
  // the answer or option is unknown, or the wait is not a number or is below zero.
  const QStringList refused[] = {
      {"--press"},        {"--press", "agenda"}, {"--press", ":button"}, {"--script", "agenda:"},
      {"--open"},         {"--answer", "maybe"}, {"--frobnicate"},       {"--wait"},
      {"--wait", "soon"}, {"--wait", "-5"},
  };
  for (const QStringList& arguments : refused) {
    EXPECT_FALSE(ParseHostOptions(arguments).error.isEmpty()) << arguments.join(' ').toStdString();
  }
}

TEST(SampleHostOptionsTest, PromptCommandsAreTheActionsWithoutDashes) {
  // Every call below reuses these two, so each expectation has to stand right after the parse it
  // checks.
  HostAction action;
  QString error;
  ASSERT_TRUE(ParsePromptCommand("  press agenda:buildAgenda ", &action, &error));
  EXPECT_EQ(action.kind, HostAction::kPress);
  EXPECT_EQ(action.argument, "buildAgenda");
  ASSERT_TRUE(ParsePromptCommand("quit", &action, &error));
  // "quit" has no kind of its own name: it comes back as kPrompt.
  EXPECT_EQ(action.kind, HostAction::kPrompt);
  ASSERT_TRUE(ParsePromptCommand("wait 40", &action, &error));
  EXPECT_EQ(action.kind, HostAction::kWait);
  EXPECT_EQ(action.milliseconds, 40);
  EXPECT_FALSE(ParsePromptCommand("press", &action, &error));
  EXPECT_EQ(error, "press wants ADDIN:CONTROL");
  // What is not a command at the prompt is called unknown.
  for (const char* unknown : {"prompt", "frobnicate now", "--save"}) {
    EXPECT_FALSE(ParsePromptCommand(unknown, &action, &error)) << unknown;
    // The message quotes the first word alone, which section(' ', 0, 0) cuts out: "frobnicate now"
    // is reported as "frobnicate".
    EXPECT_TRUE(error.startsWith(QString("unknown command \"%1\"").arg(QString(unknown).section(' ', 0, 0))))
        << error.toStdString();
  }
}

TEST(SampleHostRibbonLayoutTest, ControlsComeInDocumentOrderWithTheirCallbacks) {
  // Tabs and groups are listed as controls too, while customUI, ribbon and tabs are left out, so
  // this text gives four entries. Depth counts from the tab at 0, which puts the button at 2.
  const RibbonLayout layout = ReadRibbonLayout(
      "<customUI onLoad='loaded'><ribbon><tabs><tab id='t' label='Tab'><group id='g' label='Group'>"
      "<button id='b' label='Go' onAction='go'/><labelControl id='l' getLabel='labelOf'/>"
      "</group></tab></tabs></ribbon></customUI>");
  EXPECT_TRUE(layout.error.isEmpty());
  EXPECT_EQ(layout.on_load, "loaded");
  ASSERT_EQ(layout.controls.size(), 4u);
  // The labelControl expects an empty label, since its text has only a getLabel callback, which
  // reading the layout records but does not run.
  const struct {
    const char* kind;
    const char* id;
    const char* label;
    int depth;
  } expected[] = {
      {"tab", "t", "Tab", 0}, {"group", "g", "Group", 1}, {"button", "b", "Go", 2}, {"labelControl", "l", "", 2}};
  // The size check above keeps this index inside the four expected rows.
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    EXPECT_EQ(layout.controls[i].kind, expected[i].kind);
    EXPECT_EQ(layout.controls[i].id, expected[i].id);
    EXPECT_EQ(layout.controls[i].label, expected[i].label);
    EXPECT_EQ(layout.controls[i].depth, expected[i].depth);
  }
  EXPECT_EQ(layout.controls[2].callbacks.value("onAction"), "go");
  EXPECT_EQ(layout.controls[3].callbacks.value("getLabel"), "labelOf");
}

TEST(SampleHostRibbonLayoutTest, BrokenTextIsReported) {
  EXPECT_FALSE(ReadRibbonLayout("<customUI><ribbon>").error.isEmpty());
}

// Ignores what the model raises. Answering false to the two Before events means no veto, so the
// model may go on.
class SilentEvents : public presmodel::ModelEvents {
 public:
  void NewPresentation(IDispatch*) override {}
  void PresentationOpen(IDispatch*) override {}
  void PresentationSave(IDispatch*) override {}
  void WindowActivate(IDispatch*, IDispatch*) override {}
  bool PresentationBeforeClose(IDispatch*) override { return false; }
  bool PresentationBeforeSave(IDispatch*) override { return false; }
  void Note(const QString&) override {}
};

TEST(SampleHostPresentationTextTest, SlidesShapesAndParagraphsAreListed) {
  SilentEvents events;
  auto* application = new presmodel::ModelApplication(events, nullptr);
  // Create already supplies a slide with a title and a subtitle, which is why the test reaches
  // at(0) and at(1) without adding anything.
  presmodel::ModelPresentation* presentation = application->presentations()->Create("Deck", false, false);
  presmodel::ModelShapes& shapes = *presentation->slides()->at(0)->shapes();
  shapes.at(0)->set_text("Hello");
  // A carriage return parts paragraphs. The second one is printed on a line of its own, indented
  // 17 columns to stand under the first, after the label.
  shapes.at(1)->set_text("one\rtwo");
  EXPECT_EQ(PresentationText(*application).toStdString(),
            "Presentation \"Deck\": 1 slide(s), not saved\n"
            "  Slide 1 (2 shape(s))\n"
            "    [Title 1] Hello\n"
            "    [Subtitle 2] one\n"
            "                 two");
  application->Clear();
  // Drops the reference that came with new; Clear has emptied the application before that.
  application->Release();
}

// Only the one known-harmless message is dropped; every other still shows.
TEST(SampleHostQtMessagesTest, OnlyTheKnownHarmlessMessageIsDropped) {
  EXPECT_TRUE(IsHarmlessQtMessage("This plugin does not support propagateSizeHints()"));
  // The first text only extends the dropped message and the second shares its beginning, so
  // matching by prefix would fail here. Empty text is shown as well.
  for (const char* shown :
       {"This plugin does not support propagateSizeHints() for this window", "This plugin does not support raise()",
        "QWidget::setLayout: Attempting to set a layout", ""}) {
    EXPECT_FALSE(IsHarmlessQtMessage(shown)) << shown;
  }
}

}  // namespace
}  // namespace preshost

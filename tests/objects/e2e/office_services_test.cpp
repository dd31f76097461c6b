// The help and server services of the shared office model end to end: the
// file dialog with its filters and selected items, a presentation's sync
// state, workflow tasks and templates and server policy, and the assistant
// with its balloons, the answer wizard and the help service, reached by page
// scripts from the application and its presentation. Each case states what
// reached the host doubles and what the script saw.
#include <gtest/gtest.h>

#include "platform/com/variant_holder.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace office = hostom::office;

// The service doubles, wired below the model's application and presentation
// as a host hands them out, and named in the model's calls after its own.
struct OfficeServiceDoubles {
  // Names the doubles in the model and then sets the replies that lead to them, so a page script
  // reaches a double by the same chain of reads and calls it would use with a host. The model's
  // app and pres doubles must exist already, because replies are set on them too.
  explicit OfficeServiceDoubles(ObjectModel& model);

  // Start of the file dialog chain. The reply is set for the operation's name alone, so
  // FileDialog(1) in the page variables and FileDialog(3) in a row both give this one double; the
  // number shows only in the recorded call, as I4:3.
  DoubleRef<office::FileDialogDouble> dialog;
  DoubleRef<office::FileDialogFiltersDouble> filters;
  // Handed out by both Item and Add of the filters. Rows that read a string from it set
  // get_Description or get_Extensions themselves.
  DoubleRef<office::FileDialogFilterDouble> filter;
  // Nothing is wired below this one, since its Item gives a string and not an object. A row sets
  // the text itself: SetString("Item", u"a.pptx") makes selected.Item('1') give string:a.pptx.
  DoubleRef<office::FileDialogSelectedItemsDouble> selected;
  DoubleRef<office::SyncDouble> sync;
  DoubleRef<office::WorkflowTasksDouble> tasks;
  DoubleRef<office::WorkflowTaskDouble> task;
  DoubleRef<office::WorkflowTemplatesDouble> templates;
  // Appears as template in the expected calls. The field needs a longer name because template is a
  // C++ keyword.
  DoubleRef<office::WorkflowTemplateDouble> workflow_template;
  DoubleRef<office::ServerPolicyDouble> policy;
  DoubleRef<office::PolicyItemDouble> policy_item;
  // Besides its own rows, it serves as the object that get_Checkboxes and get_Labels reply with.
  // Which object that is does not matter there, as the script is expected to see null or undefined
  // in its place.
  DoubleRef<office::AssistantDouble> assistant;
  // Two of its properties tell success from failure in an unusual way: a get_Labels that succeeds
  // with an object reaches the script as null, while the same reply with E_FAIL reaches it as
  // undefined.
  DoubleRef<office::BalloonDouble> balloon;
  DoubleRef<office::AnswerWizardDouble> answer_wizard;
  DoubleRef<office::AnswerWizardFilesDouble> wizard_files;
  // Its rows check how omitted text is passed. ShowHelp() sends two empty strings, BSTR:'' twice,
  // and not the missing-argument value that the wizard calls send; SearchHelp needs its first
  // argument and fills only the second.
  DoubleRef<office::AssistanceDouble> assistance;
};

// The fields are constructed before this body runs, so unknown() can be taken from them in
// whatever order the wiring is written.
OfficeServiceDoubles::OfficeServiceDoubles(ObjectModel& model) {
  // The string is the prefix of the recorded calls and must match the rows' expected text letter
  // for letter: with "filter" below, a read is expected as filter.get_Description(). Renaming one
  // means changing the rows that expect it.
  model.Add("dialog", dialog);
  model.Add("filters", filters);
  model.Add("filter", filter);
  model.Add("selected", selected);
  model.Add("sync", sync);
  model.Add("tasks", tasks);
  model.Add("task", task);
  model.Add("templates", templates);
  model.Add("template", workflow_template);
  model.Add("policy", policy);
  model.Add("policyItem", policy_item);
  model.Add("assistant", assistant);
  model.Add("balloon", balloon);
  model.Add("answerWizard", answer_wizard);
  model.Add("wizardFiles", wizard_files);
  model.Add("assistance", assistance);
  // A reply is found by the host operation's name, so the key has to be the name seen in the
  // recorded calls. Plain property reads carry the get_ prefix, as get_Filters does below;
  // FileDialog takes an argument and is recorded without it, as app.FileDialog(I4:3).
  model.app->SetObject("FileDialog", dialog.unknown());
  dialog->SetObject("get_Filters", filters.unknown());
  dialog->SetObject("get_SelectedItems", selected.unknown());
  filters->SetObject("Item", filter.unknown());
  // Without this reply the rows that add a filter would have no object to hand the script, and
  // both filters.Add('Images', '*.png') and filters.Add(1, 2, 3) expect one.
  filters->SetObject("Add", filter.unknown());
  model.pres->SetObject("get_Sync", sync.unknown());
  // A method at the host, so the key has no get_ and scripts write the parentheses, unlike the
  // Sync read above. The page variables hold no tasks, so rows that use them walk through
  // pres.GetWorkflowTasks() and expect that call too.
  model.pres->SetObject("GetWorkflowTasks", tasks.unknown());
  // The single task answers for whatever position is asked. Item('2') and Item(1) reach the same
  // double, and only I4:2 or I4:1 in the recorded call tells them apart.
  tasks->SetObject("Item", task.unknown());
  model.pres->SetObject("GetWorkflowTemplates", templates.unknown());
  templates->SetObject("Item", workflow_template.unknown());
  model.pres->SetObject("get_ServerPolicy", policy.unknown());
  policy->SetObject("Item", policy_item.unknown());
  model.app->SetObject("get_Assistant", assistant.unknown());
  // The same balloon is behind the page's balloon variable and behind a new walk through
  // PresApplication().Assistant.NewBalloon, so a reply that a row sets on it holds for both ways
  // in.
  assistant->SetObject("get_NewBalloon", balloon.unknown());
  model.app->SetObject("get_AnswerWizard", answer_wizard.unknown());
  answer_wizard->SetObject("get_Files", wizard_files.unknown());
  model.app->SetObject("get_Assistance", assistance.unknown());
}

using ServiceCase = ModelCase<OfficeServiceDoubles>;

// The page variables of these cases, beside the model's own.
constexpr char kServiceVariables[] =
    "window.dialog = app.FileDialog(1); window.filters = dialog.Filters; window.selected = dialog.SelectedItems;"
    "window.sync = pres.Sync; window.policy = pres.ServerPolicy;"
    "window.assistant = app.Assistant; window.balloon = assistant.NewBalloon; window.assistance = app.Assistance;"
    "t.Record('ready');";

// Runs the rows of the three tables below through one test body. Googletest builds a new fixture
// for each row, so a reply that one row sets on the service doubles does not carry over to the
// next.
class OfficeServiceTest : public ObjectModelTest, public ::testing::WithParamInterface<ServiceCase> {
 protected:
  // The steps depend on their order: the base class prepares its part, the script fills the page
  // variables, and only then is the record of calls emptied.
  void SetUp() override {
    ObjectModelTest::SetUp();
    // The script records ready as its last statement, so getting it back shows that the
    // assignments before it ran through. A failed ASSERT leaves SetUp, and googletest then skips
    // the test body, so no row is judged with its variables unset.
    ASSERT_EQ(Run(page_, kServiceVariables), "ready");
    // Filling the variables has already called the host, with app.FileDialog and
    // dialog.get_Filters among others. Emptying the record here lets the row for dialog.Execute()
    // expect that one call, and the row for dialog.Show(1) expect an empty string. Moved above the
    // script, it would leave the setup calls in front of what the rows expect.
    model_.ClearCalls();
  }

  // Built from model_, which exists by then because a base class is constructed before the members
  // of the class derived from it. The wiring is therefore complete before SetUp runs a script that
  // walks it.
  OfficeServiceDoubles doubles_{model_};
};

// A row gives a name, a setup, a script, the calls expected at the host and the result expected in
// the script. The setup receives doubles_ to change their replies; nullptr keeps the wiring as it
// stands. Calls show each argument with its VARIANT type, so INT:1 and I4:1 are different
// outcomes.
TEST_P(OfficeServiceTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), doubles_); }

// The file dialog, its filters and its selected items.
const ServiceCase kFileDialogs[] = {
    {"FilterDescriptionFromTheApplication",
     [](OfficeServiceDoubles& d) { d.filter->SetString("get_Description", u"Images"); },
     "PresApplication().FileDialog(3).Filters.Item(1).Description",
     "app.FileDialog(I4:3) dialog.get_Filters() filters.Item(INT:1) filter.get_Description()", "string:Images"},
    {"ItemIsAStringProperty", [](OfficeServiceDoubles& d) { d.dialog->SetString("get_Item", u"a.pptx"); },
     "dialog.Item", "dialog.get_Item()", "string:a.pptx"},
    {"ItemWriteRefused", nullptr, "void (dialog.Item = 'b.pptx')", "", "refused"},
    {"FiltersWriteRefused", nullptr, "void (dialog.Filters = filters)", "", "refused"},
    {"SelectedItemsWriteRefused", nullptr, "void (dialog.SelectedItems = selected)", "", "refused"},
    {"DialogTypeWriteRefused", nullptr, "void (dialog.DialogType = 1)", "", "refused"},
    {"FilterIndexWrittenAsInt", nullptr, "void (dialog.FilterIndex = '2')", "dialog.put_FilterIndex(INT:2)",
     "undefined"},
    {"TitleWrittenAsAString", nullptr, "void (dialog.Title = 7)", "dialog.put_Title(BSTR:'7')", "undefined"},
    {"ShowGivesTheHostsNumber", [](OfficeServiceDoubles& d) { d.dialog->SetLong("Show", -1); }, "dialog.Show()",
     "dialog.Show()", "number:-1"},
    {"ShowWithAnArgumentRefused", nullptr, "dialog.Show(1)", "", "refused"},
    {"ExecuteGivesNull", nullptr, "dialog.Execute()", "dialog.Execute()", "null"},
    {"ExecuteWithAnArgumentRefused", nullptr, "dialog.Execute(1)", "", "refused"},
    {"FiltersAddWithTwoPassesMissing", nullptr, "filters.Add('Images', '*.png')",
     "filters.Add(BSTR:'Images',BSTR:'*.png',ERROR:80020004)", "object"},
    {"FiltersAddCoercesToStrings", nullptr, "filters.Add(1, 2, 3)", "filters.Add(BSTR:'1',BSTR:'2',I4:3)", "object"},
    {"FiltersAddWithOneRefused", nullptr, "filters.Add('Images')", "", "refused"},
    {"FiltersAddWithFourRefused", nullptr, "filters.Add('Images', '*.png', 1, 2)", "", "refused"},
    {"FiltersDeleteWithoutPositionPassesMissing", nullptr, "filters.Delete()", "filters.Delete(ERROR:80020004)",
     "null"},
    {"FiltersDeletePassesThePositionUnchanged", nullptr, "filters.Delete('2')", "filters.Delete(BSTR:'2')", "null"},
    {"FiltersDeleteWithTwoRefused", nullptr, "filters.Delete(1, 2)", "", "refused"},
    {"FiltersClearWithAnArgumentRefused", nullptr, "filters.Clear(1)", "", "refused"},
    {"FiltersItemWithoutPositionRefused", nullptr, "filters.Item()", "", "refused"},
    {"FiltersItemFromANumericString", nullptr, "filters.Item('2')", "filters.Item(INT:2)", "object"},
    {"FilterWriteRefused", nullptr, "void (filters.Item(1).Extensions = '*.png')", "filters.Item(INT:1)", "refused"},
    {"FilterReadAfterAHostFailureIsNull",
     [](OfficeServiceDoubles& d) { d.filter->SetString("get_Extensions", u"*.png", E_FAIL); },
     "filters.Item(1).Extensions", "filters.Item(INT:1) filter.get_Extensions()", "null"},
    {"SelectedItemIsTheHostsString", [](OfficeServiceDoubles& d) { d.selected->SetString("Item", u"a.pptx"); },
     "selected.Item('1')", "selected.Item(INT:1)", "string:a.pptx"},
    {"SelectedItemWithoutPositionRefused", nullptr, "selected.Item()", "", "refused"},
    {"SelectedItemsCount", [](OfficeServiceDoubles& d) { d.selected->SetLong("get_Count", 2); }, "selected.Count",
     "selected.get_Count()", "number:2"},
    {"SelectedItemsCountWriteRefused", nullptr, "void (selected.Count = 1)", "", "refused"},
};

// An empty calls string means the refusal came before the host was reached. Where the script walks
// first, as in filters.Item(1).Extensions = '*.png', the walk is recorded and the write is not.
// Item converts its position, so '2' arrives as INT:2, while Delete passes BSTR:'2' as given. An
// omitted optional argument arrives as ERROR:80020004, which is DISP_E_PARAMNOTFOUND. The void in
// write rows turns a write that goes through into undefined, so the result is not the assigned
// value.
INSTANTIATE_TEST_SUITE_P(FileDialogs, OfficeServiceTest, ::testing::ValuesIn(kFileDialogs), CaseName());

// A presentation's sync state, workflow tasks and templates, and server policy.
const ServiceCase kSyncWorkflowPolicy[] = {
    {"SyncStatusFromTheApplication", [](OfficeServiceDoubles& d) { d.sync->SetLong("get_Status", 2); },
     "PresApplication().ActivePresentation.Sync.Status",
     "app.get_ActivePresentation() pres.get_Sync() sync.get_Status()", "number:2"},
    {"SyncStatusWriteRefused", nullptr, "void (sync.Status = 1)", "", "refused"},
    {"OpenVersionFromANumericString", nullptr, "sync.OpenVersion('3')", "sync.OpenVersion(I4:3)", "null"},
    {"OpenVersionWithoutAnArgumentRefused", nullptr, "sync.OpenVersion()", "", "refused"},
    {"OpenVersionWithTwoRefused", nullptr, "sync.OpenVersion(1, 2)", "", "refused"},
    {"ResolveConflictPassesTheInteger", nullptr, "sync.ResolveConflict(true)", "sync.ResolveConflict(I4:-1)", "null"},
    {"GetUpdateCallsTheHost", nullptr, "sync.GetUpdate()", "sync.GetUpdate()", "null"},
    {"GetUpdateWithAnArgumentRefused", nullptr, "sync.GetUpdate(1)", "", "refused"},
    {"LastSyncTimeIsTheHostsVariant",
     [](OfficeServiceDoubles& d) { d.sync->SetString("get_LastSyncTime", u"yesterday"); }, "sync.LastSyncTime",
     "sync.get_LastSyncTime()", "string:yesterday"},
    {"LastSyncTimeOfADateIsNull",
     [](OfficeServiceDoubles& d) {
       VariantHolder date;
       // The tag must agree with the union member written next, because a reader of a VARIANT
       // chooses the member by vt.
       date->vt = VT_DATE;
       // A DATE is a double that counts days, so .5 stands for noon. With a value other than zero,
       // the expected null cannot be put down to an empty date.
       date->date = 45000.5;
       // The call succeeds with S_OK, so the null comes from the VT_DATE type and not from a
       // failed read. The row before this one reads a string through the same property and does
       // get it.
       d.sync->SetReply("get_LastSyncTime", S_OK, *date);
     },
     "sync.LastSyncTime", "sync.get_LastSyncTime()", "null"},
    {"TaskDueDateFromTheApplication", [](OfficeServiceDoubles& d) { d.task->SetDouble("get_DueDate", 1.5); },
     "PresApplication().ActivePresentation.GetWorkflowTasks().Item('2').DueDate",
     "app.get_ActivePresentation() pres.GetWorkflowTasks() tasks.Item(I4:2) task.get_DueDate()", "number:1.5"},
    // A double at the host, so no digit is lost to a float on the way.
    {"TaskCreatedDateKeepsEveryDigit", [](OfficeServiceDoubles& d) { d.task->SetDouble("get_CreatedDate", 45000.1); },
     "pres.GetWorkflowTasks().Item(1).CreatedDate", "pres.GetWorkflowTasks() tasks.Item(I4:1) task.get_CreatedDate()",
     "number:45000.1"},
    {"TasksItemWithoutPositionRefused", nullptr, "pres.GetWorkflowTasks().Item()", "pres.GetWorkflowTasks()",
     "refused"},
    {"TasksItemWithTwoRefused", nullptr, "pres.GetWorkflowTasks().Item(1, 2)", "pres.GetWorkflowTasks()", "refused"},
    {"TaskShowGivesTheHostsNumber", [](OfficeServiceDoubles& d) { d.task->SetLong("Show", 1); },
     "pres.GetWorkflowTasks().Item(1).Show()", "pres.GetWorkflowTasks() tasks.Item(I4:1) task.Show()", "number:1"},
    {"TaskShowFailureIsNull", [](OfficeServiceDoubles& d) { d.task->SetLong("Show", 1, E_FAIL); },
     "pres.GetWorkflowTasks().Item(1).Show()", "pres.GetWorkflowTasks() tasks.Item(I4:1) task.Show()", "null"},
    {"TaskNameWriteRefused", nullptr, "void (pres.GetWorkflowTasks().Item(1).Name = 'x')",
     "pres.GetWorkflowTasks() tasks.Item(I4:1)", "refused"},
    {"TemplateNameFromTheApplication",
     [](OfficeServiceDoubles& d) { d.workflow_template->SetString("get_Name", u"Approval"); },
     "PresApplication().ActivePresentation.GetWorkflowTemplates().Item(1).Name",
     "app.get_ActivePresentation() pres.GetWorkflowTemplates() templates.Item(I4:1) template.get_Name()",
     "string:Approval"},
    {"TemplateShowGivesTheHostsNumber", [](OfficeServiceDoubles& d) { d.workflow_template->SetLong("Show", 3); },
     "pres.GetWorkflowTemplates().Item('1').Show()", "pres.GetWorkflowTemplates() templates.Item(I4:1) template.Show()",
     "number:3"},
    {"TemplatesItemFromAWordRefused", nullptr, "pres.GetWorkflowTemplates().Item('one')", "pres.GetWorkflowTemplates()",
     "refused"},
    {"PolicyItemDataFromTheApplication", [](OfficeServiceDoubles& d) { d.policy_item->SetString("get_Data", u"30"); },
     "PresApplication().ActivePresentation.ServerPolicy.Item(1).Data",
     "app.get_ActivePresentation() pres.get_ServerPolicy() policy.Item(I4:1) policyItem.get_Data()", "string:30"},
    {"PolicyItemByAStringUnchanged", nullptr, "policy.Item('2')", "policy.Item(BSTR:'2')", "object"},
    {"PolicyItemWithoutAnArgumentRefused", nullptr, "policy.Item()", "", "refused"},
    {"PolicyItemWriteRefused", nullptr, "void (policy.Item(1).Data = 'x')", "policy.Item(I4:1)", "refused"},
    {"BlockPreviewIsABoolean", [](OfficeServiceDoubles& d) { d.policy->SetBool("get_BlockPreview", true); },
     "policy.BlockPreview", "policy.get_BlockPreview()", "boolean:true"},
};

// How a string argument arrives depends on the member: tasks.Item('2') converts it to I4:2,
// templates.Item('one') is refused because a word gives no number, and policy.Item('2') passes
// BSTR:'2' unchanged. ResolveConflict(true) arrives as I4:-1, the value of VARIANT_TRUE, and not
// as 1. DueDate and CreatedDate are doubles at the host and so give numbers, where the VT_DATE of
// LastSyncTime gives null. A task's Show that fails gives null even though its reply holds 1.
INSTANTIATE_TEST_SUITE_P(SyncWorkflowPolicy, OfficeServiceTest, ::testing::ValuesIn(kSyncWorkflowPolicy), CaseName());

// The assistant and its balloons, the answer wizard and the help service.
const ServiceCase kAssistant[] = {
    {"BalloonShownFromTheApplication", [](OfficeServiceDoubles& d) { d.balloon->SetLong("Show", 1); },
     "PresApplication().Assistant.NewBalloon.Show()", "app.get_Assistant() assistant.get_NewBalloon() balloon.Show()",
     "number:1"},
    {"DoAlertPassesSevenInOrder", [](OfficeServiceDoubles& d) { d.assistant->SetLong("DoAlert", 4); },
     "assistant.DoAlert('Title', 'Text', '1', 2, 3, 4, 1)",
     "assistant.DoAlert(BSTR:'Title',BSTR:'Text',I4:1,I4:2,I4:3,I4:4,BOOL:-1)", "number:4"},
    {"DoAlertWithSixRefused", nullptr, "assistant.DoAlert('Title', 'Text', 1, 2, 3, 4)", "", "refused"},
    {"DoAlertWithEightRefused", nullptr, "assistant.DoAlert('Title', 'Text', 1, 2, 3, 4, true, 5)", "", "refused"},
    {"DoAlertWithAWordForANumberRefused", nullptr, "assistant.DoAlert('Title', 'Text', 'one', 2, 3, 4, true)", "",
     "refused"},
    {"StartWizardWithThreePassesSixMissing", [](OfficeServiceDoubles& d) { d.assistant->SetLong("StartWizard", 12); },
     "assistant.StartWizard(1, 'Wizard', '7')",
     "assistant.StartWizard(BOOL:-1,BSTR:'Wizard',I4:7,ERROR:80020004,ERROR:80020004,ERROR:80020004,"
     "ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "number:12"},
    {"StartWizardPassesFurtherValuesUnchanged", nullptr, "assistant.StartWizard(false, 'Wizard', 1, '2', 2.5)",
     "assistant.StartWizard(BOOL:0,BSTR:'Wizard',I4:1,BSTR:'2',R8:2.5,ERROR:80020004,ERROR:80020004,"
     "ERROR:80020004,ERROR:80020004)",
     "number:0"},
    {"StartWizardFailureIsNull", [](OfficeServiceDoubles& d) { d.assistant->SetLong("StartWizard", 12, E_FAIL); },
     "assistant.StartWizard(true, 'Wizard', 1, 1, 2, 3, 4, 5, 6)",
     "assistant.StartWizard(BOOL:-1,BSTR:'Wizard',I4:1,I4:1,I4:2,I4:3,I4:4,I4:5,I4:6)", "null"},
    {"StartWizardWithTwoRefused", nullptr, "assistant.StartWizard(true, 'Wizard')", "", "refused"},
    {"StartWizardWithTenRefused", nullptr, "assistant.StartWizard(true, 'Wizard', 1, 1, 2, 3, 4, 5, 6, 7)", "",
     "refused"},
    {"EndWizardWithTwoPassesMissing", nullptr, "assistant.EndWizard(5, true)",
     "assistant.EndWizard(I4:5,BOOL:-1,ERROR:80020004)", "null"},
    {"EndWizardWithOneRefused", nullptr, "assistant.EndWizard(5)", "", "refused"},
    {"ActivateWizardTakesTwoIntegers", nullptr, "assistant.ActivateWizard(5, '2', 'back')",
     "assistant.ActivateWizard(I4:5,I4:2,BSTR:'back')", "null"},
    {"ActivateWizardWithFourRefused", nullptr, "assistant.ActivateWizard(5, 2, 3, 4)", "", "refused"},
    {"MoveTakesTwoInts", nullptr, "assistant.Move('10', 20)", "assistant.Move(INT:10,INT:20)", "null"},
    {"MoveWithOneRefused", nullptr, "assistant.Move(10)", "", "refused"},
    {"TopWrittenAsInt", nullptr, "void (assistant.Top = '12')", "assistant.put_Top(INT:12)", "undefined"},
    {"TopReadsTheHostsNumber", [](OfficeServiceDoubles& d) { d.assistant->SetLong("get_Top", 12); }, "assistant.Top",
     "assistant.get_Top()", "number:12"},
    {"VisibleFromANumber", nullptr, "void (assistant.Visible = 1)", "assistant.put_Visible(BOOL:-1)", "undefined"},
    {"AssistWithHelpReadsABoolean", [](OfficeServiceDoubles& d) { d.assistant->SetBool("get_AssistWithHelp", true); },
     "assistant.AssistWithHelp", "assistant.get_AssistWithHelp()", "boolean:true"},
    {"ItemIsAStringProperty", [](OfficeServiceDoubles& d) { d.assistant->SetString("get_Item", u"Clippit"); },
     "assistant.Item", "assistant.get_Item()", "string:Clippit"},
    {"ItemWriteRefused", nullptr, "void (assistant.Item = 'x')", "", "refused"},
    {"NameWriteRefused", nullptr, "void (assistant.Name = 'x')", "", "refused"},
    {"BalloonErrorWriteRefused", nullptr, "void (assistant.BalloonError = 1)", "", "refused"},
    {"NewBalloonWriteRefused", nullptr, "void (assistant.NewBalloon = balloon)", "", "refused"},
    {"ResetTipsWithAnArgumentRefused", nullptr, "assistant.ResetTips(1)", "", "refused"},
    {"CheckboxesAreNullThoughTheHostGivesAnObject",
     [](OfficeServiceDoubles& d) { d.balloon->SetObject("get_Checkboxes", d.assistant.unknown()); },
     "balloon.Checkboxes", "balloon.get_Checkboxes()", "null"},
    {"LabelsAreNullThoughTheHostGivesAnObject",
     [](OfficeServiceDoubles& d) { d.balloon->SetObject("get_Labels", d.assistant.unknown()); }, "balloon.Labels",
     "balloon.get_Labels()", "null"},
    {"LabelsOfAFailedReadAreUndefined",
     [](OfficeServiceDoubles& d) { d.balloon->SetObject("get_Labels", d.assistant.unknown(), E_FAIL); },
     "balloon.Labels", "balloon.get_Labels()", "undefined"},
    {"CallbackIsAPlainString", nullptr, "void (balloon.Callback = 'onClose')", "balloon.put_Callback(BSTR:'onClose')",
     "undefined"},
    {"HeadingReadsTheHostsString", [](OfficeServiceDoubles& d) { d.balloon->SetString("get_Heading", u"Tip"); },
     "balloon.Heading", "balloon.get_Heading()", "string:Tip"},
    {"SetAvoidRectangleTakesFourInts", nullptr, "balloon.SetAvoidRectangle(1, '2', 3, 4)",
     "balloon.SetAvoidRectangle(INT:1,INT:2,INT:3,INT:4)", "null"},
    {"SetAvoidRectangleWithThreeRefused", nullptr, "balloon.SetAvoidRectangle(1, 2, 3)", "", "refused"},
    {"BalloonNameWriteRefused", nullptr, "void (balloon.Name = 'x')", "", "refused"},
    {"WizardFileFromTheApplication", [](OfficeServiceDoubles& d) { d.wizard_files->SetString("Item", u"a.aw"); },
     "PresApplication().AnswerWizard.Files.Item(1)",
     "app.get_AnswerWizard() answerWizard.get_Files() "
     "wizardFiles.Item(INT:1)",
     "string:a.aw"},
    {"WizardFilesItemWithoutPositionRefused", nullptr, "app.AnswerWizard.Files.Item()",
     "app.get_AnswerWizard() answerWizard.get_Files()", "refused"},
    {"WizardFilesAddCoercesToAString", nullptr, "app.AnswerWizard.Files.Add(5)",
     "app.get_AnswerWizard() answerWizard.get_Files() wizardFiles.Add(BSTR:'5')", "null"},
    {"ClearFileListCallsTheHost", nullptr, "app.AnswerWizard.ClearFileList()",
     "app.get_AnswerWizard() answerWizard.ClearFileList()", "null"},
    {"WizardFilesWriteRefused", nullptr, "void (app.AnswerWizard.Files = 1)", "app.get_AnswerWizard()", "refused"},
    {"ShowHelpWithoutArgumentsPassesEmptyStrings", nullptr, "PresApplication().Assistance.ShowHelp()",
     "app.get_Assistance() assistance.ShowHelp(BSTR:'',BSTR:'')", "null"},
    {"ShowHelpWithThreeRefused", nullptr, "assistance.ShowHelp('a', 'b', 'c')", "", "refused"},
    {"SearchHelpWithoutArgumentsRefused", nullptr, "assistance.SearchHelp()", "", "refused"},
    {"SearchHelpPassesAnEmptySecondString", nullptr, "assistance.SearchHelp(7)",
     "assistance.SearchHelp(BSTR:'7',BSTR:'')", "null"},
    {"SetDefaultContextWithoutArgumentRefused", nullptr, "assistance.SetDefaultContext()", "", "refused"},
    {"ClearDefaultContextPassesTheString", nullptr, "assistance.ClearDefaultContext('ctx')",
     "assistance.ClearDefaultContext(BSTR:'ctx')", "null"},
};

// The rows fix the argument counts at both ends. StartWizard accepts three to nine and fills the
// rest with the missing value: three given leave six, five given leave four, and two or ten are
// refused. DoAlert takes exactly seven, EndWizard two or three. The leading positions are
// converted, so StartWizard(1, 'Wizard', '7') sends BOOL:-1 and I4:7, while later ones keep their
// type, '2' as BSTR:'2' and 2.5 as R8:2.5.
INSTANTIATE_TEST_SUITE_P(Assistant, OfficeServiceTest, ::testing::ValuesIn(kAssistant), CaseName());

}  // namespace
}  // namespace objects_e2e

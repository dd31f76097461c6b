// The document services of the shared office model, end to end: command bars
// and their controls, COM add-ins and language settings, custom XML parts and
// nodes, library versions and the HTML project, file search, signatures,
// permissions, shared workspaces, debug options, the new-file list and the
// web-page fonts, reached by page scripts from the application and its
// presentation. Each case states what reached the host doubles and what the
// script saw.
#include <gtest/gtest.h>

#include "platform/com/variant_holder.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace office = hostom::office;
namespace pres = hostom::pres;

// The service doubles, wired below the model's application, command bars,
// COM add-ins and presentation as a host hands them out, and named in the
// model's calls after its own doubles.
struct ServiceDoubles {
  // The doubles are built as members before the constructor body runs, so the body may register
  // and link them in whatever order it likes. The links it sets are defaults: a row can set the
  // same reply name again for its own case, as the row does that makes get_OwnerDocument of the
  // child answer null.
  explicit ServiceDoubles(ObjectModel& model);

  DoubleRef<office::CommandBarDouble> bar;
  DoubleRef<office::COMAddInDouble> add_in;
  DoubleRef<office::LanguageSettingsDouble> languages;
  // Serves as the answer of ActionControl, of its own get_Control and Copy, and of Add on the
  // collection. A row therefore tells these routes apart by the recorded calls, not by the object
  // that comes back.
  DoubleRef<office::CommandBarControlDouble> control;
  DoubleRef<office::CommandBarControlsDouble> controls;
  DoubleRef<office::CustomXMLPartsDouble> parts;
  DoubleRef<office::CustomXMLPartDouble> part;
  // Stands for the document element. It is also borrowed as an object of a different interface, to
  // show that control.Control gives null for an object that is not a control.
  DoubleRef<office::CustomXMLNodeDouble> node;
  // A second double of the same class as node, registered under its own name, so that the recorded
  // calls tell parent from child. In InsertNodeBefore the receiver shows up as node and the
  // sibling argument as child.
  DoubleRef<office::CustomXMLNodeDouble> child;
  DoubleRef<office::CustomXMLNodesDouble> nodes;
  DoubleRef<office::FileSearchDouble> file_search;
  DoubleRef<office::FoundFilesDouble> found;
  DoubleRef<office::PropertyTestsDouble> tests;
  DoubleRef<office::PropertyTestDouble> test;
  DoubleRef<office::SearchFoldersDouble> search_folders;
  DoubleRef<office::SearchScopesDouble> scopes;
  DoubleRef<office::SearchScopeDouble> scope;
  DoubleRef<office::ScopeFolderDouble> scope_folder;
  DoubleRef<office::SignatureSetDouble> signatures;
  DoubleRef<office::SignatureDouble> signature;
  DoubleRef<office::SignatureInfoDouble> info;
  // Besides being the answer of signature.Setup, this is the object the signature rows pass as an
  // argument, either as a picture or as the subject of a certificate call.
  DoubleRef<office::SignatureSetupDouble> setup;
  DoubleRef<office::PictureDispDouble> picture;
  DoubleRef<office::PermissionDouble> permission;
  DoubleRef<office::UserPermissionDouble> user;
  DoubleRef<office::SharedWorkspaceDouble> workspace;
  DoubleRef<office::SharedWorkspaceTasksDouble> tasks;
  DoubleRef<office::SharedWorkspaceTaskDouble> task;
  // Unlike tasks and folders, members and files get no Item reply in the constructor. The rows use
  // just their Add, whose script result is null.
  DoubleRef<office::SharedWorkspaceMembersDouble> members;
  DoubleRef<office::SharedWorkspaceFilesDouble> files;
  DoubleRef<office::SharedWorkspaceFoldersDouble> folders;
  DoubleRef<office::SharedWorkspaceFolderDouble> folder;
  DoubleRef<office::DocumentLibraryVersionsDouble> versions;
  DoubleRef<office::DocumentLibraryVersionDouble> version;
  DoubleRef<office::HTMLProjectDouble> project;
  DoubleRef<office::HTMLProjectItemsDouble> project_items;
  DoubleRef<office::HTMLProjectItemDouble> project_item;
  DoubleRef<office::MsoDebugOptionsDouble> debug_options;
  // Doubles as an arbitrary host object in the UnitTestManager row, where it is handed out and the
  // script must still read null.
  DoubleRef<office::NewFileDouble> new_file;
  // Comes from the presentation namespace, while the fonts collection and the font below it are
  // office types.
  DoubleRef<pres::DefaultWebOptionsDouble> web_options;
  DoubleRef<office::WebPageFontsDouble> web_fonts;
  DoubleRef<office::WebPageFontDouble> web_font;
};

// Works in two passes: first every double is registered with the model under the name that the
// expected calls use, then the replies are set that lead a script from the application, the
// command bars, the add-ins or the presentation down to each double. A new service needs both, the
// name for its recorded calls and arguments, and the link that makes it reachable.
ServiceDoubles::ServiceDoubles(ObjectModel& model) {
  // The names must match the expected strings exactly, both before the dot and inside argument
  // lists: searchFolders.Add(scopeFolder) uses two of them. The order counts as well, since the
  // expected calls are grouped by double in the order of registration and are not in time order.
  model.Add("bar", bar);
  model.Add("addIn", add_in);
  model.Add("languages", languages);
  model.Add("control", control);
  model.Add("controls", controls);
  model.Add("parts", parts);
  // part is registered before node, and a row depends on it. In part.AddNode(node, 'n', 'u',
  // node.FirstChild, '2', 5) the script evaluates node.FirstChild before it calls AddNode, yet the
  // expected string lists part.AddNode first and node.get_FirstChild() last.
  model.Add("part", part);
  model.Add("node", node);
  model.Add("child", child);
  model.Add("nodes", nodes);
  model.Add("fileSearch", file_search);
  model.Add("found", found);
  model.Add("tests", tests);
  model.Add("test", test);
  // Registered ahead of scopes and scope, so the SearchFolders.Add row expects
  // searchFolders.Add(scopeFolder) before scopes.Item(INT:1), although the script must fetch the
  // scope folder before it can pass it on.
  model.Add("searchFolders", search_folders);
  model.Add("scopes", scopes);
  model.Add("scope", scope);
  model.Add("scopeFolder", scope_folder);
  model.Add("signatures", signatures);
  model.Add("signature", signature);
  model.Add("info", info);
  model.Add("setup", setup);
  model.Add("picture", picture);
  model.Add("permission", permission);
  model.Add("user", user);
  model.Add("workspace", workspace);
  model.Add("tasks", tasks);
  model.Add("task", task);
  model.Add("members", members);
  model.Add("files", files);
  model.Add("folders", folders);
  model.Add("folder", folder);
  model.Add("versions", versions);
  model.Add("version", version);
  model.Add("project", project);
  model.Add("projectItems", project_items);
  model.Add("projectItem", project_item);
  model.Add("debugOptions", debug_options);
  model.Add("newFile", new_file);
  model.Add("webOptions", web_options);
  model.Add("webFonts", web_fonts);
  model.Add("webFont", web_font);
  // Item, ActiveMenuBar, Add and AddEx all answer with the one bar double. A row that creates a
  // bar can thus check the argument list on commandBars and see an object come back without
  // needing a second bar.
  model.command_bars->SetObject("Item", bar.unknown());
  model.command_bars->SetObject("get_ActiveMenuBar", bar.unknown());
  model.command_bars->SetObject("Add", bar.unknown());
  model.command_bars->SetObject("AddEx", bar.unknown());
  model.com_add_ins->SetObject("Item", add_in.unknown());
  model.app->SetObject("get_LanguageSettings", languages.unknown());
  // This getter is also read by the page variables during set-up, where its result becomes
  // window.control. Without this reply the control rows would have no control to start from.
  model.command_bars->SetObject("get_ActionControl", control.unknown());
  model.command_bars->SetObject("FindControls", controls.unknown());
  // The control answers with itself, which is enough to show that an object with the control
  // interface comes through as an object. One row replaces this reply with a node to show the
  // opposite result, null.
  control->SetObject("get_Control", control.unknown());
  control->SetObject("Copy", control.unknown());
  controls->SetObject("Add", control.unknown());
  model.pres->SetObject("get_CustomXMLParts", parts.unknown());
  parts->SetObject("Item", part.unknown());
  part->SetObject("get_DocumentElement", node.unknown());
  // FirstChild and ChildNodes.Item lead to the same child, so a row can reach it by either path
  // and the recorded calls show which one was taken.
  node->SetObject("get_FirstChild", child.unknown());
  node->SetObject("get_ChildNodes", nodes.unknown());
  nodes->SetObject("Item", child.unknown());
  // Closes the circle: from the presentation through part, node and child a script arrives at the
  // model's own presentation again. A name set on model.pres is then what OwnerDocument.Name must
  // read, which shows that the wrapper stands for that very object.
  child->SetObject("get_OwnerDocument", model.pres.unknown());
  model.app->SetObject("get_FileSearch", file_search.unknown());
  file_search->SetObject("get_FoundFiles", found.unknown());
  file_search->SetObject("get_PropertyTests", tests.unknown());
  file_search->SetObject("get_SearchFolders", search_folders.unknown());
  file_search->SetObject("get_SearchScopes", scopes.unknown());
  tests->SetObject("Item", test.unknown());
  scopes->SetObject("Item", scope.unknown());
  // The scope folder can be reached only through FileSearch, SearchScopes, Item and ScopeFolder,
  // so the row that passes it to SearchFolders.Add records that whole chain as well.
  scope->SetObject("get_ScopeFolder", scope_folder.unknown());
  model.pres->SetObject("get_Signatures", signatures.unknown());
  signatures->SetObject("Item", signature.unknown());
  signature->SetObject("get_Details", info.unknown());
  signature->SetObject("get_Setup", setup.unknown());
  // The shape belongs to the model and not to this struct. A row changes it through its model
  // argument, by making it stop answering its own interface.
  signature->SetObject("get_SignatureLineShape", model.office_shape.unknown());
  // A real picture object is supplied so that the null expected from reading SignatureImage says
  // something: the script reads null although the host did hand out an object.
  info->SetObject("get_SignatureImage", picture.unknown());
  model.pres->SetObject("get_Permission", permission.unknown());
  permission->SetObject("Item", user.unknown());
  model.pres->SetObject("get_SharedWorkspace", workspace.unknown());
  workspace->SetObject("get_Tasks", tasks.unknown());
  workspace->SetObject("get_Members", members.unknown());
  workspace->SetObject("get_Files", files.unknown());
  workspace->SetObject("get_Folders", folders.unknown());
  tasks->SetObject("Item", task.unknown());
  // Add answers with the same task as Item, so that Tasks.Add gives the script an object, unlike
  // the Add of members and files.
  tasks->SetObject("Add", task.unknown());
  folders->SetObject("Item", folder.unknown());
  model.pres->SetObject("get_DocumentLibraryVersions", versions.unknown());
  // Open and Restore of the version get no reply here. The rows that care set one themselves, once
  // with success and once with a failure code, because the script sees the two differently.
  versions->SetObject("Item", version.unknown());
  model.pres->SetObject("get_HTMLProject", project.unknown());
  project->SetObject("get_HTMLProjectItems", project_items.unknown());
  project_items->SetObject("Item", project_item.unknown());
  model.app->SetObject("get_MsoDebugOptions", debug_options.unknown());
  model.app->SetObject("get_NewPresentation", new_file.unknown());
  model.app->SetObject("get_DefaultWebOptions", web_options.unknown());
  // The fonts hang below the web options and not directly below the application, so each font row
  // expects get_DefaultWebOptions and get_Fonts before webFonts.Item.
  web_options->SetObject("get_Fonts", web_fonts.unknown());
  web_fonts->SetObject("Item", web_font.unknown());
}

// The page variables of these cases, beside the model's own.
constexpr char kServiceVariables[] =
    "window.control = commandBars.ActionControl;"
    "window.part = pres.CustomXMLParts.Item(1); window.node = part.DocumentElement;"
    "window.fileSearch = app.FileSearch;"
    "window.signature = pres.Signatures.Item(1); window.info = signature.Details;"
    "window.permission = pres.Permission; window.workspace = pres.SharedWorkspace;"
    "window.bar = commandBars.Item(1); window.version = pres.DocumentLibraryVersions.Item(1);"
    "window.project = pres.HTMLProject;"
    "t.Record('ready');";

using ServiceCase = ModelCase<ServiceDoubles, ObjectModel>;

// GoogleTest builds a new fixture for every row of every table, so replies that a row's function
// changes, such as a shape that stops answering its interface, do not carry over into the next
// row. All tables share the one test body below and differ only in their data.
class DocumentServiceTest : public ObjectModelTest, public ::testing::WithParamInterface<ServiceCase> {
 protected:
  // The base class is complete before services_ is initialised, so model_ can be passed on here.
  // The links are then in place before SetUp runs the first script that follows them.
  DocumentServiceTest() : services_(model_) {}

  void SetUp() override {
    // Has to come first: the script run next relies on app, pres and commandBars, which it does
    // not define itself.
    ObjectModelTest::SetUp();
    // The script records 'ready' as its last statement, so this result shows that all assignments
    // before it went through. If it differs, the fatal assertion ends SetUp and GoogleTest skips
    // the test body, which would otherwise fail on undefined variables with a misleading message.
    ASSERT_EQ(Run(page_, kServiceVariables), "ready");
    // Filling the page variables calls the host too, for example
    // pres.get_DocumentLibraryVersions() and versions.Item(I4:1) for window.version. Clearing
    // these calls lets a row such as version.Restore() expect that single call and nothing from
    // the set-up.
    model_.ClearCalls();
  }

  // Handed to the row functions as their first argument. Being a member of the derived class, it
  // is built after model_ and destroyed before it.
  ServiceDoubles services_;
};

// A row holds its test name, an optional function that prepares the doubles, the script, the
// expected host calls and the expected result as the script sees it. An empty call string is a
// check in its own right: the script was turned down before anything reached the host. Assignments
// are wrapped in void, so a write that succeeds reads as undefined and not as the value assigned.
TEST_P(DocumentServiceTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), services_, model_); }

// Command bars, COM add-ins and language settings.
const ServiceCase kCommandBars[] = {
    {"BarHeightFromTheApplication", nullptr, "void (PresApplication().CommandBars.Item('Standard').Height = '12')",
     "app.get_CommandBars() commandBars.Item(BSTR:'Standard') bar.put_Height(INT:12)", "undefined"},
    {"BarHeightFromAWordRefused", nullptr, "void (bar.Height = 'tall')", "", "refused"},
    {"BarHeightReadsTheHostsNumber", [](ServiceDoubles& s, ObjectModel&) { s.bar->SetLong("get_Height", 30); },
     "bar.Height", "bar.get_Height()", "number:30"},
    {"ActiveMenuBarName", [](ServiceDoubles& s, ObjectModel&) { s.bar->SetString("get_Name", u"Menu Bar"); },
     "commandBars.ActiveMenuBar.Name", "commandBars.get_ActiveMenuBar() bar.get_Name()", "string:Menu Bar"},
    {"BarsAddWithoutArgumentsPassesFourMissing", nullptr, "commandBars.Add()",
     "commandBars.Add(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)", "object"},
    {"BarsAddWithFiveRefused", nullptr, "commandBars.Add(1, 2, 3, 4, 5)", "", "refused"},
    {"BarsAddExTakesFive", nullptr, "commandBars.AddEx('a', 2, 3, 4, 5)",
     "commandBars.AddEx(BSTR:'a',I4:2,I4:3,I4:4,I4:5)", "object"},
    {"BarsAddExWithSixRefused", nullptr, "commandBars.AddEx(1, 2, 3, 4, 5, 6)", "", "refused"},
    {"BarsItemWithoutArgumentRefused", nullptr, "commandBars.Item()", "", "refused"},
    {"BarsItemWithTwoRefused", nullptr, "commandBars.Item(1, 2)", "", "refused"},
    {"BarsCountWriteRefused", nullptr, "void (commandBars.Count = 1)", "", "refused"},
    {"ShowPopupWithoutArgumentsPassesTwoMissing", nullptr, "bar.ShowPopup()",
     "bar.ShowPopup(ERROR:80020004,ERROR:80020004)", "null"},
    {"ShowPopupWithThreeRefused", nullptr, "bar.ShowPopup(1, 2, 3)", "", "refused"},
    {"BarDeleteWithAnArgumentRefused", nullptr, "bar.Delete(1)", "", "refused"},
    {"BarResetWithAnArgumentRefused", nullptr, "bar.Reset(1)", "", "refused"},
    {"BarIndexWriteRefused", nullptr, "void (bar.Index = 2)", "", "refused"},
    {"BarControlsWriteRefused", nullptr, "void (bar.Controls = 1)", "", "refused"},
    {"AddInObjectIsNullThoughTheHostGivesAnObject",
     [](ServiceDoubles& s, ObjectModel&) { s.add_in->SetObject("get_Object", s.bar.unknown()); },
     "PresApplication().COMAddIns.Item('x').Object", "app.get_COMAddIns() comAddIns.Item(&BSTR:'x') addIn.get_Object()",
     "null"},
    {"AddInObjectWrittenUnqueried", nullptr, "void (comAddIns.Item(1).Object = shape)",
     "comAddIns.Item(&I4:1) addIn.put_Object(shape)", "undefined"},
    {"AddInObjectFromANumberRefused", nullptr, "void (comAddIns.Item(1).Object = 5)", "comAddIns.Item(&I4:1)",
     "refused"},
    {"AddInsItemWithoutArgumentRefused", nullptr, "comAddIns.Item()", "", "refused"},
    {"LanguageIdFromTheApplication", [](ServiceDoubles& s, ObjectModel&) { s.languages->SetLong("LanguageID", 1033); },
     "PresApplication().LanguageSettings.LanguageID('2')", "app.get_LanguageSettings() languages.LanguageID(I4:2)",
     "number:1033"},
    {"LanguageIdWithoutArgumentRefused", nullptr, "app.LanguageSettings.LanguageID()", "app.get_LanguageSettings()",
     "refused"},
    {"PreferredForEditingIsABoolean",
     [](ServiceDoubles& s, ObjectModel&) { s.languages->SetBool("LanguagePreferredForEditing", true); },
     "app.LanguageSettings.LanguagePreferredForEditing(1031)",
     "app.get_LanguageSettings() languages.LanguagePreferredForEditing(I4:1031)", "boolean:true"},
};

// Values are converted before the host is called: Height = '12' arrives as INT:12, while 'tall' is
// refused with no call at all. Each omitted optional argument arrives as ERROR:80020004, so Add()
// shows four of them and a fifth argument is refused. An ampersand marks a variant passed by
// address, as COMAddIns.Item does and CommandBars.Item does not. Getters that run before a refusal
// still count, so Object = 5 leaves comAddIns.Item(&I4:1) in the calls.
INSTANTIATE_TEST_SUITE_P(CommandBars, DocumentServiceTest, ::testing::ValuesIn(kCommandBars), CaseName());

// Command bar controls and their collections.
const ServiceCase kCommandBarControls[] = {
    {"CaptionFromTheApplication", [](ServiceDoubles& s, ObjectModel&) { s.control->SetString("get_Caption", u"Save"); },
     "PresApplication().CommandBars.ActionControl.Caption",
     "app.get_CommandBars() commandBars.get_ActionControl() control.get_Caption()", "string:Save"},
    {"ControlOfTheControlInterface", nullptr, "control.Control", "control.get_Control()", "object"},
    {"ControlOfAnotherInterfaceIsNull",
     [](ServiceDoubles& s, ObjectModel&) { s.control->SetObject("get_Control", s.node.unknown()); }, "control.Control",
     "control.get_Control()", "null"},
    {"CopyWithoutArgumentsPassesMissing", nullptr, "control.Copy()", "control.Copy(ERROR:80020004,ERROR:80020004)",
     "object"},
    {"CopyWithThreeRefused", nullptr, "control.Copy(1, 2, 3)", "", "refused"},
    {"ReservedCallsItsSlot", nullptr, "control.Reserved7()", "control.Reserved7()", "null"},
    {"ReservedWithAnArgumentRefused", nullptr, "control.Reserved1(1)", "", "refused"},
    {"WidthWrittenAsInt", nullptr, "void (control.Width = '12')", "control.put_Width(INT:12)", "undefined"},
    {"LeftWriteRefused", nullptr, "void (control.Left = 1)", "", "refused"},
    {"ControlsAddPassesFiveMissing", nullptr, "commandBars.FindControls().Add()",
     "commandBars.FindControls(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004) "
     "controls.Add(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "object"},
    {"ControlsItemWithoutItsPositionRefused", nullptr, "commandBars.FindControls().Item()",
     "commandBars.FindControls(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)", "refused"},
};

// FindControls takes up to four optional arguments and the Add of its result five, which is why
// one row lists four missing values and then five. Item() on that collection is refused, yet
// FindControls is still expected, because it ran first. Control hands back an object only if the
// host's object answers the control interface; the node in its place gives null, after the same
// host call.
INSTANTIATE_TEST_SUITE_P(CommandBarControls, DocumentServiceTest, ::testing::ValuesIn(kCommandBarControls), CaseName());

// Custom XML parts and nodes, and the presentation that owns them.
const ServiceCase kCustomXmlNodes[] = {
    {"OwnerDocumentIsThePresentation", [](ServiceDoubles&, ObjectModel& m) { m.pres->SetString("get_Name", u"Deck"); },
     "PresApplication().ActivePresentation.CustomXMLParts.Item(1).DocumentElement.FirstChild.OwnerDocument.Name",
     "app.get_ActivePresentation() pres.get_CustomXMLParts() pres.get_Name() parts.Item(I4:1) "
     "part.get_DocumentElement() node.get_FirstChild() child.get_OwnerDocument()",
     "string:Deck"},
    {"OwnerDocumentNullWhenTheHostHasNone",
     [](ServiceDoubles& s, ObjectModel&) { s.child->SetObject("get_OwnerDocument", nullptr); },
     "node.FirstChild.OwnerDocument", "node.get_FirstChild() child.get_OwnerDocument()", "null"},
    // The owner document is wrapped as the host hands it out, unqueried: an
    // object of another class still becomes a presentation wrapper, whose
    // members then make no host call.
    {"OwnerDocumentWrappedWithoutAQuery",
     [](ServiceDoubles& s, ObjectModel&) { s.child->SetObject("get_OwnerDocument", s.part.unknown()); },
     "node.FirstChild.OwnerDocument", "node.get_FirstChild() child.get_OwnerDocument()", "object"},
    {"OwnerDocumentOfAnotherClassReachesNoHost",
     [](ServiceDoubles& s, ObjectModel&) { s.child->SetObject("get_OwnerDocument", s.part.unknown()); },
     "node.FirstChild.OwnerDocument.Name", "node.get_FirstChild() child.get_OwnerDocument()", "null"},
    {"InsertNodeBeforeWithFourPassesANullSibling", nullptr, "node.InsertNodeBefore('n', 'u', 2, 'v')",
     "node.InsertNodeBefore(BSTR:'n',BSTR:'u',I4:2,BSTR:'v',null)", "null"},
    {"InsertNodeBeforeQueriesTheSibling", nullptr, "node.InsertNodeBefore('n', 'u', 1, 'v', node.FirstChild)",
     "node.get_FirstChild() node.InsertNodeBefore(BSTR:'n',BSTR:'u',I4:1,BSTR:'v',child)", "null"},
    {"SiblingFromANumberRefused", nullptr, "node.InsertNodeBefore('n', 'u', 1, 'v', 5)", "", "refused"},
    {"AppendChildNodeDefaults", nullptr, "node.AppendChildNode()", "node.AppendChildNode(BSTR:'',BSTR:'',I4:1,BSTR:'')",
     "null"},
    {"NodesItemFromANumericString", nullptr, "node.ChildNodes.Item('2')", "node.get_ChildNodes() nodes.Item(I4:2)",
     "object"},
    {"AddNodeWithTheParentOnlyPassesTheDefaults", nullptr, "part.AddNode(node)",
     "part.AddNode(node,BSTR:'',BSTR:'',null,I4:1,BSTR:'')", "null"},
    {"AddNodeQueriesTheSibling", nullptr, "part.AddNode(node, 'n', 'u', node.FirstChild, '2', 5)",
     "part.AddNode(node,BSTR:'n',BSTR:'u',child,I4:2,BSTR:'5') node.get_FirstChild()", "null"},
    {"AddNodeOfAnotherClassPassesNull", nullptr, "part.AddNode(part, 'n', 'u', pres)",
     "part.AddNode(null,BSTR:'n',BSTR:'u',null,I4:1,BSTR:'')", "null"},
    {"AddNodeWithoutArgumentsRefused", nullptr, "part.AddNode()", "", "refused"},
    {"AddNodeWithSevenRefused", nullptr, "part.AddNode(node, 'n', 'u', null, 1, 'v', 7)", "", "refused"},
    {"AddNodeFromANumberRefused", nullptr, "part.AddNode(5)", "", "refused"},
};

// Node arguments have three outcomes. An object of the node class goes through under its name, an
// object of another class becomes null and the call is still made, and a number is refused before
// the call. So AddNode(part, 'n', 'u', pres) reaches the host with null in both node places, while
// AddNode(5) never does. The other arguments are converted: in AddNode(node, 'n', 'u',
// node.FirstChild, '2', 5) the '2' becomes I4:2 and the 5 becomes BSTR:'5'. Left out, the node
// type is I4:1.
INSTANTIATE_TEST_SUITE_P(CustomXmlNodes, DocumentServiceTest, ::testing::ValuesIn(kCustomXmlNodes), CaseName());

// Library versions of the presentation and its HTML project.
const ServiceCase kVersionsAndProject[] = {
    {"VersionOpenIsNullThoughTheHostGivesAnObject",
     [](ServiceDoubles& s, ObjectModel& m) { s.version->SetObject("Open", m.pres.unknown()); },
     "PresApplication().ActivePresentation.DocumentLibraryVersions.Item('2').Open()",
     "app.get_ActivePresentation() pres.get_DocumentLibraryVersions() versions.Item(I4:2) version.Open()", "null"},
    {"VersionRestoreIsNullThoughTheHostGivesAnObject",
     [](ServiceDoubles& s, ObjectModel& m) { s.version->SetObject("Restore", m.pres.unknown()); }, "version.Restore()",
     "version.Restore()", "null"},
    {"VersionOpenOfAFailedCallIsUndefined",
     [](ServiceDoubles& s, ObjectModel& m) { s.version->SetObject("Open", m.pres.unknown(), E_FAIL); },
     "version.Open()", "version.Open()", "undefined"},
    {"VersionOpenWithAnArgumentRefused", nullptr, "version.Open(1)", "", "refused"},
    {"VersionRestoreWithAnArgumentRefused", nullptr, "version.Restore(1)", "", "refused"},
    {"VersionDeleteWithAnArgumentRefused", nullptr, "version.Delete(1)", "", "refused"},
    {"VersionsItemWithoutArgumentRefused", nullptr, "pres.DocumentLibraryVersions.Item()",
     "pres.get_DocumentLibraryVersions()", "refused"},
    {"VersionsItemWithTwoRefused", nullptr, "pres.DocumentLibraryVersions.Item(1, 2)",
     "pres.get_DocumentLibraryVersions()", "refused"},
    {"ModifiedOfADateIsNull",
     [](ServiceDoubles& s, ObjectModel&) {
       // The variant is put together by hand and set through SetReply, since the long, string,
       // bool and object setters used elsewhere in these tables do not express a date.
       VariantHolder date;
       // The tag has to agree with the union member filled in next, because a reader of the
       // variant picks the member by its tag.
       date->vt = VT_DATE;
       // An automation date counts days, with the time of day as the fraction, so .5 is noon. The
       // value is a valid, non-zero date, which means that the null the script reads comes from
       // the type and not from an empty reply.
       date->date = 45000.5;
       // The reply succeeds with S_OK, so the expected null is not the result of a failed call.
       // The row after this one shows the same property passing a string through unchanged.
       s.version->SetReply("get_Modified", S_OK, *date);
     },
     "version.Modified", "version.get_Modified()", "null"},
    {"ModifiedOfAStringComesThrough",
     [](ServiceDoubles& s, ObjectModel&) { s.version->SetString("get_Modified", u"today"); }, "version.Modified",
     "version.get_Modified()", "string:today"},
    {"RefreshProjectDefaultsToTrue", nullptr, "PresApplication().ActivePresentation.HTMLProject.RefreshProject()",
     "app.get_ActivePresentation() pres.get_HTMLProject() project.RefreshProject(BOOL:-1)", "null"},
    {"RefreshProjectGivenFalse", nullptr, "project.RefreshProject(false)", "project.RefreshProject(BOOL:0)", "null"},
    {"RefreshProjectWithTwoRefused", nullptr, "project.RefreshProject(true, true)", "", "refused"},
    {"RefreshDocumentDefaultsToTrue", nullptr, "project.RefreshDocument()", "project.RefreshDocument(BOOL:-1)", "null"},
    {"ProjectOpenDefaultsToZero", nullptr, "project.Open()", "project.Open(I4:0)", "null"},
    {"ProjectOpenFromAWordRefused", nullptr, "project.Open('view')", "", "refused"},
    {"ProjectItemByTheAddressOfACopy", nullptr, "project.HTMLProjectItems.Item('main')",
     "project.get_HTMLProjectItems() projectItems.Item(&BSTR:'main')", "object"},
    {"ProjectItemOpenDefaultsToZero", nullptr, "project.HTMLProjectItems.Item(1).Open()",
     "project.get_HTMLProjectItems() projectItems.Item(&I4:1) projectItem.Open(I4:0)", "null"},
    {"ProjectItemOpenFromAWordRefused", nullptr, "project.HTMLProjectItems.Item(1).Open('view')",
     "project.get_HTMLProjectItems() projectItems.Item(&I4:1)", "refused"},
    {"ProjectItemTextWrittenAsAString", nullptr, "void (project.HTMLProjectItems.Item(1).Text = 5)",
     "project.get_HTMLProjectItems() projectItems.Item(&I4:1) projectItem.put_Text(BSTR:'5')", "undefined"},
    {"ProjectItemNameWriteRefused", nullptr, "void (project.HTMLProjectItems.Item(1).Name = 'x')",
     "project.get_HTMLProjectItems() projectItems.Item(&I4:1)", "refused"},
};

// Open of a version separates success from failure: an object returned with success reads as null,
// while E_FAIL reads as undefined. Defaults are filled in before the host sees the call, so
// RefreshProject() sends BOOL:-1, the same form in which true arrives in other rows, and Open()
// sends I4:0. Project items are looked up by address, &BSTR:'main', but versions by a plain long,
// where '2' becomes I4:2. Writing Text = 5 sends the string '5'.
INSTANTIATE_TEST_SUITE_P(VersionsAndProject, DocumentServiceTest, ::testing::ValuesIn(kVersionsAndProject), CaseName());

// File search: found files, property tests, scopes and folders.
const ServiceCase kFileSearch[] = {
    {"FoundFileFromTheApplicationWithLocaleZero",
     [](ServiceDoubles& s, ObjectModel&) { s.found->SetString("Item", u"a.pptx"); },
     "PresApplication().FileSearch.FoundFiles.Item(1)",
     "app.get_FileSearch() fileSearch.get_FoundFiles() found.Item(INT:1,I4:0)", "string:a.pptx"},
    {"FoundFileFromAWordRefused", nullptr, "fileSearch.FoundFiles.Item('one')", "fileSearch.get_FoundFiles()",
     "refused"},
    {"PropertyTestWithLocaleZero", nullptr, "fileSearch.PropertyTests.Item('3')",
     "fileSearch.get_PropertyTests() tests.Item(INT:3,I4:0)", "object"},
    {"PropertyTestAddWithTwo", nullptr, "fileSearch.PropertyTests.Add('Author', 2)",
     "fileSearch.get_PropertyTests() tests.Add(BSTR:'Author',I4:2,ERROR:80020004,ERROR:80020004,I4:1)", "null"},
    {"SearchFolderAddQueriesTheScopeFolder", nullptr,
     "fileSearch.SearchFolders.Add(fileSearch.SearchScopes.Item(1).ScopeFolder)",
     "fileSearch.get_SearchFolders() fileSearch.get_SearchScopes() searchFolders.Add(scopeFolder) "
     "scopes.Item(INT:1) scope.get_ScopeFolder()",
     "null"},
    {"SearchFolderOfAnotherClassPassesNull", nullptr, "fileSearch.SearchFolders.Add(fileSearch)",
     "fileSearch.get_SearchFolders() searchFolders.Add(null)", "null"},
    {"SearchFolderFromANumberRefused", nullptr, "fileSearch.SearchFolders.Add(1)", "fileSearch.get_SearchFolders()",
     "refused"},
};

// Found files and property tests get a second argument that the script never gives, the locale
// I4:0, so Item('3') arrives as INT:3,I4:0. Add('Author', 2) is filled up to five arguments: two
// missing values and then I4:1, not a third missing value. As with the XML nodes, a search folder
// of another class is passed as null and a number is refused.
INSTANTIATE_TEST_SUITE_P(FileSearch, DocumentServiceTest, ::testing::ValuesIn(kFileSearch), CaseName());

// Signatures, their details and set-up.
const ServiceCase kSignatures[] = {
    {"SignatureImageFromThePresentationReadsNull", nullptr,
     "PresApplication().ActivePresentation.Signatures.Item(1).Details.SignatureImage",
     "app.get_ActivePresentation() pres.get_Signatures() signatures.Item(INT:1) signature.get_Details() "
     "info.get_SignatureImage()",
     "null"},
    {"SignatureImageWriteQueriesThePicture",
     [](ServiceDoubles& s, ObjectModel&) { s.setup->AlsoAnswer(office::PictureDisp::kIID); },
     "void (info.SignatureImage = signature.Setup)", "signature.get_Setup() info.put_SignatureImage(setup)",
     "undefined"},
    {"SignatureImageOfAnotherClassPassesNull", nullptr, "void (info.SignatureImage = signature.Setup)",
     "signature.get_Setup() info.put_SignatureImage(null)", "undefined"},
    {"SignatureImageFromANumberRefused", nullptr, "void (info.SignatureImage = 5)", "", "refused"},
    // The certificate methods take any object as the host's IUnknown, unqueried.
    {"CertificateShownForTheObjectItself", nullptr, "info.ShowSignatureCertificate(signature.Setup)",
     "signature.get_Setup() info.ShowSignatureCertificate(setup)", "null"},
    {"CertificateWithoutItsObjectRefused", nullptr, "info.ShowSignatureCertificate()", "", "refused"},
    {"CertificateFromANumberRefused", nullptr, "info.SelectSignatureCertificate(5)", "", "refused"},
    {"SignatureLineShapeOfTheShapeInterface", nullptr, "signature.SignatureLineShape",
     "signature.get_SignatureLineShape()", "object"},
    {"SignatureLineShapeOfAnotherInterfaceIsNull",
     [](ServiceDoubles&, ObjectModel& m) { m.office_shape->AnswerOwnInterface(false); }, "signature.SignatureLineShape",
     "signature.get_SignatureLineShape()", "null"},
    {"SignWithoutArgumentsPassesFourMissing", nullptr, "signature.Sign()",
     "signature.Sign(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)", "null"},
};

// Two rows run the same assignment of signature.Setup to SignatureImage. When the setup double
// also answers the picture interface it is passed as setup, otherwise the host receives null, so
// the interface query decides and not the wrapper's class. ShowSignatureCertificate passes the
// same object without that extra answer. For SignatureLineShape the query is made on the returned
// object: once the shape stops answering its own interface the script reads null.
INSTANTIATE_TEST_SUITE_P(Signatures, DocumentServiceTest, ::testing::ValuesIn(kSignatures), CaseName());

// Permissions of the users.
const ServiceCase kPermissions[] = {
    {"UserRightsFromThePresentation", nullptr,
     "void (PresApplication().ActivePresentation.Permission.Item('ann').Permission = '2')",
     "app.get_ActivePresentation() pres.get_Permission() permission.Item(BSTR:'ann') user.put_Permission(I4:2)",
     "undefined"},
    {"ExpirationDatePassedUncoerced", nullptr, "void (permission.Item(1).ExpirationDate = '2030-01-01')",
     "permission.Item(I4:1) user.put_ExpirationDate(BSTR:'2030-01-01')", "undefined"},
    {"UserIdWriteRefused", nullptr, "void (permission.Item(1).UserId = 'x')", "permission.Item(I4:1)", "refused"},
};

// Permission is converted to a long, so '2' arrives as I4:2, whereas ExpirationDate keeps the
// script's type and a date given as text stays a BSTR. Item accepts a name or a number and passes
// each in its own type. The refused write to UserId still shows permission.Item(I4:1), which ran
// before it.
INSTANTIATE_TEST_SUITE_P(Permissions, DocumentServiceTest, ::testing::ValuesIn(kPermissions), CaseName());

// The shared workspace and its collections.
const ServiceCase kSharedWorkspaces[] = {
    {"TaskAddedFromThePresentation", nullptr,
     "PresApplication().ActivePresentation.SharedWorkspace.Tasks.Add('Review')",
     "app.get_ActivePresentation() pres.get_SharedWorkspace() workspace.get_Tasks() "
     "tasks.Add(BSTR:'Review',ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "object"},
    {"TaskAddPassesFurtherValuesUnchanged", nullptr, "workspace.Tasks.Add('t', 'ann', 1, true, 2.5, 'd')",
     "workspace.get_Tasks() tasks.Add(BSTR:'t',BSTR:'ann',I4:1,BOOL:-1,R8:2.5,BSTR:'d')", "object"},
    {"TaskStatusFromANumericString", nullptr, "void (workspace.Tasks.Item(1).Status = '2')",
     "workspace.get_Tasks() tasks.Item(INT:1) task.put_Status(I4:2)", "undefined"},
    {"TaskCountWriteRefused", nullptr, "void (workspace.Tasks.Count = 1)", "workspace.get_Tasks()", "refused"},
    {"MembersAddWithTwoRefused", nullptr, "workspace.Members.Add('a@b.test', 'b.test')", "workspace.get_Members()",
     "refused"},
    {"MembersAddWithThreePassesMissing", nullptr, "workspace.Members.Add('a@b.test', 'b.test', 'Ann')",
     "workspace.get_Members() members.Add(BSTR:'a@b.test',BSTR:'b.test',BSTR:'Ann',ERROR:80020004)", "null"},
    {"FilesAddFromANumber", nullptr, "workspace.Files.Add(5)",
     "workspace.get_Files() files.Add(BSTR:'5',ERROR:80020004,ERROR:80020004,ERROR:80020004)", "null"},
    {"FilesAddWithFiveRefused", nullptr, "workspace.Files.Add(1, 2, 3, 4, 5)", "workspace.get_Files()", "refused"},
    {"FolderDeletePassesTheBoolean", nullptr, "workspace.Folders.Item(1).Delete(true)",
     "workspace.get_Folders() folders.Item(INT:1) folder.Delete(BOOL:-1)", "null"},
};

INSTANTIATE_TEST_SUITE_P(SharedWorkspaces, DocumentServiceTest, ::testing::ValuesIn(kSharedWorkspaces), CaseName());

// The application's debug options, new-file list and web-page fonts.
const ServiceCase kOptionsFilesFonts[] = {
    {"UnitTestManagerIsNullThoughTheHostGivesAnObject",
     [](ServiceDoubles& s, ObjectModel&) { s.debug_options->SetObject("get_UnitTestManager", s.new_file.unknown()); },
     "PresApplication().MsoDebugOptions.UnitTestManager",
     "app.get_MsoDebugOptions() debugOptions.get_UnitTestManager()", "null"},
    {"FeatureReportsWrittenAsInt", nullptr, "void (app.MsoDebugOptions.FeatureReports = '3')",
     "app.get_MsoDebugOptions() debugOptions.put_FeatureReports(INT:3)", "undefined"},
    {"OutputToFileFromANumber", nullptr, "void (app.MsoDebugOptions.OutputToFile = 1)",
     "app.get_MsoDebugOptions() debugOptions.put_OutputToFile(BOOL:-1)", "undefined"},
    {"AssertTagFromANumber", nullptr, "app.MsoDebugOptions.AddIgnoredAssertTag(5)",
     "app.get_MsoDebugOptions() debugOptions.AddIgnoredAssertTag(BSTR:'5')", "null"},
    {"AssertTagWithoutArgumentRefused", nullptr, "app.MsoDebugOptions.RemoveIgnoredAssertTag()",
     "app.get_MsoDebugOptions()", "refused"},
    {"NewFileAddPassesThreeMissing", [](ServiceDoubles& s, ObjectModel&) { s.new_file->SetBool("Add", true); },
     "PresApplication().NewPresentation.Add('Blank')",
     "app.get_NewPresentation() newFile.Add(BSTR:'Blank',ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "boolean:true"},
    {"NewFileRemovePassesFurtherValuesUnchanged", nullptr, "app.NewPresentation.Remove(7, 1, 'x')",
     "app.get_NewPresentation() newFile.Remove(BSTR:'7',I4:1,BSTR:'x',ERROR:80020004)", "boolean:false"},
    {"NewFileAddFailureIsNull", [](ServiceDoubles& s, ObjectModel&) { s.new_file->SetBool("Add", true, E_FAIL); },
     "app.NewPresentation.Add('Blank')",
     "app.get_NewPresentation() newFile.Add(BSTR:'Blank',ERROR:80020004,ERROR:80020004,ERROR:80020004)", "null"},
    {"NewFileAddWithoutArgumentsRefused", nullptr, "app.NewPresentation.Add()", "app.get_NewPresentation()", "refused"},
    {"NewFileAddWithFiveRefused", nullptr, "app.NewPresentation.Add('a', 1, 2, 3, 4)", "app.get_NewPresentation()",
     "refused"},
    {"WebFontSizeWrittenAsAFloat", nullptr,
     "void (PresApplication().DefaultWebOptions.Fonts.Item('2').ProportionalFontSize = 10.5)",
     "app.get_DefaultWebOptions() webOptions.get_Fonts() webFonts.Item(I4:2) "
     "webFont.put_ProportionalFontSize(R4:10.5)",
     "undefined"},
    {"WebFontSizeReadsTheHostsFloat",
     [](ServiceDoubles& s, ObjectModel&) { s.web_font->SetDouble("get_ProportionalFontSize", 10.5); },
     "app.DefaultWebOptions.Fonts.Item(1).ProportionalFontSize",
     "app.get_DefaultWebOptions() webOptions.get_Fonts() webFonts.Item(I4:1) webFont.get_ProportionalFontSize()",
     "number:10.5"},
    // The host's float, widened: not the double the script would write.
    {"WebFontSizeReadWidenedFromAFloat",
     [](ServiceDoubles& s, ObjectModel&) { s.web_font->SetDouble("get_FixedWidthFontSize", 0.1); },
     "app.DefaultWebOptions.Fonts.Item(1).FixedWidthFontSize",
     "app.get_DefaultWebOptions() webOptions.get_Fonts() webFonts.Item(I4:1) webFont.get_FixedWidthFontSize()",
     "number:0.10000000149011612"},
    {"WebFontsItemWithTwoRefused", nullptr, "app.DefaultWebOptions.Fonts.Item(1, 2)",
     "app.get_DefaultWebOptions() webOptions.get_Fonts()", "refused"},
    {"WebFontsItemFromAWordRefused", nullptr, "app.DefaultWebOptions.Fonts.Item('two')",
     "app.get_DefaultWebOptions() webOptions.get_Fonts()", "refused"},
};

// The two font sizes read back are chosen for their binary form. 10.5 is exact in a 32-bit float
// and survives the trip, but 0.1 is not: its nearest float, widened to a double, is
// 0.10000000149011612, which is what the script must see. Adding to the new-file list gives a
// boolean on success and null when the host fails, unlike the version's Open, where failure reads
// as undefined. It takes one to four arguments, so none and five are both refused.
INSTANTIATE_TEST_SUITE_P(OptionsFilesFonts, DocumentServiceTest, ::testing::ValuesIn(kOptionsFilesFonts), CaseName());

}  // namespace
}  // namespace objects_e2e

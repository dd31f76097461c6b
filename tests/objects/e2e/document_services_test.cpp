// The document services of the shared office model, end to end: command bar
// controls, custom XML nodes, file search, signatures, permissions and shared
// workspaces, reached by page scripts from the application and its
// presentation. Each case states what reached the host doubles and what the
// script saw.
#include <gtest/gtest.h>

#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace office = hostom::office;

// The service doubles, wired below the model's application, command bars and
// presentation as a host hands them out, and named in the model's calls after
// its own doubles.
struct ServiceDoubles {
  explicit ServiceDoubles(ObjectModel& model);

  DoubleRef<office::CommandBarControlDouble> control;
  DoubleRef<office::CommandBarControlsDouble> controls;
  DoubleRef<office::CustomXMLPartsDouble> parts;
  DoubleRef<office::CustomXMLPartDouble> part;
  DoubleRef<office::CustomXMLNodeDouble> node;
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
  DoubleRef<office::SignatureSetupDouble> setup;
  DoubleRef<office::PictureDispDouble> picture;
  DoubleRef<office::PermissionDouble> permission;
  DoubleRef<office::UserPermissionDouble> user;
  DoubleRef<office::SharedWorkspaceDouble> workspace;
  DoubleRef<office::SharedWorkspaceTasksDouble> tasks;
  DoubleRef<office::SharedWorkspaceTaskDouble> task;
  DoubleRef<office::SharedWorkspaceMembersDouble> members;
  DoubleRef<office::SharedWorkspaceFilesDouble> files;
  DoubleRef<office::SharedWorkspaceFoldersDouble> folders;
  DoubleRef<office::SharedWorkspaceFolderDouble> folder;
};

ServiceDoubles::ServiceDoubles(ObjectModel& model) {
  model.Add("control", control);
  model.Add("controls", controls);
  model.Add("parts", parts);
  model.Add("part", part);
  model.Add("node", node);
  model.Add("child", child);
  model.Add("nodes", nodes);
  model.Add("fileSearch", file_search);
  model.Add("found", found);
  model.Add("tests", tests);
  model.Add("test", test);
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
  model.command_bars->SetObject("get_ActionControl", control.unknown());
  model.command_bars->SetObject("FindControls", controls.unknown());
  control->SetObject("get_Control", control.unknown());
  control->SetObject("Copy", control.unknown());
  controls->SetObject("Add", control.unknown());
  model.pres->SetObject("get_CustomXMLParts", parts.unknown());
  parts->SetObject("Item", part.unknown());
  part->SetObject("get_DocumentElement", node.unknown());
  node->SetObject("get_FirstChild", child.unknown());
  node->SetObject("get_ChildNodes", nodes.unknown());
  nodes->SetObject("Item", child.unknown());
  child->SetObject("get_OwnerDocument", model.pres.unknown());
  model.app->SetObject("get_FileSearch", file_search.unknown());
  file_search->SetObject("get_FoundFiles", found.unknown());
  file_search->SetObject("get_PropertyTests", tests.unknown());
  file_search->SetObject("get_SearchFolders", search_folders.unknown());
  file_search->SetObject("get_SearchScopes", scopes.unknown());
  tests->SetObject("Item", test.unknown());
  scopes->SetObject("Item", scope.unknown());
  scope->SetObject("get_ScopeFolder", scope_folder.unknown());
  model.pres->SetObject("get_Signatures", signatures.unknown());
  signatures->SetObject("Item", signature.unknown());
  signature->SetObject("get_Details", info.unknown());
  signature->SetObject("get_Setup", setup.unknown());
  signature->SetObject("get_SignatureLineShape", model.office_shape.unknown());
  info->SetObject("get_SignatureImage", picture.unknown());
  model.pres->SetObject("get_Permission", permission.unknown());
  permission->SetObject("Item", user.unknown());
  model.pres->SetObject("get_SharedWorkspace", workspace.unknown());
  workspace->SetObject("get_Tasks", tasks.unknown());
  workspace->SetObject("get_Members", members.unknown());
  workspace->SetObject("get_Files", files.unknown());
  workspace->SetObject("get_Folders", folders.unknown());
  tasks->SetObject("Item", task.unknown());
  tasks->SetObject("Add", task.unknown());
  folders->SetObject("Item", folder.unknown());
}

// The page variables of these cases, beside the model's own.
constexpr char kServiceVariables[] =
    "window.control = commandBars.ActionControl;"
    "window.node = pres.CustomXMLParts.Item(1).DocumentElement;"
    "window.fileSearch = app.FileSearch;"
    "window.signature = pres.Signatures.Item(1); window.info = signature.Details;"
    "window.permission = pres.Permission; window.workspace = pres.SharedWorkspace;"
    "t.Record('ready');";

using ProgramFn = void (*)(ServiceDoubles& services, ObjectModel& model);

struct ServiceCase {
  const char* name;
  ProgramFn program;       // null: the doubles as wired
  const char* expression;  // evaluated in a run, with the page variables
  const char* host_calls;  // ObjectModel::Calls() afterwards
  const char* seen;        // ObjectModelTest::Seen()
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class DocumentServiceTest : public ObjectModelTest, public ::testing::WithParamInterface<ServiceCase> {
 protected:
  DocumentServiceTest() : services_(model_) {}

  void SetUp() override {
    ObjectModelTest::SetUp();
    ASSERT_EQ(Run(page_, kServiceVariables), "ready");
    model_.ClearCalls();
  }

  ServiceDoubles services_;
};

TEST_P(DocumentServiceTest, ReachesTheHostAsItsRowSays) {
  const ServiceCase& c = GetParam();
  if (c.program) c.program(services_, model_);
  EXPECT_EQ(Seen(c.expression), c.seen);
  EXPECT_EQ(model_.Calls(), c.host_calls);
}

// Command bar controls and their collections.
const ServiceCase kCommandBarControls[] = {
    {"CaptionFromTheApplication",
     [](ServiceDoubles& s, ObjectModel&) { s.control->SetString("get_Caption", u"Save"); },
     "PresApplication().CommandBars.ActionControl.Caption",
     "app.get_CommandBars() commandBars.get_ActionControl() control.get_Caption()", "string:Save"},
    {"ControlOfTheControlInterface", nullptr, "control.Control", "control.get_Control()", "object"},
    {"ControlOfAnotherInterfaceIsNull",
     [](ServiceDoubles& s, ObjectModel&) { s.control->SetObject("get_Control", s.node.unknown()); },
     "control.Control", "control.get_Control()", "null"},
    {"CopyWithoutArgumentsPassesMissing", nullptr, "control.Copy()",
     "control.Copy(ERROR:80020004,ERROR:80020004)", "object"},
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

INSTANTIATE_TEST_SUITE_P(CommandBarControls, DocumentServiceTest, ::testing::ValuesIn(kCommandBarControls),
                         CaseName());

// Custom XML nodes, and the presentation that owns them.
const ServiceCase kCustomXmlNodes[] = {
    {"OwnerDocumentIsThePresentation",
     [](ServiceDoubles&, ObjectModel& m) { m.pres->SetString("get_Name", u"Deck"); },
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
    {"AppendChildNodeDefaults", nullptr, "node.AppendChildNode()",
     "node.AppendChildNode(BSTR:'',BSTR:'',I4:1,BSTR:'')", "null"},
    {"NodesItemFromANumericString", nullptr, "node.ChildNodes.Item('2')",
     "node.get_ChildNodes() nodes.Item(I4:2)", "object"},
};

INSTANTIATE_TEST_SUITE_P(CustomXmlNodes, DocumentServiceTest, ::testing::ValuesIn(kCustomXmlNodes), CaseName());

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
     [](ServiceDoubles&, ObjectModel& m) { m.office_shape->AnswerOwnInterface(false); },
     "signature.SignatureLineShape", "signature.get_SignatureLineShape()", "null"},
    {"SignWithoutArgumentsPassesFourMissing", nullptr, "signature.Sign()",
     "signature.Sign(ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)", "null"},
};

INSTANTIATE_TEST_SUITE_P(Signatures, DocumentServiceTest, ::testing::ValuesIn(kSignatures), CaseName());

// Permissions of the users.
const ServiceCase kPermissions[] = {
    {"UserRightsFromThePresentation", nullptr,
     "void (PresApplication().ActivePresentation.Permission.Item('ann').Permission = '2')",
     "app.get_ActivePresentation() pres.get_Permission() permission.Item(BSTR:'ann') user.put_Permission(I4:2)",
     "undefined"},
    {"ExpirationDatePassedUncoerced", nullptr, "void (permission.Item(1).ExpirationDate = '2030-01-01')",
     "permission.Item(I4:1) user.put_ExpirationDate(BSTR:'2030-01-01')", "undefined"},
    {"UserIdWriteRefused", nullptr, "void (permission.Item(1).UserId = 'x')", "permission.Item(I4:1)",
     "refused"},
};

INSTANTIATE_TEST_SUITE_P(Permissions, DocumentServiceTest, ::testing::ValuesIn(kPermissions), CaseName());

// The shared workspace and its collections.
const ServiceCase kSharedWorkspaces[] = {
    {"TaskAddedFromThePresentation", nullptr, "PresApplication().ActivePresentation.SharedWorkspace.Tasks.Add('Review')",
     "app.get_ActivePresentation() pres.get_SharedWorkspace() workspace.get_Tasks() "
     "tasks.Add(BSTR:'Review',ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "object"},
    {"TaskAddPassesFurtherValuesUnchanged", nullptr, "workspace.Tasks.Add('t', 'ann', 1, true, 2.5, 'd')",
     "workspace.get_Tasks() tasks.Add(BSTR:'t',BSTR:'ann',I4:1,BOOL:-1,R8:2.5,BSTR:'d')", "object"},
    {"TaskStatusFromANumericString", nullptr, "void (workspace.Tasks.Item(1).Status = '2')",
     "workspace.get_Tasks() tasks.Item(INT:1) task.put_Status(I4:2)", "undefined"},
    {"TaskCountWriteRefused", nullptr, "void (workspace.Tasks.Count = 1)", "workspace.get_Tasks()",
     "refused"},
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

}  // namespace
}  // namespace objects_e2e

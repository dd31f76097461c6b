// Pages nested deeper than pages may be are refused before they are parsed,
// with a load error and a console error; pages that only look deep to a
// plain count of tags (unclosed paragraphs, list items, cells, void
// elements, tags in comments, scripts and attribute values) load.
#include <gmock/gmock.h>

#include <string>

#include "engine/engine_console.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A count of zero or less gives an empty text.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The number makes each piece differ from the others, as in color="#0", color="#1". An HTML parser
// reopens at most three identical unclosed formatting elements in a new block but any number of
// different ones, so the fonts pile up block by block, whereas the repeated <b> of
// UnclosedFormattingInBlocks stays shallow.
std::string Numbered(const std::string& before, const std::string& after, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += before + std::to_string(i) + after;
  return out;
}

struct NestingCase {
  // Becomes the test's name, so it has to be unique among the cases and made of letters and
  // digits.
  const char* label;
  std::string body;
  bool refused;
};

// Found by GoogleTest through the argument's type; a failure then names the case instead of
// printing a body of thousands of tags.
void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.label; }

class NestingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before a test opens its page, because report must exist by the time the page's script
    // calls it.
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) { InstallReport(context, log_); };
  }

  // The report comes last in the body, so "report ran" in the log means that the parser got past
  // the case's markup. The html and body elements count as levels too, which is why the case just
  // within the bound uses 990 divs and not 1000.
  static std::string Page(const std::string& body) {
    return "<!DOCTYPE html><html><head><title>t</title></head><body>" + body +
           "<script>report('ran');</script></body></html>";
  }
};

class PageNestingTest : public NestingTest, public ::testing::WithParamInterface<NestingCase> {};

const char kRefusal[] = "Failed to load page: its elements nest deeper than 1000 levels";

TEST_P(PageNestingTest, DeepPagesAreRefused) {
  const NestingCase& c = GetParam();
  const std::string path = WritePage("index.html", Page(c.body));
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  // For an accepted page it is enough that its script ran and the main frame had no load error;
  // the remaining events are not compared.
  if (!c.refused) {
    EXPECT_TRUE(log_.Contains("report ran"));
    EXPECT_FALSE(log_.Contains("load-error main ERR_FAILED"));
    return;
  }
  // The list is exact and in order: with neither "report ran" nor a load-end in it, the refused
  // page was not run even in part.
  EXPECT_THAT(log_.Events(),
              ElementsAre("after-created", "created", "loading", "load-error main ERR_FAILED", "not-loading"));
  const std::vector<CefConsoleMessage> messages = CefEngineConsoleMessages();
  // Must stop the test on a mismatch, since the checks below read the first message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].level, CefConsoleLevel::kError);
  EXPECT_EQ(messages[0].message, kRefusal);
  EXPECT_EQ(messages[0].source, client->browser()->GetMainFrame()->GetURL().ToString());
  EXPECT_EQ(messages[0].browser_id, client->browser()->GetIdentifier());
}

// ListsInListItems opens two elements a turn, so 501 turns make 1002 levels. A slash closes <g/>
// inside svg but is ignored on <div/>, and in <g a=/> it belongs to the value, so those elements
// stay open. The quote in title=it's starts no quoted value, so the divs after it are real tags.
// Among the accepted cases, a new p, li, tr or td closes the one before it.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageNestingTest,
    ::testing::Values(NestingCase{"UnclosedDivs", Repeat("<div>", 1001), true},
                      NestingCase{"ClosedDivs", Repeat("<div>", 1001) + Repeat("</div>", 1001), true},
                      NestingCase{"DivsJustWithinTheBound", Repeat("<div>", 990) + Repeat("</div>", 990), false},
                      NestingCase{"SelfClosedDivs", Repeat("<div/>", 1001), true},
                      NestingCase{"ListsInListItems", Repeat("<ul><li>", 501), true},
                      NestingCase{"MisnestedFormatting", Repeat("<b><div></b>", 1001), true},
                      NestingCase{"FormattingReopenedInBlocks", Numbered("<div><font color=\"#", "\">x</div>", 1001),
                                  true},
                      NestingCase{"SpansKeptOpenPastAForm", Repeat("<form><span></form>", 1001), true},
                      NestingCase{"QuoteInAnUnquotedValue", "<span title=it's>" + Repeat("<div>", 1001), true},
                      NestingCase{"SvgElementsWithAnUnquotedSlash", "<svg>" + Repeat("<g a=/>", 1001), true},
                      NestingCase{"SiblingParagraphs", Repeat("<p>x", 5000), false},
                      NestingCase{"ListItems", "<ul>" + Repeat("<li>x", 5000) + "</ul>", false},
                      NestingCase{"TableRows", "<table>" + Repeat("<tr><td>x<td>y", 3000) + "</table>", false},
                      NestingCase{"VoidElements", Repeat("<br><img src=x.png><input>", 3000), false},
                      NestingCase{"ClosedFormatting", Repeat("<b>x</b>", 5000), false},
                      NestingCase{"UnclosedFormattingInBlocks", Repeat("<div><b>x</div>", 3000), false},
                      NestingCase{"SelfClosedSvgElements", "<svg>" + Repeat("<g/>", 5000) + "</svg>", false},
                      NestingCase{"TagsInAComment", "<!--" + Repeat("<div>", 5000) + "-->", false},
                      NestingCase{"TagsInAScript", "<script>var s = '" + Repeat("<div>", 5000) + "';</script>", false},
                      NestingCase{"TagsInAnAttribute", "<span title='" + Repeat("<div>", 5000) + "'></span>", false}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.label); });

TEST_F(NestingTest, AnInnerFrameNestedTooDeeplyIsRefusedAlone) {
  // Written before the outer page is opened, because the outer page asks for it while loading.
  WritePage("inner.html", Page(Repeat("<div>", 1001)));
  const std::string path = WritePage("index.html", Page("<iframe name=\"inner\" src=\"inner.html\"></iframe>"));
  OpenAndLoad(path);
  EXPECT_THAT(log_.Events(), Contains("load-error inner ERR_FAILED"));
  // Both pages end with the same report, so a count of one means that the outer page ran and the
  // inner one did not.
  EXPECT_EQ(log_.Count("report ran"), 1);
  EXPECT_EQ(log_.Count("load-end main 200"), 1);
}

}  // namespace
}  // namespace engine_test

/*
 * Checks the builders of the script texts that call a page's callback: which names may be called,
 * how a text becomes a script literal, and how both join into one statement. Two tables drive the
 * name and literal checks, with one test run per row. The last three tests cover whole scripts,
 * including that a refused name yields a result that tests false instead of a script.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "bridge/service/completion_script.h"

namespace {

struct NameCase {
  const char* name;
  bool callable;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; otherwise a failure prints the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class CallbackNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CallbackNameTest, AcceptsOnlyPlainIdentifiersThatRunNoText) {
  EXPECT_EQ(IsCallbackName(QString::fromUtf8(GetParam().name)), GetParam().callable) << GetParam().name;
}

// Letters outside ASCII are accepted. "f\n" guards against a pattern whose end anchor also matches
// before a final newline. eval, setTimeout and ExecFunc are well-formed identifiers, yet refused
// because they would run their text argument as code.
INSTANTIATE_TEST_SUITE_P(Names, CallbackNameTest,
                         ::testing::Values(NameCase{"onDone", true}, NameCase{"_done", true}, NameCase{"$cb2", true},
                                           NameCase{"下载完成", true}, NameCase{"", false}, NameCase{"2nd", false},
                                           NameCase{"a.b", false}, NameCase{"f()", false}, NameCase{"a b", false},
                                           NameCase{"x');alert(1);//", false}, NameCase{"f\n", false},
                                           NameCase{"while", false}, NameCase{"function", false},
                                           NameCase{"this", false}, NameCase{"eval", false},
                                           NameCase{"setTimeout", false}, NameCase{"ExecFunc", false}));

struct LiteralCase {
  const char* text;
  char quote;
  const char* literal;
};

void PrintTo(const LiteralCase& c, std::ostream* out) { *out << c.literal; }

class ScriptStringLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(ScriptStringLiteralTest, EscapesWhatCouldEndTheLiteral) {
  EXPECT_EQ(ScriptStringLiteral(QString::fromUtf8(GetParam().text), QChar(GetParam().quote)).toStdString(),
            GetParam().literal);
}

// Both quote kinds are escaped whichever one delimits. The backslash is doubled as well: a\'b
// becomes 'a\\\'b', so the text's own backslash cannot cancel the escape of the quote after it.
INSTANTIATE_TEST_SUITE_P(Texts, ScriptStringLiteralTest,
                         ::testing::Values(LiteralCase{"plain", '\'', "'plain'"}, LiteralCase{"123", '"', "\"123\""},
                                           LiteralCase{"it's \"x\"", '\'', "'it\\'s \\\"x\\\"'"},
                                           LiteralCase{"a\\'b", '\'', "'a\\\\\\'b'"},
                                           LiteralCase{"line\r\nnext\t", '\'', "'line\\u000d\\u000anext\\u0009'"},
                                           LiteralCase{"a\u2028b\u2029", '\'', "'a\\u2028b\\u2029'"},
                                           LiteralCase{"pptx文件暂不支持", '\'', "'pptx文件暂不支持'"}));

TEST(CompletionScriptTest, CallsTheCallbackWithTheTextAsOneStringArgument) {
  EXPECT_EQ(CallWithTextScript("onError", QString::fromUtf8("pptx文件暂不支持")),
            QString::fromUtf8("onError('pptx文件暂不支持');"));
  EXPECT_EQ(CallWithTextScript("onError", "');alert(1);('"), QString("onError('\\');alert(1);(\\'');"));
}

TEST(CompletionScriptTest, DownloadSuccessPassesTheBlockNameAndTheReplyObject) {
  // The script parser turns each \" back into a plain quote, so JSON.parse receives the reply
  // exactly as given.
  EXPECT_EQ(DownloadSuccessScript("onDone", "123", "{\"Headers\": {\"WC1B\":\"MQ==\"}}"),
            QString("onDone(\"123\", JSON.parse('{\\\"Headers\\\": {\\\"WC1B\\\":\\\"MQ==\\\"}}'));"));
}

TEST(CompletionScriptTest, NoScriptForANameThatIsNotACallbackName) {
  for (const char* name : {"", "a.b", "eval", "f();g"}) {
    EXPECT_FALSE(CallWithTextScript(name, "text")) << name;
    EXPECT_FALSE(DownloadSuccessScript(name, "1", "{}")) << name;
  }
}

}  // namespace

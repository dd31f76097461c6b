// The guides, checked against what they show. Every fenced code block of a
// guide is one of two kinds:
//
// - an excerpt (js, html, xml, cpp, ...): its text appears verbatim in a file
//   of the folders the guide draws on (for the add-in guide the sample
//   add-ins, the tests, which run them, and the object-model descriptions;
//   for the hosting guide the sample host and the library);
// - a command (sh) followed by its output (text): bash runs the command in
//   the repository's root with `build/apps/pres-host/pres-host` standing for
//   the sample host of the build under test, and
//   every line of the output block appears, in that order, as a line of what
//   the command printed (the sample host's prompt "pres-host> " before a line
//   is not counted).
//
// The guides' links to files of the repository lead to files that exist,
// and the README links both guides.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(SOURCE_DIR);

QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

struct CodeBlock {
  QString info;  // what follows the opening fence: "js", "sh", ...
  QString text;  // the lines between the fences, without the last line end
  int line;      // the opening fence's line, from 1
};

// The fenced blocks of a Markdown text, in order. Fences stand at the start
// of their line; an indented one counts as a block the checks do not know.
std::vector<CodeBlock> ReadCodeBlocks(const QString& markdown) {
  std::vector<CodeBlock> blocks;
  const QStringList lines = markdown.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString trimmed = lines[i].trimmed();
    if (!trimmed.startsWith(QLatin1String("```"))) continue;
    CodeBlock block{lines[i] == trimmed ? trimmed.mid(3).trimmed() : QStringLiteral("indented"), QString(), i + 1};
    QStringList body;
    while (++i < lines.size() && lines[i].trimmed() != QLatin1String("```")) body << lines[i];
    block.text = body.join(QLatin1Char('\n'));
    blocks.push_back(block);
  }
  return blocks;
}

struct Guide {
  const char* path;                  // from the repository's root
  std::vector<const char*> sources;  // where its excerpts come from
};

void PrintTo(const Guide& guide, std::ostream* out) { *out << guide.path; }

const Guide kAddinGuide{"examples/addins/README.md", {"examples/addins", "tests", "objects"}};
const Guide kHostingGuide{"docs/hosting.md", {"apps/pres-host", "bridge", "host"}};

class GuideTest : public ::testing::TestWithParam<Guide> {
 protected:
  std::vector<CodeBlock> Blocks() const { return ReadCodeBlocks(ReadText(kSourceDir + "/" + GetParam().path)); }
  std::string Where(const CodeBlock& block) const {
    return std::string(GetParam().path) + ":" + std::to_string(block.line);
  }
};

bool IsCommand(const CodeBlock& block) { return block.info == QLatin1String("sh"); }
bool IsOutput(const CodeBlock& block) { return block.info == QLatin1String("text"); }

// The texts of every file under the guide's source folders but the guides.
QStringList SourceTexts(const Guide& guide) {
  QStringList texts;
  for (const char* folder : guide.sources) {
    QDirIterator files(kSourceDir + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (!path.endsWith(QLatin1String(".md"))) texts << ReadText(path);
    }
  }
  return texts;
}

TEST_P(GuideTest, HasCodeBlocksOfKnownKindsOnly) {
  const std::vector<CodeBlock> blocks = Blocks();
  ASSERT_FALSE(blocks.empty()) << GetParam().path;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const CodeBlock& block = blocks[i];
    EXPECT_FALSE(block.info.isEmpty() || block.info == QLatin1String("indented"))
        << Where(block) << ": a block needs its kind after a fence at the start of the line";
    if (IsCommand(block)) {
      EXPECT_TRUE(i + 1 < blocks.size() && IsOutput(blocks[i + 1])) << Where(block) << ": a command needs its output";
    }
    if (IsOutput(block)) {
      EXPECT_TRUE(i > 0 && IsCommand(blocks[i - 1])) << Where(block) << ": output of no command";
    }
  }
}

TEST_P(GuideTest, EveryExcerptAppearsVerbatimInASourceFile) {
  const QStringList sources = SourceTexts(GetParam());
  for (const CodeBlock& block : Blocks()) {
    if (IsCommand(block) || IsOutput(block)) continue;
    bool found = false;
    for (const QString& text : sources) found = found || text.contains(block.text);
    EXPECT_TRUE(found) << Where(block) << ": not in any file of the folders the guide draws on:\n"
                       << block.text.toStdString();
  }
}

// Runs |command| with bash in the repository's root; what it printed.
QString RunCommand(const QString& command) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("PRES_HOST", PRES_HOST_PATH);
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(kSourceDir);
  // A function of that name comes before the file of that path.
  process.start("bash", {"-c", "build/apps/pres-host/pres-host() { \"$PRES_HOST\" \"$@\"; }\n" + command});
  process.closeWriteChannel();
  // A safety net against a command that never ends, not a measure.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The line of |expected| that is missing from |output|, in order; empty
// when every line is there.
QString FirstMissingLine(const QString& expected, const QString& output) {
  static const QRegularExpression prompts(QStringLiteral("^(pres-host> )+"));
  QStringList printed = output.split(QLatin1Char('\n'));
  for (QString& line : printed) line.remove(prompts);
  qsizetype next = 0;
  for (const QString& line : expected.split(QLatin1Char('\n'))) {
    const qsizetype at = printed.indexOf(line, next);
    if (at < 0) return line.isEmpty() ? QStringLiteral("(an empty line)") : line;
    next = at + 1;
  }
  return QString();
}

TEST_P(GuideTest, EveryCommandPrintsTheOutputShown) {
  const std::vector<CodeBlock> blocks = Blocks();
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    if (!IsCommand(blocks[i]) || !IsOutput(blocks[i + 1])) continue;
    const QString output = RunCommand(blocks[i].text);
    const QString missing = FirstMissingLine(blocks[i + 1].text, output);
    EXPECT_TRUE(missing.isEmpty()) << Where(blocks[i]) << ": the output lacks the line\n  " << missing.toStdString()
                                   << "\nIt printed:\n"
                                   << output.toStdString();
  }
}

// The targets of the Markdown links of |markdown| that name files of the
// repository: every link but web addresses and anchors, without its anchor.
QStringList LinkedFiles(const QString& markdown) {
  static const QRegularExpression links(QStringLiteral("\\]\\(([^)#\\s]+)(#[^)]*)?\\)"));
  QStringList targets;
  for (const QRegularExpressionMatch& link : links.globalMatch(markdown)) {
    const QString target = link.captured(1);
    if (!target.contains(QLatin1String("://")) && !target.startsWith(QLatin1String("mailto:"))) targets << target;
  }
  return targets;
}

TEST_P(GuideTest, LinksLeadToFilesThatExist) {
  const QString path = kSourceDir + "/" + GetParam().path;
  const QDir folder = QFileInfo(path).dir();
  for (const QString& target : LinkedFiles(ReadText(path))) {
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(target))) << GetParam().path << ": " << target.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideTest, ::testing::Values(kAddinGuide, kHostingGuide));

TEST(ReadmeTest, LinksBothGuides) {
  const QStringList targets = LinkedFiles(ReadText(kSourceDir + "/README.md"));
  EXPECT_TRUE(targets.contains(kAddinGuide.path));
  EXPECT_TRUE(targets.contains(kHostingGuide.path));
}

}  // namespace

// Reading back the script texts that the runtime builds around outside
// values, for the fuzz targets: a strict reader that walks a text token by
// token and fails at the first thing that is not what the caller expects.
// Its notion of names and string literals is its own, written from the
// script language's rules, not taken from the code it checks (only the list
// of reserved words is the runtime's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// Whether |name| is one plain identifier token: letters, digits, '_', '$' and
// characters beyond ASCII that are neither spaces nor line terminators, not
// starting with a digit, and not a reserved word or literal.
bool IsOneIdentifierToken(std::u16string_view name);

class ScriptTextReader {
 public:
  explicit ScriptTextReader(const QString& text);

  // Each reads the next token(s) of the text and returns false (or nothing)
  // when they are not there; a reader that failed once stays failed.
  //
  // Exactly these characters.
  bool Expect(std::u16string_view exact);
  // The longest run of identifier characters (possibly empty).
  std::u16string Name();
  // A string literal in |quote| marks, decoded as the script engine reads
  // it. A raw line break (CR or LF) fails, as it does there; of the escapes
  // only those the runtime writes are taken (\\, \', \", \uXXXX).
  std::optional<std::u16string> StringLiteral(char16_t quote);
  // A run of decimal digits, as a number.
  std::optional<long long> Number();
  // True when the whole text was read and nothing failed.
  bool AtEnd() const;

  bool ok() const { return ok_; }

 private:
  bool Fail();

  std::u16string text_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// For reports: the text in UTF-8 with control characters shown as \uXXXX.
std::string Printable(std::u16string_view text);

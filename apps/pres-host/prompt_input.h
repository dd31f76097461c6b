// The lines typed at the sample host's prompt. Standard input is read as it
// arrives, with the event loop running while it waits, so that pages,
// windows and message boxes are served meanwhile; every complete line that
// has arrived is handed out before it waits again.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace preshost {

class PromptInput {
 public:
  // The next line, without its line end (LF or CR LF); at the end of input
  // the text after the last line end, if any, then nothing.
  std::optional<QString> NextLine();

 private:
  // Waits until standard input can be read and appends what it has;
  // false at its end.
  bool ReadMore();

  QByteArray pending_;
  bool at_end_ = false;
};

}  // namespace preshost

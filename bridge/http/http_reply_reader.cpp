/*
 * Parses an HTTP/1.x reply that arrives in pieces of any size. Take appends the new bytes to
 * unread_ and runs a state machine over them: status line, header lines, then a body framed by
 * chunks, by a length or by the end of the connection. step_ says what is expected next, while
 * state_ tells the caller how the reply stands. Input that stops midway stays in unread_ for the
 * next call. The caller reports the connection's end through End.
 */
#include "bridge/http/http_reply_reader.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

QByteArray TrimSpaceAndTab(const QByteArray& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsSpaceOrTab(text[begin])) ++begin;
  while (end > begin && IsSpaceOrTab(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

bool IsDigits(QByteArrayView text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field name is a token: no white space, no separator a server could use
// to make one line read as two fields.
bool IsFieldName(QByteArrayView name) {
  return !name.isEmpty() && std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == ':' || c == 0x7F;
  });
}

// A decimal length of at most 18 digits (it fits a qint64), or nothing.
std::optional<qint64> DecimalLength(QByteArrayView text) {
  // Eighteen nines are below the qint64 limit, so the sum cannot overflow.
  if (!IsDigits(text) || text.size() > 18) return std::nullopt;
  qint64 length = 0;
  for (char c : text) length = length * 10 + (c - '0');
  return length;
}

}  // namespace

void HttpReplyReader::Take(QByteArrayView bytes, QByteArray& body) {
  if (state_ == State::kMalformed || step_ == Step::kDone) return;
  unread_.append(bytes.data(), bytes.size());
  // Marks how far unread_ is consumed; the consumed part is cut off once, after the loop.
  qsizetype at = 0;
  QByteArray line;
  bool waiting = false;
  while (!waiting && state_ != State::kMalformed && step_ != Step::kDone) {
    switch (step_) {
      case Step::kStatusLine:
      case Step::kHeaderLine:
      case Step::kTrailerLine:
      case Step::kChunkSize:
        // False means either an unfinished line or a failure; the loop ends in both cases.
        if (!TakeLine(at, line)) {
          waiting = true;
        } else if (step_ == Step::kStatusLine) {
          ReadStatusLine(line);
        } else if (step_ == Step::kChunkSize) {
          ReadChunkSize(line);
        } else if (line.isEmpty()) {
          if (step_ == Step::kHeaderLine) {
            EndHead();
          } else {
            step_ = Step::kDone;
            state_ = State::kComplete;
          }
        } else if (step_ == Step::kHeaderLine) {
          ReadHeaderLine(line);
        }
        break;
      case Step::kChunkData:
      case Step::kLengthData:
      case Step::kToEnd:
        TakeData(at, body);
        // With bytes left over, the loop goes on to the next step, such as the line end after a
        // chunk.
        waiting = at == unread_.size();
        break;
      case Step::kChunkEnd:
        ReadChunkEnd(at);
        waiting = step_ == Step::kChunkEnd;
        break;
      case Step::kDone:
        break;
    }
  }
  if (state_ == State::kMalformed || step_ == Step::kDone) {
    // Bytes after the end of the reply are discarded.
    unread_.clear();
  } else {
    unread_.remove(0, at);
  }
}

void HttpReplyReader::End() {
  // In any other step the reply was cut short; the state stays unfinished, which the caller can
  // see.
  if (step_ == Step::kToEnd) {
    step_ = Step::kDone;
    state_ = State::kComplete;
  }
}

bool HttpReplyReader::TakeLine(qsizetype& at, QByteArray& line) {
  const bool in_head = step_ != Step::kChunkSize;
  // Status, header and trailer lines share one allowance, which interim replies also use up. Each
  // chunk-size line has a limit of its own.
  const qsizetype most = in_head ? kLargestHead - head_bytes_ : kLargestChunkSizeLine;
  // An unfinished line is searched only where new bytes came.
  const qsizetype end = unread_.indexOf('\n', at + line_scanned_);
  if (end < 0) {
    // Counted from the start of the line: after "HTT" it is 3, and the next search begins at the
    // fourth byte.
    line_scanned_ = unread_.size() - at;
    if (line_scanned_ > most) Fail();
    return false;
  }
  line_scanned_ = 0;
  if (end - at + 1 > most) {
    Fail();
    return false;
  }
  if (in_head) head_bytes_ += end - at + 1;
  line = unread_.mid(at, end - at);
  if (line.endsWith('\r')) line.chop(1);
  at = end + 1;
  return true;
}

void HttpReplyReader::TakeData(qsizetype& at, QByteArray& body) {
  qsizetype count = unread_.size() - at;
  // With 5 bytes remaining and 8 unread, 5 are taken and the other 3 are left for the next step.
  if (step_ != Step::kToEnd) count = static_cast<qsizetype>(std::min<qint64>(count, remaining_));
  body.append(unread_.constData() + at, count);
  at += count;
  if (step_ == Step::kToEnd) return;
  remaining_ -= count;
  if (remaining_ > 0) return;
  if (step_ == Step::kChunkData) {
    step_ = Step::kChunkEnd;
  } else {
    step_ = Step::kDone;
    state_ = State::kComplete;
  }
}

void HttpReplyReader::ReadStatusLine(const QByteArray& line) {
  // HTTP/1.x SP three digits, then SP and the reason (which may be empty).
  const QByteArrayView view(line);
  // In "HTTP/1.1 200 OK" the minor version is at index 7, the status at 9 to 11 and the reason
  // from 13. The size test comes before the indexing.
  const bool version = view.startsWith("HTTP/1.") && view.size() >= 12 && view[7] >= '0' && view[7] <= '9' &&
                       view[8] == ' ' && IsDigits(view.sliced(9, 3));
  if (!version || (view.size() > 12 && view[12] != ' ')) {
    Fail();
    return;
  }
  status_ = view.sliced(9, 3).toInt();
  reason_ = TrimSpaceAndTab(line.mid(13));
  // Drops the fields of an interim reply, so they do not mix with the final one's.
  headers_.clear();
  step_ = Step::kHeaderLine;
}

void HttpReplyReader::ReadHeaderLine(const QByteArray& line) {
  // The line has at least one character, as Take handles empty lines itself.
  if (IsSpaceOrTab(line[0])) {
    // A folded line continues the field before it.
    if (headers_.isEmpty()) {
      Fail();
      return;
    }
    QByteArray& value = headers_.last().second;
    const QByteArray more = TrimSpaceAndTab(line);
    if (!value.isEmpty() && !more.isEmpty()) value += ' ';
    value += more;
    return;
  }
  const qsizetype colon = line.indexOf(':');
  const QByteArray name = line.left(colon);
  // A line that is no field says nothing the reply needs; it is passed over.
  if (colon < 0 || !IsFieldName(name)) return;
  headers_.append({name, TrimSpaceAndTab(line.mid(colon + 1))});
}

void HttpReplyReader::EndHead() {
  // An interim reply, such as 100, is followed by another status line; has_head_ stays unset until
  // the final head.
  if (status_ >= 100 && status_ < 200) {
    step_ = Step::kStatusLine;
    return;
  }
  has_head_ = true;
  state_ = State::kBody;
  // These statuses have no body, whatever length their fields declare.
  if (status_ == 204 || status_ == 304) {
    step_ = Step::kDone;
    state_ = State::kComplete;
    return;
  }
  // Looked at before Content-Length, so chunked framing wins when both are given. Any other
  // coding, "gzip, chunked" included, fails.
  const QByteArray transfer_coding = TrimSpaceAndTab(FieldValues("Transfer-Encoding")).toLower();
  if (!transfer_coding.isEmpty()) {
    if (transfer_coding != "chunked") {
      Fail();
      return;
    }
    step_ = Step::kChunkSize;
    return;
  }
  const QByteArray lengths = FieldValues("Content-Length");
  if (lengths.isEmpty()) {
    step_ = Step::kToEnd;
    return;
  }
  // One number, which a server may repeat ("5, 5").
  std::optional<qint64> declared;
  for (const QByteArray& text : lengths.split(',')) {
    // "5, 5" gives 5, while "5, 6" and "5," fail.
    const std::optional<qint64> length = DecimalLength(TrimSpaceAndTab(text));
    if (!length || (declared && *length != *declared)) {
      Fail();
      return;
    }
    declared = length;
  }
  content_length_ = *declared;
  remaining_ = content_length_;
  step_ = Step::kLengthData;
  if (remaining_ == 0) {
    step_ = Step::kDone;
    state_ = State::kComplete;
  }
}

void HttpReplyReader::ReadChunkSize(const QByteArray& line) {
  // Hexadecimal digits, then at most white space and extensions after ';'.
  qsizetype digits = 0;
  while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  const QByteArray rest = TrimSpaceAndTab(line.mid(digits));
  // Fifteen hexadecimal digits stay below 2^60 and fit a qint64. "1a;x=1" gives 26.
  if (digits == 0 || digits > 15 || (!rest.isEmpty() && !rest.startsWith(';'))) {
    Fail();
    return;
  }
  remaining_ = line.left(digits).toLongLong(nullptr, 16);
  step_ = remaining_ == 0 ? Step::kTrailerLine : Step::kChunkData;
}

void HttpReplyReader::ReadChunkEnd(qsizetype& at) {
  const QByteArrayView rest = QByteArrayView(unread_).sliced(at);
  if (rest.startsWith("\r\n") || rest.startsWith('\n')) {
    at += rest.startsWith('\n') ? 1 : 2;
    step_ = Step::kChunkSize;
  } else if (!rest.isEmpty() && rest != "\r") {
    Fail();
  }
}

QByteArray HttpReplyReader::FieldValues(const QByteArray& name) const {
  QList<QByteArray> values;
  for (const auto& [field, value] : headers_) {
    if (field.compare(name, Qt::CaseInsensitive) == 0) values.append(value);
  }
  return values.join(", ");
}

// Only marks the state; the loop in Take stops on it, so a caller returns right after failing.
void HttpReplyReader::Fail() { state_ = State::kMalformed; }

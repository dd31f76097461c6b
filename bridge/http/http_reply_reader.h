// HttpReplyReader: reads one HTTP/1.1 reply from the bytes of its
// connection as they arrive: the status line, the header fields and the
// body. The body is framed by chunks, by Content-Length or by the end of
// the connection, and the reader tells whether it arrived whole. Interim
// replies (1xx) are passed over.
//
// Nothing the server sends is trusted: a head that is not HTTP/1.x, a head
// (with any trailer) larger than kLargestHead, a chunk that breaks its
// framing, a transfer coding other than chunked, or a Content-Length that
// is not one decimal number make the reply malformed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "bridge/http/reply_json.h"

class HttpReplyReader {
 public:
  enum class State {
    kHead,       // the final reply's head has not all arrived
    kBody,       // the head has arrived and the body has not all arrived
    kComplete,   // the body arrived whole
    kMalformed,  // the bytes broke HTTP's rules; nothing after them is read
  };

  static constexpr qsizetype kLargestHead = 16 * 1024 * 1024;
  static constexpr qsizetype kLargestChunkSizeLine = 4096;

  // Takes the next |bytes| of the connection; what they hold of the body is
  // appended to |body|.
  void Take(QByteArrayView bytes, QByteArray& body);
  // The connection has ended: a body that runs to the end of the connection
  // is complete; any other body stays unfinished.
  void End();

  State state() const { return state_; }
  // Whether the final reply's head has arrived (it stays so when the body
  // turns out malformed).
  bool HasHead() const { return has_head_; }
  int status() const { return status_; }
  const QByteArray& reason() const { return reason_; }
  // The header fields in the order they came, names and values as sent
  // without the white space around them.
  const RawHeaderList& headers() const { return headers_; }
  // The body's declared length, or -1 when it is chunked or runs to the end
  // of the connection.
  qint64 content_length() const { return content_length_; }
  // The values of every field named |name| (any case), joined by ", ".
  QByteArray FieldValues(const QByteArray& name) const;

 private:
  enum class Step {
    kStatusLine,
    kHeaderLine,
    kChunkSize,
    kChunkData,
    kChunkEnd,
    kTrailerLine,
    kLengthData,
    kToEnd,
    kDone
  };

  // Takes one line (without its CR LF or LF) from the unread bytes at
  // |at|; false when the line has not all arrived.
  bool TakeLine(qsizetype& at, QByteArray& line);
  // Moves the body bytes at |at|, as many as the step still expects, to
  // |body|.
  void TakeData(qsizetype& at, QByteArray& body);
  void ReadStatusLine(const QByteArray& line);
  void ReadHeaderLine(const QByteArray& line);
  void EndHead();
  void ReadChunkSize(const QByteArray& line);
  void ReadChunkEnd(qsizetype& at);
  void Fail();

  State state_ = State::kHead;
  Step step_ = Step::kStatusLine;
  bool has_head_ = false;
  int status_ = 0;
  QByteArray reason_;
  RawHeaderList headers_;
  qint64 content_length_ = -1;
  // What is left of the current chunk or of the declared length.
  qint64 remaining_ = 0;
  // The head's bytes so far, trailers included.
  qsizetype head_bytes_ = 0;
  // Bytes that arrived and are not read yet (an unfinished line).
  QByteArray unread_;
  // How much of the unfinished line is known to hold no line feed.
  qsizetype line_scanned_ = 0;
};

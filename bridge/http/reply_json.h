// The reply text that completions hand to the page: a JSON object
//
//   {"Headers": {"<name>":"<value>","<name>":"<value>"}, "Body":"<body>"}
//
// with every name, value and the body in Base64Utf8, the headers in the
// reply's order, and no Body member when the body is empty. Pages decode it
// as Base64 of UTF-8, so the layout and the encoding are kept exactly.
//
// The headers take at most kLargestReplyHeadersText characters of the
// text: a header that would take them past it is left out, and the headers
// after it are still written when they fit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A reply's raw headers, in order: name and value.
using RawHeaderList = QList<QPair<QByteArray, QByteArray>>;

// The bytes taken as 8-bit text (one character per byte, zero bytes
// included), that text in UTF-8, in standard Base64 padded with '='.
QByteArray Base64Utf8(const QByteArray& bytes);

constexpr qsizetype kLargestReplyHeadersText = 1024 * 1024;

QString ReplyToJson(const RawHeaderList& headers, const QByteArray& body);

/*
 * Checks the multipart upload body byte for byte, the percent-encoding of names in its headers,
 * and the boundary made from a time in seconds.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "bridge/http/upload_body.h"

namespace {

TEST(UploadBodyTest, IsTheBoundaryLineTheTwoHeadersAnEmptyLineTheBytesAndTheClosingLine) {
  // The explicit length 3 keeps the zero byte, which would end a plain C string after x.
  const QByteArray body = MultipartBody("--B", "file", "a.pptx", QByteArray("x\0y", 3));
  const QByteArray expected =
      "----B\r\n"
      "Content-Disposition: form-data; name=\"file\"; filename=\"a.pptx\"\r\n"
      "Content-Type: application/octet-stream\r\n"
      "\r\n" +
      QByteArray("x\0y", 3) +
      "\r\n"
      "----B--\r\n";
  EXPECT_EQ(body, expected);
}

TEST(UploadBodyTest, NamesAreUtf8AndCannotEndTheirValueOrStartAHeaderLine) {
  const QByteArray body = MultipartBody("B", "f\"; name=\"x", QString::fromUtf8("报告\r\nX-Evil: 1.pptx"), "z");
  EXPECT_TRUE(body.contains("Content-Disposition: form-data; name=\"f%22; name=%22x\"; filename=\"" +
                            QString::fromUtf8("报告").toUtf8() + "%0D%0AX-Evil: 1.pptx\"\r\n"));
  // Boundary, two headers, empty line, content and closing line end in one break each, which makes
  // 6; a raw break from the file name would make 7.
  EXPECT_EQ(body.count("\r\n"), 6);
}

TEST(UploadBoundaryTest, IsDashesAndDigitsTheSameWithinOneSecond) {
  const QByteArray boundary = UploadBoundary(1700000000);
  EXPECT_TRUE(QRegularExpression("^-{27}[0-9]+$").match(QString::fromLatin1(boundary)).hasMatch()) << boundary.data();
  EXPECT_EQ(UploadBoundary(1700000000), boundary);
  EXPECT_NE(UploadBoundary(1700000001), boundary);
}

}  // namespace

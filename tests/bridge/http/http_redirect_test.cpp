/*
 * Checks RedirectOf, which decides from a reply's status and Location header whether a request
 * moves on, and where to. It has three outcomes: no value when the reply is no redirect, a refusal
 * with its error, or the next URL and operation. Each row of the table is one call, and the test
 * stops comparing at the outcome that leaves the remaining fields without meaning.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bridge/http/http_redirect.h"

namespace {

constexpr auto kGet = QNetworkAccessManager::GetOperation;
constexpr auto kPost = QNetworkAccessManager::PostOperation;

struct RedirectCase {
  // This becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* url;
  QNetworkAccessManager::Operation operation;
  int status;
  const char* location;
  // Redirects already followed before this reply; the limit is judged by it.
  int redirects_so_far;
  // True for a refused redirect as well: a refusal is a value with an error, not an absent value.
  bool redirects;
  QNetworkReply::NetworkError refusal;
  const char* next_url;
  QNetworkAccessManager::Operation next_operation;
};

void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }

class RedirectTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectTest, FollowsQtsDefaultPolicy) {
  const RedirectCase& c = GetParam();
  const std::optional<Redirect> redirect =
      RedirectOf(QUrl(c.url), c.operation, c.status, c.location, c.redirects_so_far);
  ASSERT_EQ(redirect.has_value(), c.redirects);
  // An absent value was expected if the assertion above held, and there is nothing in it to
  // compare.
  if (!redirect) return;
  EXPECT_EQ(redirect->refusal, c.refusal);
  // The rows of refused redirects leave next_url empty, so neither the URL nor the operation is
  // compared for them.
  if (c.refusal != QNetworkReply::NoError) return;
  EXPECT_EQ(redirect->url.toString().toStdString(), c.next_url);
  EXPECT_EQ(redirect->operation, c.next_operation);
}

constexpr auto kNoError = QNetworkReply::NoError;

// A POST turns into a GET on 302 and 303 and stays a POST on 307 and 308. With kMostRedirects - 1
// behind it a redirect is still followed; with kMostRedirects it is refused. Statuses 300 and 304
// are no redirects even with a Location, nor is a 302 without one.
INSTANTIATE_TEST_SUITE_P(
    Replies, RedirectTest,
    ::testing::Values(
        RedirectCase{"Relative", "http://h/a/b", kGet, 302, "c?d=1", 0, true, kNoError, "http://h/a/c?d=1", kGet},
        RedirectCase{"Absolute", "http://h/a", kGet, 301, "https://k:8443/x", 0, true, kNoError, "https://k:8443/x",
                     kGet},
        RedirectCase{"PostSeeOther", "http://h/up", kPost, 303, "/done", 0, true, kNoError, "http://h/done", kGet},
        RedirectCase{"PostFound", "http://h/up", kPost, 302, "/done", 0, true, kNoError, "http://h/done", kGet},
        RedirectCase{"PostTemporary", "http://h/up", kPost, 307, "/other", 0, true, kNoError, "http://h/other", kPost},
        RedirectCase{"PostPermanent", "http://h/up", kPost, 308, "/other", 0, true, kNoError, "http://h/other", kPost},
        RedirectCase{"UseProxy", "http://h/a", kGet, 305, "/b", 0, true, kNoError, "http://h/b", kGet},
        RedirectCase{"LastAllowed", "http://h/a", kGet, 302, "/a", kMostRedirects - 1, true, kNoError, "http://h/a",
                     kGet},
        RedirectCase{"TooMany", "http://h/a", kGet, 302, "/a", kMostRedirects, true,
                     QNetworkReply::TooManyRedirectsError, "", kGet},
        RedirectCase{"ToAFile", "http://h/a", kGet, 302, "file:///etc/passwd", 0, true,
                     QNetworkReply::ProtocolUnknownError, "", kGet},
        RedirectCase{"ToData", "http://h/a", kGet, 302, "data:,x", 0, true, QNetworkReply::ProtocolUnknownError, "",
                     kGet},
        RedirectCase{"FromHttpsToHttp", "https://h/a", kGet, 302, "http://h/a", 0, true,
                     QNetworkReply::InsecureRedirectError, "", kGet},
        RedirectCase{"NotARedirectStatus", "http://h/a", kGet, 300, "/b", 0, false, kNoError, "", kGet},
        RedirectCase{"NotModified", "http://h/a", kGet, 304, "/b", 0, false, kNoError, "", kGet},
        RedirectCase{"NoLocation", "http://h/a", kGet, 302, "", 0, false, kNoError, "", kGet}),
    [](const ::testing::TestParamInfo<RedirectCase>& info) { return std::string(info.param.name); });

}  // namespace

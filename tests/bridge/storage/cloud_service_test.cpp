// ORBCloudService end to end, over the stand-in host's account.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "host/stand_ins/account.h"
#include "tests/support/bridge_test_support.h"

namespace storage_test {
namespace {

// The slot of a virtual member function, as this platform's C++ ABI encodes
// it in a pointer to member: one plus the byte offset into the table.
template <class Method>
std::size_t SlotOf(Method method) {
  // With 8-byte pointers, slot 11 is stored as 1 + 11 * 8 = 89, and (89 - 1) / 8 gives 11 back.
  // The second word, the adjustment of the object pointer, is not needed.
  std::ptrdiff_t words[2];
  static_assert(sizeof(Method) == sizeof(words));
  std::memcpy(words, &method, sizeof(words));
  return static_cast<std::size_t>(words[0] - 1) / sizeof(void*);
}

TEST(AccountInterface, OperationsSitAtTheirPositions) {
  EXPECT_EQ(SlotOf(&ZxAccount::AccountUserInfo), 11u);
  EXPECT_EQ(SlotOf(&ZxAccount::AccountLogin), 14u);
  EXPECT_EQ(SlotOf(&ZxAccount::AccountLogout), 16u);
  EXPECT_EQ(SlotOf(&ZxAccount::AccountLoginWithCode), 21u);
}

class CloudServiceTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  // The application was handed the address of account_, a member of this fixture, so that pointer
  // is cleared before the member is destroyed.
  void TearDown() override {
    bridge_test::Application().setAccount(nullptr);
    BridgeTest::TearDown();
  }

  // A thrown error is recorded as its message, so Execute still gives 0. The result holds all that
  // the test has recorded so far, not just this script's part.
  std::string Run(const std::string& script) {
    EXPECT_EQ(Execute(page_, "try { " + script + " } catch (e) { t.Record(e.message); }"), 0);
    return Records(*object_);
  }

  stand_in::StandInAccount account_;
  int page_ = -1;
};

TEST_F(CloudServiceTest, UserInfoIsCompactJsonOfTheSignedInUser) {
  EXPECT_EQ(Run("t.Record(ORBCloudService.UserInfo);"), R"({"logined":false,"userId":"","userName":""})");
  bridge_test::Application().setAccount(&account_);
  account_.set_user(ZORBUserInfo(QStringLiteral("u-1"), QStringLiteral("Ann \"A\" \\ Lee")));
  // The page parses the JSON itself, so the quotes and the backslash in the name come back
  // unchanged only if they were escaped. The signed-out record from before still leads the result.
  EXPECT_EQ(Run("var info = JSON.parse(ORBCloudService.UserInfo);"
                "t.Record(info.logined + '|' + info.userId + '|' + info.userName);"),
            R"({"logined":false,"userId":"","userName":""},true|u-1|Ann "A" \ Lee)");
}

TEST_F(CloudServiceTest, UserInfoOfASignedOutUser) {
  bridge_test::Application().setAccount(&account_);
  EXPECT_EQ(Run("t.Record(ORBCloudService.UserInfo);"), R"({"logined":false,"userId":"","userName":""})");
}

TEST_F(CloudServiceTest, LoginsAndLogoutReachTheAccount) {
  bridge_test::Application().setAccount(&account_);
  // Without a third argument the account receives true, and the number 7 arrives as text.
  Run("ORBCloudService.Login(); ORBCloudService.Logout();"
      "ORBCloudService.LoginWithLoginCode('a', 'b'); ORBCloudService.LoginWithLoginCode('c', 7, false);");
  ASSERT_EQ(account_.calls().size(), 4u);
  EXPECT_EQ(account_.calls()[0], QStringLiteral("login(0,,orb)"));
  EXPECT_EQ(account_.calls()[1], QStringLiteral("logout"));
  EXPECT_EQ(account_.calls()[2], QStringLiteral("code(a,b,true)"));
  EXPECT_EQ(account_.calls()[3], QStringLiteral("code(c,7,false)"));
}

// LoginWithLoginCode takes two or three arguments, so one and four are refused. The expected
// message repeats because Run returns the earlier records too.
TEST_F(CloudServiceTest, WrongArgumentCountsAreRefused) {
  bridge_test::Application().setAccount(&account_);
  const std::string refused = "\"The arguments are incorrect!\"";
  EXPECT_EQ(Run("ORBCloudService.LoginWithLoginCode('a');"), refused);
  EXPECT_EQ(Run("ORBCloudService.LoginWithLoginCode('a', 'b', true, 1);"), refused + "," + refused);
  EXPECT_EQ(Run("ORBCloudService.Login(1);"), refused + "," + refused + "," + refused);
  EXPECT_TRUE(account_.calls().empty());
}

// No account is set here; a throw would put its message in place of 'done'.
TEST_F(CloudServiceTest, WithoutAnAccountTheMethodsDoNothing) {
  EXPECT_EQ(Run("ORBCloudService.Login(); ORBCloudService.Logout(); t.Record('done');"), "done");
}

}  // namespace
}  // namespace storage_test

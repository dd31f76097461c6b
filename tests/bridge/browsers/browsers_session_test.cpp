/*
 * Checks the bookkeeping a browser session keeps per browser id: the registered browser and its
 * group, a count of leases, a closing mark, and the current browser of a running scope. Leases and
 * the mark exclude each other: a leased id cannot be marked, and a marked id cannot be leased. The
 * tests read this hidden state through the return values of MarkClosing, which tell whether the
 * mark was really set or really erased. Two tests run scopes and leases on several threads, and
 * the last one covers the simpler id map of the render session.
 */
#include "bridge/browsers/browser_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "bridge/browsers/browser_lease.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "tests/bridge/browsers/fake_browser.h"

namespace {

// Any two distinct keys other than kNoBrowserGroup will do.
BrowserGroupKey GroupA() { return 7; }
BrowserGroupKey GroupB() { return 8; }

class BrowsersSessionTest : public ::testing::Test {
 protected:
  // The callback receives the id of a browser whose entry is removed; the ids gather in dropped_,
  // so tests can tell a real removal from one that did nothing.
  CefRefPtr<ZJSBrowsersSession> session_ = new ZJSBrowsersSession([this](int id) { dropped_.push_back(id); });
  CefRefPtr<FakeBrowser> page_ = new FakeBrowser(11);
  CefRefPtr<FakeBrowser> dialog_ = new FakeBrowser(12);
  CefRefPtr<FakeBrowser> other_ = new FakeBrowser(21);
  std::vector<int> dropped_;

  void RegisterAll() {
    session_->AddBrowser(GroupA(), page_);
    session_->AddBrowser(GroupA(), dialog_);
    session_->AddBrowser(GroupB(), other_);
  }
  // True when the browser has neither a use count nor a closing mark.
  bool HasNoUseEntry(int id) {
    // Setting the mark succeeds only when the id is neither leased nor marked, so success is the
    // answer. The mark is then erased again, which leaves the session as it was; with one lease
    // open the call fails and nothing needs undoing.
    if (!session_->MarkClosing(id, true)) return false;
    session_->MarkClosing(id, false);
    return true;
  }
};

TEST_F(BrowsersSessionTest, RegisteredBrowsersAreFoundById) {
  RegisterAll();
  EXPECT_EQ(session_->GetBrowser(11).get(), page_.get());
  EXPECT_EQ(session_->GetBrowser(21).get(), other_.get());
  EXPECT_EQ(session_->GetBrowser(99).get(), nullptr);
  EXPECT_EQ(session_->GetBrowser(-1).get(), nullptr);
}

TEST_F(BrowsersSessionTest, LastAddedIdIsTakenOnce) {
  EXPECT_EQ(session_->TakeLastAddedBrowserId(), -1);
  session_->AddBrowser(GroupA(), page_);
  session_->AddBrowser(GroupA(), dialog_);
  // Only the latest id is kept: after 11 and then 12, the first take gives 12, and the next gives
  // -1 rather than 11.
  EXPECT_EQ(session_->TakeLastAddedBrowserId(), 12);
  EXPECT_EQ(session_->TakeLastAddedBrowserId(), -1);
  // Registering again (a later loading-state change) records it again.
  session_->AddBrowser(GroupA(), page_);
  EXPECT_EQ(session_->TakeLastAddedBrowserId(), 11);
}

TEST_F(BrowsersSessionTest, LeaseOfUnknownOrClosingBrowserHasNoBrowserAndCountsNothing) {
  RegisterAll();
  ASSERT_TRUE(session_->MarkClosing(12, true));
  // 99 was never registered and 12 carries the mark; both leases must come back empty, and ending
  // them must not disturb either id's state.
  for (int id : {99, 12}) {
    {
      BrowserLease lease(session_.get(), id);
      EXPECT_EQ(lease.browser().get(), nullptr) << id;
    }
  }
  // MarkClosing does not need a registered id, so the check works for 99 too.
  EXPECT_TRUE(HasNoUseEntry(99));
  // The mark is still there, exactly as before.
  EXPECT_FALSE(session_->MarkClosing(12, true));
  EXPECT_TRUE(session_->MarkClosing(12, false));
}

TEST_F(BrowsersSessionTest, LeasesAreCountedAndABrowserInUseCannotBeMarked) {
  RegisterAll();
  {
    BrowserLease first(session_.get(), 11);
    ASSERT_EQ(first.browser().get(), page_.get());
    {
      BrowserLease second(session_.get(), 11);
      ASSERT_EQ(second.browser().get(), page_.get());
      // Two leases are open here. When the inner block ends the count falls to one, not to zero,
      // so marking is still refused.
      EXPECT_FALSE(session_->MarkClosing(11, true));
    }
    // One lease left: still in use, and still leasable.
    EXPECT_FALSE(session_->MarkClosing(11, true));
    // The refused attempts left no mark behind, otherwise this lease would be empty.
    BrowserLease third(session_.get(), 11);
    EXPECT_EQ(third.browser().get(), page_.get());
  }
  EXPECT_TRUE(HasNoUseEntry(11));
}

TEST_F(BrowsersSessionTest, ClosingMarkRefusesLeasesUntilErased) {
  RegisterAll();
  EXPECT_TRUE(session_->MarkClosing(12, true));
  // Setting a mark twice fails the second time, as does erasing one that is not there; the result
  // reports a change, not the present state.
  EXPECT_FALSE(session_->MarkClosing(12, true));
  EXPECT_EQ(session_->AcquireBrowser(12).get(), nullptr);
  EXPECT_TRUE(session_->MarkClosing(12, false));
  EXPECT_FALSE(session_->MarkClosing(12, false));
  EXPECT_EQ(session_->AcquireBrowser(12).get(), dialog_.get());
  // AcquireBrowser without a BrowserLease counts a use that has to be given back by hand; without
  // this call the next MarkClosing would be refused.
  session_->ReleaseBrowser(12);

  // RemoveBrowser erases a mark too.
  EXPECT_TRUE(session_->MarkClosing(12, true));
  session_->RemoveBrowser(dialog_);
  EXPECT_FALSE(session_->MarkClosing(12, false));
}

TEST_F(BrowsersSessionTest, ReleaseWithoutLeaseChangesNothing) {
  RegisterAll();
  // A release with no matching lease must not upset the count, and below it must not erase a
  // closing mark either.
  session_->ReleaseBrowser(11);
  EXPECT_TRUE(HasNoUseEntry(11));
  ASSERT_TRUE(session_->MarkClosing(11, true));
  session_->ReleaseBrowser(11);
  EXPECT_FALSE(session_->MarkClosing(11, true));
}

TEST_F(BrowsersSessionTest, RemoveBrowserErasesTheEntryAndDropsItsState) {
  RegisterAll();
  // The lease is still open when its browser is removed, and it ends only with the test, after the
  // entry and its count have gone.
  BrowserLease lease(session_.get(), 11);
  session_->RemoveBrowser(page_);
  EXPECT_EQ(session_->GetBrowser(11).get(), nullptr);
  EXPECT_EQ(session_->AcquireBrowser(11).get(), nullptr);
  EXPECT_FALSE(session_->MarkClosing(11, false));  // the use count went too
  EXPECT_EQ(dropped_, std::vector<int>{11});
  EXPECT_EQ(session_->GetBrowser(12).get(), dialog_.get());
}

TEST_F(BrowsersSessionTest, RemoveBrowserOfAnUnregisteredBrowserDoesNothing) {
  RegisterAll();
  session_->RemoveBrowser(page_);
  // Forgets the id reported by the genuine removal above, so that whatever is in the list later
  // comes from the loop.
  dropped_.clear();
  CefRefPtr<FakeBrowser> never_added = new FakeBrowser(31);
  // The marks act as tell-tales on two unregistered ids, 31 never added and 11 already removed.
  // Had RemoveBrowser cleaned up after either, erasing the mark below would return false.
  ASSERT_TRUE(session_->MarkClosing(31, true));
  ASSERT_TRUE(session_->MarkClosing(11, true));
  for (CefRefPtr<FakeBrowser> unregistered : {never_added, page_}) session_->RemoveBrowser(unregistered);
  EXPECT_TRUE(dropped_.empty());
  // The marks stay.
  EXPECT_TRUE(session_->MarkClosing(31, false));
  EXPECT_TRUE(session_->MarkClosing(11, false));
  EXPECT_EQ(session_->GetBrowser(12).get(), dialog_.get());
}

TEST_F(BrowsersSessionTest, CurrentGroupIsTheGroupOfTheCurrentBrowser) {
  RegisterAll();
  EXPECT_EQ(session_->GetCurrentBrowserId(), -1);
  EXPECT_EQ(session_->CurrentGroup(), kNoBrowserGroup);
  {
    CurrentBrowserScope scope(session_.get(), 12);  // a dialog of add-in A
    EXPECT_EQ(session_->CurrentGroup(), GroupA());
  }
  {
    CurrentBrowserScope scope(session_.get(), 21);
    EXPECT_EQ(session_->CurrentGroup(), GroupB());
    // The group of an id that is no longer registered is none, even when
    // the group has no browsers left.
    session_->RemoveBrowser(other_);
    EXPECT_EQ(session_->CurrentGroup(), kNoBrowserGroup);
  }
  {
    // A scope accepts an id that was never registered; it becomes current but belongs to no group.
    CurrentBrowserScope scope(session_.get(), 99);
    EXPECT_EQ(session_->CurrentGroup(), kNoBrowserGroup);
  }
}

TEST_F(BrowsersSessionTest, ReRegisteringKeepsOneEntry) {
  session_->AddBrowser(GroupA(), page_);
  session_->AddBrowser(GroupA(), page_);
  // One removal is enough after two registrations: they are not counted.
  session_->RemoveBrowser(page_);
  EXPECT_EQ(session_->GetBrowser(11).get(), nullptr);
}

TEST_F(BrowsersSessionTest, NestedScopesRestoreInReverseOrder) {
  // Both mixtures are tried, a holding scope inside a plain one and the reverse. On a single
  // thread neither may block, and each scope puts back the id it found: 12, then 11, then -1.
  for (bool holding : {false, true}) {
    {
      CurrentBrowserScope outer(session_.get(), 11, holding);
      EXPECT_EQ(session_->GetCurrentBrowserId(), 11);
      {
        CurrentBrowserScope inner(session_.get(), 12, !holding);
        EXPECT_EQ(session_->GetCurrentBrowserId(), 12);
      }
      EXPECT_EQ(session_->GetCurrentBrowserId(), 11);
    }
    EXPECT_EQ(session_->GetCurrentBrowserId(), -1);
  }
}

// A page set-up (holding scope) on one thread keeps a script run's scope on
// another thread out until the set-up's scope has ended.
TEST_F(BrowsersSessionTest, HoldingScopeKeepsOtherScopesOutUntilItEnds) {
  std::promise<void> inside;
  std::promise<void> leave;
  std::atomic<bool> setup_done{false};
  std::thread setup([&] {
    CurrentBrowserScope scope(session_.get(), 11, true);
    inside.set_value();
    leave.get_future().wait();
    // Set while the scope is still open, so a scope that had to wait for this one to end is bound
    // to see true.
    setup_done = true;
  });
  // Waits until the set-up scope is open before the second thread starts.
  inside.get_future().wait();
  bool run_saw_setup_done = false;
  int run_saw_id = 0;
  std::thread run([&] {
    CurrentBrowserScope scope(session_.get(), 21);
    // Read inside the scope: if the scope had been let in early, this could still be false.
    run_saw_setup_done = setup_done;
    run_saw_id = session_->GetCurrentBrowserId();
  });
  leave.set_value();
  setup.join();
  run.join();
  EXPECT_TRUE(run_saw_setup_done);
  EXPECT_EQ(run_saw_id, 21);
  EXPECT_EQ(session_->GetCurrentBrowserId(), -1);
}

// Leases from several threads against a closing mark: once the mark is set
// no lease is held and none is granted.
TEST_F(BrowsersSessionTest, ConcurrentLeasesNeverOverlapAClosingMark) {
  RegisterAll();
  std::atomic<int> active{0};
  std::atomic<bool> marked{false};
  std::atomic<int> granted_after_mark{0};
  std::vector<std::thread> leasers;
  for (int t = 0; t < 4; ++t) {
    leasers.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        // Read before the lease is tried, so a lease granted after a true value was certainly
        // granted under the mark.
        const bool was_marked = marked;
        BrowserLease lease(session_.get(), 11);
        if (!lease.browser()) continue;
        if (was_marked) ++granted_after_mark;
        // Raised and lowered while the lease is held, so a non-zero value proves an open lease.
        ++active;
        --active;
      }
    });
  }
  int active_at_mark = -1;
  // MarkClosing is refused while a lease is open, so this retries until it hits a gap, at the
  // latest when the threads have used up their 20000 attempts.
  while (!marked) {
    if (session_->MarkClosing(11, true)) {
      active_at_mark = active;
      marked = true;
    }
  }
  for (std::thread& t : leasers) t.join();
  EXPECT_EQ(active_at_mark, 0);
  EXPECT_EQ(granted_after_mark, 0);
  EXPECT_FALSE(session_->MarkClosing(11, true));
}

TEST(RenderSessionTest, MapsIdsToBrowsers) {
  CefRefPtr<ZJSRenderSession> session = new ZJSRenderSession();
  CefRefPtr<FakeBrowser> first = new FakeBrowser(3);
  CefRefPtr<FakeBrowser> replacement = new FakeBrowser(3);
  session->AddBrowser(first);
  EXPECT_EQ(session->GetBrowser(3).get(), first.get());
  session->AddBrowser(replacement);
  EXPECT_EQ(session->GetBrowser(3).get(), replacement.get());
  // Removal goes by id, not by object: passing first takes out the replacement stored under 3.
  // Removing it again is harmless.
  session->RemoveBrowser(first);
  EXPECT_EQ(session->GetBrowser(3).get(), nullptr);
  session->RemoveBrowser(first);
  EXPECT_EQ(session->GetBrowser(4).get(), nullptr);
}

}  // namespace

/*
 * Checks the download dialog's fixed frameless look, its images and the percent text that progress
 * calls produce. The fixture makes sure the one shared QApplication exists, then builds a new
 * dialog for each test. The tests reach the labels through the dialog's child list, call
 * onDownloadProgress directly with byte counts and read the text back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPixmap>

#include <memory>
#include <tuple>

#include "bridge/http/loading_dialog.h"

namespace {

void EnsureApplication() {
  // QApplication keeps a reference to argc and to the argv data for its whole life, so these are
  // static and not locals.
  static int argc = 1;
  static char name[] = "http_test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

class LoadingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    dialog_ = std::make_unique<LoadingDialog>();
  }

  QList<QLabel*> Labels() { return dialog_->findChildren<QLabel*>(); }
  // Index 1 is the text label, an order the first test pins against the layout. With fewer than
  // two labels value(1) would be a null pointer.
  std::string Text() { return Labels().value(1)->text().toStdString(); }

  std::unique_ptr<LoadingDialog> dialog_;
};

TEST_F(LoadingDialogTest, IsAFramelessBarWithTheAnimationBesideTheText) {
  EXPECT_TRUE(dialog_->windowFlags().testFlags(Qt::Dialog | Qt::FramelessWindowHint));
  EXPECT_EQ(dialog_->minimumSize(), QSize(260, 30));
  EXPECT_EQ(dialog_->maximumSize(), QSize(260, 30));
  EXPECT_EQ(dialog_->styleSheet(), "QDialog{background-image: url(:/background.png);}");
  EXPECT_EQ(dialog_->layout()->contentsMargins(), QMargins(15, 0, 8, 0));
  EXPECT_EQ(dialog_->layout()->spacing(), 20);

  const QList<QLabel*> labels = Labels();
  ASSERT_EQ(labels.size(), 2);
  ASSERT_EQ(dialog_->layout()->itemAt(0)->widget(), labels[0]);
  ASSERT_EQ(dialog_->layout()->itemAt(1)->widget(), labels[1]);
  ASSERT_NE(labels[0]->movie(), nullptr);
  EXPECT_EQ(labels[0]->movie()->state(), QMovie::Running);
  EXPECT_EQ(labels[0]->size(), QSize(16, 16));
  EXPECT_EQ(labels[1]->size(), QSize(165, 20));
  EXPECT_EQ(labels[1]->styleSheet(), "color: rgb(255, 255, 255); ");
  EXPECT_EQ(Text(), "文档正在下载，已下载: 0%");
}

TEST_F(LoadingDialogTest, ShowsTheHostsImages) {
  QMovie* animation = Labels().value(0)->movie();
  EXPECT_TRUE(animation->isValid());
  EXPECT_GT(animation->frameCount(), 1);
  EXPECT_EQ(QPixmap(":/background.png").size(), QSize(260, 30));
}

TEST_F(LoadingDialogTest, ShowsTheShareReceivedOfAKnownTotal) {
  // 50 of 200 is 25%, and 1 of 3 drops its fraction. Six billion does not fit in 32 bits, so the
  // last row needs 64-bit arithmetic.
  for (const auto& [received, total, text] :
       {std::tuple<qint64, qint64, const char*>{50, 200, "文档正在下载，已下载: 25%"},
        {1, 3, "文档正在下载，已下载: 33%"},
        {6000000000, 6000000000, "文档正在下载，已下载: 100%"}}) {
    dialog_->onDownloadProgress(received, total);
    EXPECT_EQ(Text(), text) << received << "/" << total;
  }
}

TEST_F(LoadingDialogTest, WithoutATotalCountsUpToNinetyNineAndStays) {
  dialog_->onDownloadProgress(10, -1);
  // Totals of -1 and 0 both count as unknown. Each call then adds one whatever the received count,
  // so two calls give 2%.
  dialog_->onDownloadProgress(20, 0);
  EXPECT_EQ(Text(), "文档正在下载，已下载: 2%");
  for (int i = 0; i < 200; ++i) dialog_->onDownloadProgress(i, -1);
  EXPECT_EQ(Text(), "文档正在下载，已下载: 99%");
}

}  // namespace

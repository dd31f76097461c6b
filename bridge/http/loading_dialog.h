// The frameless progress dialog shown, modally, while a document downloads:
// an animation (the host's ":/loading.gif") beside the text
//   文档正在下载，已下载: <n>%
// on the host's ":/background.png". A build without those resources shows
// no animation and no background.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;

class LoadingDialog : public QDialog {
 public:
  LoadingDialog();

  // Connected to the reply's downloadProgress. With a known total the text
  // shows the share received; without one it counts up by one per call and
  // stops at 99.
  void onDownloadProgress(qint64 bytes_received, qint64 bytes_total);

 private:
  QMovie* animation_;
  QLabel* image_label_;
  QLabel* text_label_;
  int fallback_counter_ = 0;
};

/*
 * Lays out an animation and a text label in a small fixed-size window and rewrites the label as
 * download progress arrives.
 */
#include "bridge/http/loading_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

namespace {

// Sizes are given for 96 DPI. Qt 6 lays widgets out in device-independent
// pixels and scales them for the display itself, so they are used as given.
int DpiScaled(int size) { return size; }

QString ProgressText(qint64 percent) {
  return QString::fromUtf8("文档正在下载，已下载: ") + QString::number(percent) + u'%';
}

}  // namespace

LoadingDialog::LoadingDialog() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setFixedSize(DpiScaled(260), DpiScaled(30));
  setStyleSheet(QStringLiteral("QDialog{background-image: url(:/background.png);}"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(DpiScaled(15), 0, DpiScaled(8), 0);
  layout->setSpacing(DpiScaled(20));

  // The dialog is the parent of the movie and the labels, so Qt deletes them with it and no
  // destructor is needed.
  animation_ = new QMovie(QStringLiteral(":/loading.gif"), QByteArray(), this);
  image_label_ = new QLabel(this);
  image_label_->setMovie(animation_);
  image_label_->setFixedSize(DpiScaled(16), DpiScaled(16));
  animation_->start();

  text_label_ = new QLabel(this);
  text_label_->setFixedSize(DpiScaled(165), DpiScaled(20));
  text_label_->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); "));
  text_label_->setText(ProgressText(0));

  layout->addWidget(image_label_);
  layout->addWidget(text_label_);
}

void LoadingDialog::onDownloadProgress(qint64 bytes_received, qint64 bytes_total) {
  qint64 percent = 0;
  // Qt reports an unknown total as -1, and the test also keeps a total of zero out of the
  // division.
  if (bytes_total > 0) {
    // Whole-number division rounds down: 999 of 1000 bytes gives 99, so 100 appears only when
    // everything has arrived.
    percent = bytes_received * 100 / bytes_total;
  } else {
    if (fallback_counter_ < 99) ++fallback_counter_;
    percent = fallback_counter_;
  }
  text_label_->setText(ProgressText(percent));
}

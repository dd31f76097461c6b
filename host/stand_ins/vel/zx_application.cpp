/*
 * Window and application classes that mostly store values and hand them back.
 */
#include "host/interfaces/vel/zx_application.h"

ZMainWindow::ZMainWindow(QWidget* parent) : QMainWindow(parent) {}

QString ZMainWindow::caption() const { return caption_; }

void ZMainWindow::setCaption(const QString& caption) {
  // Stored apart from the window title, so a later direct setWindowTitle does not change what
  // caption() returns.
  caption_ = caption;
  setWindowTitle(caption);
}

ZxMainWindow::ZxMainWindow(QWidget* parent) : ZMainWindow(parent) {}

IZJSCTPFactory* ZxMainWindow::loadJSCustomTaskPane(IZJSCustomTaskPaneConsumer*, bool) {
  // Counted on every call, even when the factory returned is null.
  ++task_pane_factory_requests_;
  return task_pane_factory_;
}

ZxApplication::ZxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

ZxMainWindow* ZxApplication::currentMainWindow() { return current_main_window_.data(); }

void ZxApplication::setCurrentMainWindow(ZxMainWindow* window) { current_main_window_ = window; }

ZxAccount* ZxApplication::GetAccount() { return account_; }

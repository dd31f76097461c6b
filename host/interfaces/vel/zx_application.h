// The host framework's application and main-window classes of the suite's
// core library, as far as the script bridge uses them: the current main
// window, its caption and its custom-task-pane factory.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QString>

struct IZJSCTPFactory;
struct IZJSCustomTaskPaneConsumer;
class ZxAccount;
class ZxMainWindow;

class ZMainWindow : public QMainWindow {
 public:
  explicit ZMainWindow(QWidget* parent = nullptr);
  // The window's caption: the title of every message box the bridge shows.
  QString caption() const;
  void setCaption(const QString& caption);

 private:
  QString caption_;
};

class ZxMainWindow : public ZMainWindow {
 public:
  explicit ZxMainWindow(QWidget* parent = nullptr);
  // The window's custom-task-pane factory for |consumer|, or null. The
  // stand-in host has none to give unless a test sets one.
  IZJSCTPFactory* loadJSCustomTaskPane(IZJSCustomTaskPaneConsumer* consumer, bool create);
  void setTaskPaneFactory(IZJSCTPFactory* factory) { task_pane_factory_ = factory; }
  // For tests: how often loadJSCustomTaskPane was called.
  int taskPaneFactoryRequests() const { return task_pane_factory_requests_; }

 private:
  IZJSCTPFactory* task_pane_factory_ = nullptr;
  int task_pane_factory_requests_ = 0;
};

class ZxApplication : public QApplication {
 public:
  ZxApplication(int& argc, char** argv);
  // The main window that is current now, or null.
  ZxMainWindow* currentMainWindow();
  void setCurrentMainWindow(ZxMainWindow* window);
  // The signed-in account object, or null; owned by whoever set it. The
  // stand-in host has none unless a test sets one.
  virtual ZxAccount* GetAccount();
  void setAccount(ZxAccount* account) { account_ = account; }

 private:
  QPointer<ZxMainWindow> current_main_window_;
  ZxAccount* account_ = nullptr;
};

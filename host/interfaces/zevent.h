// Events of the host framework: ZEvent is a QEvent; ZEventArg1 carries one
// value, ZEventArg2 two. The run-script event is a ZEventArg2 of the script
// text and the browser id, posted to QCoreApplication::instance().
#pragma once

#include <QEvent>
#include <QString>

#include <utility>

// Qt event type of the run-script event.
inline constexpr QEvent::Type kRunScriptEvent = static_cast<QEvent::Type>(0x8069);

class ZEvent : public QEvent {
 public:
  explicit ZEvent(QEvent::Type type) : QEvent(type) {}
  ~ZEvent() override = default;
};

template <typename T1>
class ZEventArg1 : public ZEvent {
 public:
  ZEventArg1(QEvent::Type type, T1 value1) : ZEvent(type), value1_(std::move(value1)) {}
  ~ZEventArg1() override = default;

  const T1& value1() const { return value1_; }

 private:
  T1 value1_;
};

template <typename T1, typename T2>
class ZEventArg2 : public ZEventArg1<T1> {
 public:
  ZEventArg2(QEvent::Type type, T1 value1, T2 value2)
      : ZEventArg1<T1>(type, std::move(value1)), value2_(std::move(value2)) {}
  ~ZEventArg2() override = default;

  const T2& value2() const { return value2_; }

 private:
  T2 value2_;
};

// The run-script event: value1 the script text, value2 the browser id.
using ZRunScriptEvent = ZEventArg2<QString, int>;

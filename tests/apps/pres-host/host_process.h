// The sample host program in end-to-end tests: run on Qt's offscreen
// platform with a command line (and what its standard input holds), with
// what it printed and how it ended; and small add-in folders to load.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace host_test {

struct HostRun {
  int exit_code = -1;  // -1 when it crashed or did not end
  QString output;
  QString errors;  // what it wrote to standard error
};

// Runs the program with |input| as its standard input and the variables
// |unset| removed from its environment.
HostRun RunHost(const QStringList& arguments, const QStringList& unset = {}, const QByteArray& input = {});

// An add-in folder |name| under |root| whose index.html is |page| and, when
// |ribbon| is not empty, whose ribbon.xml is |ribbon|; its path.
QString WriteAddin(const QTemporaryDir& root, const QString& name, const QByteArray& page,
                   const QByteArray& ribbon = {});

// Whether each of |lines| is in |output|, in that order.
bool InOrder(const QString& output, const QStringList& lines);

}  // namespace host_test

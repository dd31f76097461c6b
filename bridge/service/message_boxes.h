// The message boxes of script runs and window functions: modal boxes over
// the host's current main window, with the main window's caption as their
// title. They run a loop of their own on the host thread until they close.
// A text longer than 10,000 characters is cut there and ends with "…".
#pragma once

#include <QString>

// A warning box with |text| and one OK button (ShowExceptionError and the
// errors of script runs).
void ShowWarningMessageBox(const QString& text);
// The same box for a page's alert, its object name kAlertBoxName, so that a
// host watching its boxes can tell a page's message from a script's error.
void ShowAlertMessageBox(const QString& text);
inline constexpr char kAlertBoxName[] = "alert";
// An information box with |text| and the buttons OK and Cancel, OK the
// default (confirm). True when OK was pressed; false for Cancel or a box
// closed otherwise.
bool ShowConfirmMessageBox(const QString& text);

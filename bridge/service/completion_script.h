// The script texts that report the end of an HTTP transfer to the page that
// started it. Each calls one page function by name; what comes from outside
// (file names, extensions, reply texts) goes in only as escaped string
// literals, and a function name that is not a plain identifier gives no
// script at all (nothing runs), so neither a page's arguments nor a server's
// reply can make the text do anything but call that function.
#pragma once

#include <optional>

#include <QString>

// True for a page function name that a completion may call: a plain script
// identifier (a letter of any script, '_' or '$', then letters, digits,
// marks, '_' or '$') that is neither a reserved word nor one of the globals
// that run a text as code (eval, setTimeout, ExecFunc, ...). False for an
// empty text.
bool IsCallbackName(const QString& name);

// |text| as a script string literal in |quote| marks (' or "), with
// backslashes, both quote marks, control characters and the two script line
// separators escaped.
QString ScriptStringLiteral(const QString& text, QChar quote);

// "callback('argument');", or nothing when |callback| is not a
// callback name (IsCallbackName).
std::optional<QString> CallWithTextScript(const QString& callback, const QString& argument);

// The success call of a download: "callback("block", JSON.parse('reply'));"
// whose second argument is the object that the reply text describes; or
// nothing when |callback| is not a callback name.
std::optional<QString> DownloadSuccessScript(const QString& callback, const QString& block_name,
                                             const QString& reply_json);

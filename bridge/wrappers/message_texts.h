// Message texts that scripts see. The first three begin and end with a double
// quote that belongs to the text, so that the text is also a script string
// literal.
#pragma once

inline constexpr char kArgumentsIncorrectText[] = "\"The arguments are incorrect!\"";
// A property read or write outside a host-started script run.
inline constexpr char kAccessOutsideRunText[] =
    "\"If you execute a function that call orb api, please execute that function in window.ExecFunc() like "
    "window.ExecFunc('func(arg1, ...)')\"";
// A method call outside a host-started script run (no blank before the dots).
inline constexpr char kCallOutsideRunText[] =
    "\"If you execute a function that call orb api, please execute that function in window.ExecFunc() like "
    "window.ExecFunc('func(arg1,...)')\"";
inline constexpr char kNoWrapperLinkText[] = "The object must have the property named INNERJSAPIBASE!";
// The run-script text that shows an error text in a message box; %1 is a
// script string literal.
inline constexpr char kShowErrorScriptTemplate[] = "var str = %1; window.ShowExceptionError(str);";
// The name of the property that links a script object to its wrapper.
inline constexpr char kInnerJSApiBaseName[] = "InnerJSApiBase";

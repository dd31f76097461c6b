"""Script wrapper classes: member registration, the argument check, the three
host-thread dispatches and the typed-interface query, one class per host
interface."""

import json

from . import paths
from .calls import host_ops, object_interface_type
from .emit_host import BANNER, including_all
from .model import MODELS, DescriptionError
from .vartypes import ARGUMENT_TYPES, RESULT_TYPES

MISSING_NAMESPACE = {"presentation": "presentation_objects", "office": "office_objects"}


# The one name of the class's own that shares the scope of its member
# enumerators (k<Member>); it is not kClassName, which a member named
# ClassName takes.
CLASS_NAME_CONSTANT = "kWrapperClassName"


def enumerator(name):
    return "k" + name[0].upper() + name[1:]


def cpp_string(text):
    """A char16_t literal; json escapes quotes, backslashes and controls."""
    return "u" + json.dumps(text, ensure_ascii=False)


def float_literal(value):
    text = repr(float(value))
    return text + "f"


def literal_expression(param_type, literal, where):
    """The C++ value of a typed literal (not strings, objects or VARIANTs)."""
    if literal.kind == "int":
        return str(literal.value)
    if literal.kind == "float":
        return float_literal(literal.value) if param_type == "R4" else repr(float(literal.value))
    if literal.kind == "bool":
        return "VARIANT_TRUE" if literal.value == -1 else "VARIANT_FALSE"
    raise DescriptionError(where, f"no C++ literal for {literal.kind}")


def variant_holder(literal, where):
    """A VariantHolder expression of a VARIANT default."""
    if literal.kind == "missing":
        return "VariantHolder(kMissingArgument)"
    makers = {"I4": "I4", "INT": "Int", "UI4": "UI4", "R4": "R4", "R8": "R8", "BOOL": "Bool"}
    if literal.vt not in makers:
        raise DescriptionError(where, f"a VARIANT default of type {literal.vt} is not supported")
    return f"make_variant::{makers[literal.vt]}({literal_expression(literal.vt, literal.inner, where)})"


def variant_value(literal, where):
    """A const VARIANT expression of a VARIANT default, alive to the end of the statement."""
    if literal.kind == "missing":
        return "kMissingArgument"
    return "*" + variant_holder(literal, where)


def member_row(m):
    """The member as its description row says it, for the index table."""
    def param_text(p):
        if p.role == "result":
            return "+result"
        if p.role == "scratch":
            return f"+out {p.type}"
        t = p.type + (f":{p.query}" if p.query else "")
        if p.role == "hidden":
            return f"+{t} = {literal_text(p.default)}"
        text = f"[{t} = {literal_text(p.default)}]" if p.optional else t
        if not p.passed:
            text += " unpassed"
        if p.byref:
            text += " byref"
        return text

    def literal_text(lit):
        if lit.kind == "string":
            return json.dumps(lit.value)
        if lit.kind == "variant":
            return f"{lit.vt} {literal_text(lit.inner)}"
        if lit.kind in ("null", "missing"):
            return lit.kind
        return str(lit.value)

    args = ", ".join(param_text(p) for p in m.params) or "none"
    r = m.result
    if r.kind == "none":
        result = "none"
    elif r.kind == "scalar":
        result = r.type
    else:
        result = r.factory
    return f"{m.kind} ({args}) -> {result}" + (", arrays" if m.arrays else "")


class CallBuilder:
    """The statements of one dispatch case: argument holders, the host call,
    the result store."""

    def __init__(self, cls, member, op, source):
        self.cls, self.member, self.op = cls, member, op
        self.source = source          # "args" (a call) or "value" (a set)
        self.prepare = []             # argument holders, made once the typed interface is there
        self.call_args = []
        self.locals = []              # out-value locals, after the arguments
        self.finish = []

    def present(self, param):
        return f"args.size() > {param.position}"

    def value_of(self, param, field):
        if self.source == "value":
            return f"value->{field}"
        return f"args[{param.position}].{field}"

    def script_argument(self, param):
        where = self.member.where
        name = f"arg{param.position}"
        t = param.type
        if param.interface is not None:
            holder = f"QueriedArgument<{param.interface.cpp_name()}>"
            source = "*value" if self.source == "value" else f"args, {param.position}"
            self.prepare.append(f"{holder} {name}({source});")
            return f"{name}.get()"
        if t == "VARIANT":
            if self.source == "value":
                self.prepare.append(f"VariantHolder {name}(*value);")
            else:
                fallback = variant_value(param.default, where) if param.optional \
                    else "kMissingArgument"
                self.prepare.append(f"VariantHolder {name} = ArgumentOr(args, {param.position}, {fallback});")
            return f"{name}.get()" if param.byref else f"*{name}"
        if t == "BSTR" and param.optional:
            self.prepare.append(f"StringArgument {name}(args, {param.position}, "
                                f"{cpp_string(param.default.value)});")
            return f"{name}.get()"
        field = ARGUMENT_TYPES[t].field
        if t == "SAFEARRAY":
            self.prepare.append(f"SAFEARRAY* {name} = {self.value_of(param, field)};")
            return f"&{name}"
        if param.optional:
            if param.default.kind == "null":
                read = f"({self.present(param)} ? {self.value_of(param, field)} : nullptr)"
            else:
                read = (f"({self.present(param)} ? {self.value_of(param, field)} : "
                        f"{literal_expression(t, param.default, where)})")
        else:
            read = self.value_of(param, field)
        if param.byref:
            host_type = ARGUMENT_TYPES[t].host_type
            self.prepare.append(f"{host_type} {name} = {read};")
            return f"&{name}"
        return read

    def hidden_argument(self, param, k):
        if param.type == "BSTR":
            self.prepare.append(f"StringArgument hidden{k}({cpp_string(param.default.value)});")
            return f"hidden{k}.get()"
        if param.type == "VARIANT":
            self.prepare.append(f"VariantHolder hidden{k} = "
                                f"{variant_holder(param.default, self.member.where)};")
            return f"*hidden{k}"
        if param.default.kind == "null":
            return "nullptr"
        return literal_expression(param.type, param.default, self.member.where)

    def scratch_argument(self, param, k):
        if param.type == "BSTR":
            self.locals.append(f"ScratchString scratch{k};")
            return f"scratch{k}.address()"
        if param.type == "VARIANT":
            self.locals.append(f"VariantHolder scratch{k};")
            return f"scratch{k}.get()"
        self.locals.append(f"{RESULT_TYPES[param.type].host_type} scratch{k} = 0;")
        return f"&scratch{k}"

    def result_argument(self):
        result = self.member.result
        if result.kind == "object":
            self.locals.append(f"{object_interface_type(result)}* out = nullptr;")
            store = "StoreUnknown" if result.as_unknown else "StoreObject"
        else:
            rt = RESULT_TYPES[result.type]
            store = rt.store
            if rt.init is None:
                self.locals.append("VariantHolder out;")
                self.finish.append(f"{store}(hr, out, result);")
                return "out.get()"
            self.locals.append(f"{rt.host_type} out = {rt.init};")
        self.finish.append(f"{store}(hr, out, result);")
        return "&out"

    def build(self):
        for k, param in enumerate(self.op.params):
            if param.role == "script":
                self.call_args.append(self.script_argument(param))
            elif param.role == "hidden":
                self.call_args.append(self.hidden_argument(param, k))
            elif param.role == "scratch":
                self.call_args.append(self.scratch_argument(param, k))
            else:
                self.call_args.append(self.result_argument())
        call = f"host->{self.op.name}({', '.join(self.call_args)})"
        if len(call) > 72:
            # One argument a line keeps long calls readable.
            call = f"host->{self.op.name}(\n    " + ",\n    ".join(self.call_args) + ")"
        # The object is asked for its interface first: an object that lacks it
        # gets no call, and no argument is copied or queried for it.
        body = ["Interface* host = QueryTypedInterface();", "if (host == nullptr) break;"]
        body += self.prepare
        body += self.locals
        if self.finish:
            body.append(f"const HRESULT hr = {call};")
            body += self.finish
        else:
            body.append(f"{call};")
        return body


def handwritten_name(member, half):
    prefix = {"get": "Get", "set": "Set", "method": "Call"}[half]
    return f"{prefix}{member.name[0].upper()}{member.name[1:]}"


def handwritten_signature(member, half):
    params = {"get": "VARIANT* result", "set": "VARIANT* value",
              "method": "std::vector<VARIANT>& args, VARIANT* result"}[half]
    return f"void {handwritten_name(member, half)}({params})"


def handwritten_call(member, half):
    args = {"get": "result", "set": "value", "method": "args, result"}[half]
    return f"{handwritten_name(member, half)}({args});"


def dispatch_cases(cls, half):
    source = "value" if half == "set" else "args"
    lines = []
    for op in host_ops(cls):
        if op.half != half:
            continue
        member = op.member
        if member.handwritten:
            body = [handwritten_call(member, half)]
        else:
            body = CallBuilder(cls, member, op, source).build()
        lines.append(f"    case {enumerator(member.name)}: {{")
        lines += ["\n".join(f"      {part}" for part in s.split("\n")) for s in body]
        lines += ["      break;", "    }"]
    return lines


def dispatch_function(cls, half, signature):
    cases = dispatch_cases(cls, half)
    if not cases:
        return f"{signature} {{\n  return true;\n}}"
    return (f"{signature} {{\n  switch (GetMemberIndex(name)) {{\n" + "\n".join(cases) +
            "\n    default:\n      break;\n  }\n  return true;\n}")


def check_rule(member):
    """The argument rule of a member's write or call, or None when it has none."""
    if member.kind == "get":
        return None
    low, high = member.count_rule()
    types = []
    for p in member.script_positions():
        if p.type == "VARIANT":
            types.append("kAnyType")
        else:
            types.append(ARGUMENT_TYPES[p.type].vartype)
    rule = f"ArgsMatch(args, {low}, {high}, {{{', '.join(types)}}})"
    if len(rule) <= 80:
        return rule
    rows = [", ".join(types[i:i + 6]) for i in range(0, len(types), 6)]
    return (f"ArgsMatch(args, {low}, {high},\n                 {{" +
            ",\n                  ".join(rows) + "})")


def check_function(cls):
    name = cls.name
    signature = (f"bool {name}::CheckArgs(const CefString& name, std::vector<VARIANT>& args,\n"
                 f"{' ' * (len(name) + 17)}CefString& exception)")
    cases = []
    for m in cls.members:
        rule = check_rule(m)
        if rule is not None:
            cases.append(f"    case {enumerator(m.name)}:\n      accepted = {rule};\n      break;")
    if not cases:
        return f"{signature} {{\n  RefuseArguments(exception);\n  return false;\n}}"
    return (f"{signature} {{\n  bool accepted = false;\n  switch (GetMemberIndex(name)) {{\n" +
            "\n".join(cases) + "\n    default:\n      break;\n  }\n"
            "  if (!accepted) RefuseArguments(exception);\n  return accepted;\n}")


def register_function(cls):
    lines = [f"void {cls.name}::RegisterMembers() {{"]
    for m in cls.members:
        factory = f"&{m.result.factory}" if m.result.kind == "object" else "nullptr"
        conversion = ", ValueConversion::kWithArrays" if m.arrays else ""
        lines.append(f'  RegisterMember("{m.name}", {m.kind_enum}, {enumerator(m.name)}, {factory}'
                     f'{conversion});')
    lines.append("}")
    return "\n".join(lines)


def handwritten_halves(cls):
    out = []
    for op in host_ops(cls):
        if op.member.handwritten:
            out.append((op.member, op.half))
    return out


def class_declaration(cls):
    iface = cls.interface
    names = [enumerator(m.name) for m in cls.members]
    clashes = {n for n in names if names.count(n) > 1 or n == CLASS_NAME_CONSTANT}
    if clashes:
        raise DescriptionError(cls.where, f"member names clash in C++: {sorted(clashes)}")
    if iface.iid:
        lines = [f"// Script wrapper of the host interface {iface.name} {iface.iid}."]
        interface_type = iface.cpp_name()
    else:
        lines = [f"// Script wrapper of a host {iface.name} object, which it never asks for an",
                 "// interface."]
        interface_type = "IUnknown"
    lines += [f"class {cls.name} : public ZJSApiBase {{", " public:",
              f'  static constexpr char {CLASS_NAME_CONSTANT}[] = "{cls.name}";',
              f"  using Interface = {interface_type};", ""]
    if cls.members:
        lines.append("  // The members by dispatch index, as the description gives them.")
        lines.append("  enum Member : int {")
        for m in cls.members:
            lines.append(f"    {enumerator(m.name)} = {m.index},  // {member_row(m)}")
        lines += ["  };", ""]
    lines += [
        f"  explicit {cls.name}(IUnknown* host);",
        f"  ~{cls.name}() override;",
        "",
        "  bool GetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* result,",
        "                   CefString& exception) override;",
        "  bool SetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* value,",
        "                   CefString& exception) override;",
        "  bool CallMethod(const CefString& name, const CefRefPtr<CefV8Value>& object,",
        "                  std::vector<VARIANT>& args, VARIANT* result, CefString& exception) override;",
        "  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;",
        "  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args,",
        "                 CefString& exception) override;",
        "  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;",
        "",
        " private:",
    ]
    if iface.iid:
        lines.append("  Interface* QueryTypedInterface();")
    lines.append("  void RegisterMembers();")
    hand = handwritten_halves(cls)
    if hand:
        lines.append("  // Hand-written members (beside the description).")
        lines += [f"  {handwritten_signature(m, h)};" for m, h in hand]
    lines.append("};")
    return "\n".join(lines)


def class_definition(cls):
    n = cls.name
    get_sig = (f"bool {n}::GetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object,\n"
               f"{' ' * (len(n) + 19)}VARIANT* result, CefString& exception)")
    set_sig = (f"bool {n}::SetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object,\n"
               f"{' ' * (len(n) + 19)}VARIANT* value, CefString& exception)")
    call_sig = (f"bool {n}::CallMethod(const CefString& name, const CefRefPtr<CefV8Value>& object,\n"
                f"{' ' * (len(n) + 18)}std::vector<VARIANT>& args, VARIANT* result,\n"
                f"{' ' * (len(n) + 18)}CefString& exception)")
    parts = [
        f"{n}::{n}(IUnknown* host) : ZJSApiBase(host) {{}}",
        f"{n}::~{n}() = default;",
        f"{n}::Interface* {n}::QueryTypedInterface() {{\n"
        f"  return QueryBorrowed<Interface>(GetInterface());\n}}" if cls.interface.iid else None,
        f"CefRefPtr<ZJSCefV8Handler>& {n}::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {{\n"
        f"  return GetService()->FindOrCreateMemberTable(out, {CLASS_NAME_CONSTANT});\n}}",
        f"CefRefPtr<CefV8Value>& {n}::CreateObject(CefRefPtr<CefV8Value>& out) {{\n"
        f"  if (GetMemberCount() == 0) RegisterMembers();\n"
        f"  return ZJSApiBase::CreateObject(out);\n}}",
        register_function(cls) if cls.members else
        f"void {n}::RegisterMembers() {{}}",
        check_function(cls),
        dispatch_function(cls, "get", get_sig),
        dispatch_function(cls, "set", set_sig),
        dispatch_function(cls, "method", call_sig),
    ]
    return "\n\n".join(p for p in parts if p)


def theme_header(desc):
    blocks = [class_declaration(c) for c in desc.classes]
    return (BANNER.format(source=desc.path) + "#pragma once\n\n#include <vector>\n\n"
            '#include "bridge/wrappers/js_api_base.h"\n'
            f'#include "{paths.FORWARD_HEADER}"\n\n' + "\n\n".join(blocks) + "\n")


def theme_source(desc):
    includes = [paths.wrapper_header(desc), paths.ALL_INTERFACES_HEADER,
                "bridge/service/js_api_service.h", "bridge/wrappers/argument_check.h",
                "bridge/wrappers/host_arguments.h", "bridge/wrappers/host_results.h",
                "bridge/wrappers/typed_interface.h"]
    includes += [paths.family_header(model) for model in MODELS]
    head = "".join(f'#include "{i}"\n' for i in includes)
    blocks = [class_definition(c) for c in desc.classes]
    using = f"using {MISSING_NAMESPACE[desc.model]}::kMissingArgument;\n\n"
    return BANNER.format(source=desc.path) + head + "\n" + using + "\n\n".join(blocks) + "\n"


def emit(universe):
    files = {paths.ALL_WRAPPERS_HEADER: including_all(universe, paths.wrapper_header)}
    for desc in universe.descriptions:
        files[paths.wrapper_header(desc)] = theme_header(desc)
        files[paths.wrapper_source(desc)] = theme_source(desc)
    return files

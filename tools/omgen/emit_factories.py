"""The wrap-factory family of each model, and its missing-argument constant."""

from . import paths
from .emit_host import BANNER
from .emit_wrappers import MISSING_NAMESPACE

SIGNATURE = "(CefRefPtr<CefV8Value>& out, IUnknown* host)"


def family_factories(universe, model):
    """(name, body) of every factory of the family, in a stable order."""
    out = []
    classes = universe.classes_of(model)
    for cls in classes:
        out.append((f"WrapObject<{cls.name}>",
                    f"wrap_factory_detail::MakeWrapper<{cls.name}>(out, host);"))
    for cls in classes:
        if cls.wrap_factory:
            out.append((f"WrapFactory<{cls.name}>", f"WrapObject<{cls.name}>(out, host);"))
    for cls in classes:
        if cls.query_factory:
            out.append((f"QueryAndWrap<{cls.name}>",
                        f"if (!wrap_factory_detail::WrapIfAnswers<{cls.name}>(out, host)) "
                        f"out = CefV8Value::CreateNull();"))
    for first, second, desc in universe.choosers:
        if desc.model != model:
            continue
        out.append((f"QueryAndWrap<{first}, {second}>",
                    f"if (!wrap_factory_detail::WrapIfAnswers<{first}>(out, host) &&\n"
                    f"      !wrap_factory_detail::WrapIfAnswers<{second}>(out, host)) {{\n"
                    f"    out = CefV8Value::CreateNull();\n  }}"))
        out.append((f"WrapFactory<{first}, {second}>",
                    f"QueryAndWrap<{first}, {second}>(out, host);"))
    for name, desc in universe.crosses:
        if desc.model != model:
            continue
        out.append((f"CrossWrapFactory<{name}>", f"WrapFactory<{name}>(out, host);"))
    return out


def has_wrap_as_null(model):
    return model == "office"


def header(universe, model):
    classes = universe.classes_of(model)
    lines = [BANNER.format(source="every description") + "#pragma once\n",
             '#include "objects/common/wrap_factories.h"\n',
             f"namespace {MISSING_NAMESPACE[model]} {{",
             "// Passed for an omitted optional VARIANT argument: VT_ERROR, DISP_E_PARAMNOTFOUND.",
             "// Calls pass copies of it, never the constant itself.",
             "extern const VARIANT kMissingArgument;",
             f"}}  // namespace {MISSING_NAMESPACE[model]}\n"]
    lines += [f"class {c.name};" for c in classes]
    lines.append("")
    crossing = {n for n, d in universe.crosses if d.model == model}
    for other in universe.classes.values():
        if other.name in crossing and other.model != model:
            lines.append(f"class {other.name};")
    lines.append("")
    for name, _ in family_factories(universe, model):
        lines.append(f"template <>\nvoid {name}{SIGNATURE};")
    if has_wrap_as_null(model):
        lines.append("\n// Script null whatever the pointer: for objects no script class wraps.")
        lines.append(f"void WrapAsNull{SIGNATURE};")
    return "\n".join(lines) + "\n"


def source(universe, model):
    includes = [paths.family_header(model), paths.ALL_WRAPPERS_HEADER, paths.ALL_INTERFACES_HEADER]
    includes += [paths.family_header(m) for m in ("presentation", "office") if m != model]
    lines = [BANNER.format(source="every description")]
    lines += [f'#include "{i}"' for i in includes]
    lines.append("")
    lines.append(f"const VARIANT {MISSING_NAMESPACE[model]}::kMissingArgument = [] {{\n"
                 "  VARIANT v;\n  VariantInit(&v);\n  v.vt = VT_ERROR;\n"
                 "  v.scode = DISP_E_PARAMNOTFOUND;\n  return v;\n}();\n")
    for name, body in family_factories(universe, model):
        lines.append(f"template <>\nvoid {name}{SIGNATURE} {{\n  {body}\n}}\n")
    if has_wrap_as_null(model):
        lines.append(f"void WrapAsNull{SIGNATURE} {{ out = CefV8Value::CreateNull(); }}\n")
    return "\n".join(lines)


def emit(universe):
    files = {}
    for model in ("presentation", "office"):
        files[paths.family_header(model)] = header(universe, model)
        files[paths.family_source(model)] = source(universe, model)
    return files

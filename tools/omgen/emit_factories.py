"""The wrap-factory family of each model, and its missing-argument constant."""

from . import paths
from .emit_host import BANNER
from .emit_wrappers import MISSING_NAMESPACE

SIGNATURE = "(CefRefPtr<CefV8Value>& out, IUnknown* host)"
INSTANCE_SIGNATURE = "(CefRefPtr<CefV8Value>&, IUnknown*)"


def family_factories(universe, model):
    """Every factory the family instantiates, in a stable order."""
    out = []
    classes = universe.classes_of(model)
    out += [f"WrapFactory<{c.name}>" for c in classes if c.wrap_factory]
    out += [f"QueryAndWrap<{c.name}>" for c in classes if c.query_factory]
    for first, second, desc in universe.choosers:
        if desc.model == model:
            out += [f"QueryAndWrap<{first}, {second}>", f"WrapFactory<{first}, {second}>"]
    out += [f"CrossWrapFactory<{name}>" for name, desc in universe.crosses if desc.model == model]
    return out


def has_wrap_as_null(model):
    return model == "office"


def header(universe, model):
    classes = universe.classes_of(model)
    lines = [BANNER.format(source="every description") + "#pragma once\n",
             '#include "bridge/wrappers/wrap_factories.h"\n',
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
    if has_wrap_as_null(model):
        lines.append("\n// Script null whatever the pointer: for objects no script class wraps.")
        lines.append(f"void WrapAsNull{SIGNATURE};")
    return "\n".join(lines) + "\n"


def source(universe, model):
    includes = [paths.family_header(model), paths.FACTORY_DEFINITIONS_HEADER,
                paths.ALL_WRAPPERS_HEADER, paths.ALL_INTERFACES_HEADER]
    includes += [paths.family_header(m) for m in ("presentation", "office") if m != model]
    includes.append("platform/com/variant_holder.h")
    lines = [BANNER.format(source="every description")]
    lines += [f'#include "{i}"' for i in includes]
    lines.append("")
    lines.append(f"const VARIANT {MISSING_NAMESPACE[model]}::kMissingArgument =\n"
                 "    make_variant::Error(DISP_E_PARAMNOTFOUND).Detach();\n")
    lines += [f"template void {name}{INSTANCE_SIGNATURE};" for name in family_factories(universe, model)]
    lines.append("")
    if has_wrap_as_null(model):
        lines.append(f"void WrapAsNull{SIGNATURE} {{ out = CefV8Value::CreateNull(); }}\n")
    return "\n".join(lines)


def emit(universe):
    files = {}
    for model in ("presentation", "office"):
        files[paths.family_header(model)] = header(universe, model)
        files[paths.family_source(model)] = source(universe, model)
    return files

"""Not-implemented bases: one class per host interface that answers every
operation with E_NOTIMPL, so that a host class derived from it overrides only
the operations it implements. IUnknown's three stay for the host class."""

from . import paths
from .calls import declared_slots, signature
from .emit_host import BANNER, including_all, interfaces_of
from .model import HOST_NAMESPACE, MODELS

NAMESPACE = "model_bases"

# IDispatch's own operations, for an object that answers no names.
DISPATCH_STUBS = [
    "  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }",
    "  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }",
    "  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }",
    "  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {",
    "    return E_NOTIMPL;",
    "  }",
]


def class_name(iface):
    return f"{iface.name}Base"


def base_class(iface, cls):
    lines = [f"// Every operation of {iface.name} answers E_NOTIMPL until a derived class",
             "// overrides it.",
             f"class {class_name(iface)} : public {iface.cpp_name()} {{",
             " public:"]
    if cls is None or not cls.unknown_based:
        lines += DISPATCH_STUBS
    for _, name, op in declared_slots(cls):
        params = signature(op) if op else ""
        lines.append(f"  STDMETHOD({name})({params}) override {{ return E_NOTIMPL; }}")
    lines.append("};")
    return "\n".join(lines)


def theme_header(desc):
    ns = f"{HOST_NAMESPACE}::{MODELS[desc.model][1]}::{NAMESPACE}"
    blocks = [base_class(i, c) for i, c in interfaces_of(desc)]
    return (BANNER.format(source=desc.path) + "#pragma once\n\n"
            f'#include "{paths.host_header(desc)}"\n\n'
            f"namespace {ns} {{\n\n" + "\n\n".join(blocks) + f"\n\n}}  // namespace {ns}\n")


def emit(universe):
    files = {paths.ALL_BASES_HEADER: including_all(universe, paths.base_header)}
    for desc in universe.descriptions:
        files[paths.base_header(desc)] = theme_header(desc)
    return files

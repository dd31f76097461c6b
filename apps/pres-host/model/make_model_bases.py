#!/usr/bin/env python3
"""Writes a base class for each host interface the sample model implements.

The base answers every operation of the interface with E_NOTIMPL, so that a
model class overrides only the operations it models. It reads the generated
interface declarations (one "STDMETHOD(Name)(Types) = 0;" line per
operation) and writes one header.

usage: make_model_bases.py OUT_HEADER INTERFACE_HEADER... -- INTERFACE...
"""
import re
import sys

STRUCT = re.compile(r"^struct (\w+) : IDispatch \{$")
OPERATION = re.compile(r"^  STDMETHOD\((\w+)\)\((.*)\) = 0;$")


def read_interfaces(paths):
    interfaces = {}
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                m = STRUCT.match(line)
                if m:
                    current = m.group(1)
                    interfaces[current] = []
                elif line == "};":
                    current = None
                elif current:
                    op = OPERATION.match(line)
                    if op:
                        interfaces[current].append((op.group(1), op.group(2)))
    return interfaces


def split_types(text):
    # Types hold no commas of their own ("hostom::office::X**", "LONG").
    return [t.strip() for t in text.split(",")] if text.strip() else []


def main(argv):
    separator = argv.index("--")
    out, headers, wanted = argv[1], argv[2:separator], argv[separator + 1:]
    interfaces = read_interfaces(headers)
    lines = [
        "// Written by apps/pres-host/model/make_model_bases.py from the host",
        "// interface declarations; do not edit.",
        "#pragma once",
        "",
    ]
    lines += [f'#include "{h.split("/generated/")[1]}"' for h in headers]
    lines += ["", "namespace hostom::pres::model_bases {", ""]
    for name in wanted:
        if name not in interfaces:
            sys.exit(f"make_model_bases: no interface {name}")
        lines.append(f"// Every operation of {name} answers E_NOTIMPL until a model class")
        lines.append("// overrides it.")
        lines.append(f"class {name}Base : public pres::{name} {{")
        lines.append(" public:")
        lines.append("  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }")
        lines.append("  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }")
        lines.append("  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }")
        lines.append("  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {")
        lines.append("    return E_NOTIMPL;")
        lines.append("  }")
        for op, types in interfaces[name]:
            params = ", ".join(split_types(types))
            lines.append(f"  STDMETHOD({op})({params}) override {{ return E_NOTIMPL; }}")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace hostom::pres::model_bases")
    text = "\n".join(lines) + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)

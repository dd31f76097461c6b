"""Programmable test doubles: one class per host interface that records every
call with its arguments and answers with what the test programmed."""

from . import paths
from .calls import declared_slots, param_cpp_type, slot_layout
from .emit_host import BANNER, including_all, interfaces_of
from .model import HOST_NAMESPACE, MODELS
from .vartypes import ARGUMENT_TYPES, RESULT_TYPES


def record_expression(param, name):
    """How the double keeps one received argument."""
    if param.role == "script" and param.byref:
        return f"RecordedArg::Referenced({name})"
    if param.role == "script" and param.type == "SAFEARRAY":
        return f"RecordedArg::Address({name})"
    if param.interface is not None or param.type in ("DISPATCH", "UNKNOWN"):
        return f"RecordedArg::Object({name})"
    return f"RecordedArg::{ARGUMENT_TYPES[param.type].record}({name})"


def write_statement(param, member, name, position):
    """How the double fills one out-parameter: with the reply's value for its
    position among the operation's out-parameters."""
    if param.role == "scratch":
        write = RESULT_TYPES[param.type].write
    elif member.result.kind == "object":
        write = "WriteObject"
    else:
        write = RESULT_TYPES[member.result.type].write
    where = f", {position}" if position else ""
    return f"  reply.{write}({name}{where});"


def class_name(iface):
    return f"{iface.name}Double"


def declaration(iface, cls):
    lines = [f"class {class_name(iface)} final : public testing::DoubleOf<{iface.name}> {{",
             " public:"]
    for _, name, op in declared_slots(cls):
        if op is None:
            lines.append(f"  STDMETHOD({name})() override {{ return E_NOTIMPL; }}")
        else:
            params = ", ".join(f"{param_cpp_type(p, op.member)} a{i}"
                               for i, p in enumerate(op.params))
            lines.append(f"  STDMETHOD({name})({params}) override;")
    lines.append("};")
    return "\n".join(lines)


def definitions(iface, cls):
    if cls is None:
        return []
    out = []
    for op in filter(None, slot_layout(cls)):
        params = ", ".join(f"{param_cpp_type(p, op.member)} a{i}"
                           for i, p in enumerate(op.params))
        received = [record_expression(p, f"a{i}") for i, p in enumerate(op.params)
                    if p.role not in ("result", "scratch")]
        outs = [(i, p) for i, p in enumerate(op.params) if p.role in ("result", "scratch")]
        body = [f'  const HostReply& reply = Record("{op.name}", {{{", ".join(received)}}});']
        body += [write_statement(p, op.member, f"a{i}", position)
                 for position, (i, p) in enumerate(outs)]
        body.append("  return reply.hr();")
        out.append(f"STDMETHODIMP {class_name(iface)}::{op.name}({params}) {{\n" +
                   "\n".join(body) + "\n}")
    return out


def theme_header(desc):
    ns = f"{HOST_NAMESPACE}::{MODELS[desc.model][1]}"
    blocks = [declaration(i, c) for i, c in interfaces_of(desc)]
    return (BANNER.format(source=desc.path) + "#pragma once\n\n"
            f'#include "{paths.host_header(desc)}"\n'
            '#include "host/stand_ins/host_double.h"\n\n'
            f"namespace {ns} {{\n\n" + "\n\n".join(blocks) + f"\n\n}}  // namespace {ns}\n")


def theme_source(desc):
    ns = f"{HOST_NAMESPACE}::{MODELS[desc.model][1]}"
    blocks = [d for i, c in interfaces_of(desc) for d in definitions(i, c)]
    return (BANNER.format(source=desc.path) +
            f'#include "{paths.double_header(desc)}"\n\n'
            f'#include "{paths.ALL_INTERFACES_HEADER}"\n\n'
            f"namespace {ns} {{\n\n"
            "using testing::HostReply;\nusing testing::RecordedArg;\n\n" +
            "\n\n".join(blocks) + ("\n\n" if blocks else "") + f"}}  // namespace {ns}\n")


def emit(universe):
    files = {paths.ALL_DOUBLES_HEADER: including_all(universe, paths.double_header)}
    for desc in universe.descriptions:
        files[paths.double_header(desc)] = theme_header(desc)
        files[paths.double_source(desc)] = theme_source(desc)
    return files

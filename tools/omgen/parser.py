"""Reads description files. The format is told in tools/omgen/FORMAT.md."""

import re

from .model import (MODELS, ClassDesc, Description, DescriptionError,
                    Interface, Literal, Member, Param, Result)
from .vartypes import ARGUMENT_TYPES, FLOAT_TYPES, INTEGER_TYPES, RESULT_TYPES, SCRATCH_TYPES

IID_RE = r"\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}"
NAME_RE = r"[A-Za-z_][A-Za-z0-9_]*"

CLASS_LINE = re.compile(rf"^class\s+({NAME_RE})\s*:\s*({NAME_RE})(?:\s+({IID_RE}))?\s*(.*)$")
INTERFACE_LINE = re.compile(rf"^interface\s+({NAME_RE})\s+({IID_RE})\s*$")
KIND_CELL = re.compile(r"^(method|get/set|get)(?:\s+@\s*(\S+))?$")
COUNT_OPTION = re.compile(r"^count\s+(\d+)(?:\s*\.\.\s*(\d+))?$")
OPTIONAL_POSITION = re.compile(r"^\[\s*([^=\]]+?)\s*=\s*(.+?)\s*\]$")
HIDDEN_CONSTANT = re.compile(r"^\+\s*([A-Z0-9]+)\s*=\s*(.+)$")
HIDDEN_SCRATCH = re.compile(r"^\+\s*out\s+([A-Z0-9]+)$")
RESULT_VIA = re.compile(rf"^({NAME_RE})\s+via\s+(.+)$")
RESULT_OR_NULL = re.compile(rf"^({NAME_RE})\s+or\s+null$")

# The column line that follows the model line, and the widest member-row line.
COLUMNS = ["member", "kind", "arguments", "result", "options"]
ROW_WIDTH = 100


def split_list(text):
    """Splits a comma-separated cell, keeping brackets and quotes whole."""
    items, depth, quoted, current = [], 0, False, ""
    for ch in text:
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch in "[<{":
            depth += 1
        elif not quoted and ch in "]>}":
            depth -= 1
        if ch == "," and depth == 0 and not quoted:
            items.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        items.append(current.strip())
    return items


def parse_literal(type_token, text, where):
    text = text.strip()
    if type_token in INTEGER_TYPES:
        try:
            return Literal("int", int(text, 0))
        except ValueError:
            raise DescriptionError(where, f"{text!r} is not an integer")
    if type_token in FLOAT_TYPES:
        try:
            return Literal("float", float(text))
        except ValueError:
            raise DescriptionError(where, f"{text!r} is not a number")
    if type_token == "BOOL":
        if text not in ("0", "-1"):
            raise DescriptionError(where, "a BOOL literal is 0 or -1")
        return Literal("bool", int(text))
    if type_token == "BSTR":
        if len(text) < 2 or text[0] != '"' or text[-1] != '"':
            raise DescriptionError(where, f"a BSTR literal is a quoted text, not {text}")
        return Literal("string", text[1:-1])
    if type_token in ("DISPATCH", "UNKNOWN"):
        if text != "null":
            raise DescriptionError(where, "an object default is null")
        return Literal("null")
    if type_token == "VARIANT":
        if text == "missing":
            return Literal("missing")
        parts = text.split(None, 1)
        if len(parts) == 2 and parts[0] in ARGUMENT_TYPES and parts[0] not in (
                "VARIANT", "DISPATCH", "UNKNOWN", "SAFEARRAY"):
            return Literal("variant", vt=parts[0], inner=parse_literal(parts[0], parts[1], where))
        raise DescriptionError(where, f"a VARIANT default is missing or a typed literal, not {text}")
    raise DescriptionError(where, f"{type_token} takes no default")


def parse_type(text, where):
    """A type with an optional queried interface: DISPATCH:Shape, UNKNOWN:{iid}."""
    base, _, query = text.partition(":")
    base = base.strip()
    if base not in ARGUMENT_TYPES:
        raise DescriptionError(where, f"unknown type {base!r}")
    if query and base not in ("DISPATCH", "UNKNOWN"):
        raise DescriptionError(where, f"only DISPATCH and UNKNOWN take an interface, not {base}")
    return base, (query.strip() or None)


def parse_param(item, position, where):
    """One item of an argument cell; position is the next script position."""
    if item == "+result":
        return Param("result")
    m = HIDDEN_SCRATCH.match(item)
    if m:
        if m.group(1) not in SCRATCH_TYPES:
            raise DescriptionError(where, f"+out takes a scalar type, not {m.group(1)}")
        return Param("scratch", type=m.group(1))
    m = HIDDEN_CONSTANT.match(item)
    if m:
        base, _ = parse_type(m.group(1), where)
        return Param("hidden", type=base, default=parse_literal(base, m.group(2), where))

    words = item.split()
    attributes = []
    while words and words[-1] in ("unpassed", "byref"):
        attributes.insert(0, words.pop())
    core = " ".join(words)
    param = Param("script", position=position,
                  passed="unpassed" not in attributes, byref="byref" in attributes)
    m = OPTIONAL_POSITION.match(core)
    if m:
        param.type, param.query = parse_type(m.group(1), where)
        param.optional = True
        param.default = parse_literal(param.type, m.group(2), where)
    else:
        if core.startswith("["):
            raise DescriptionError(where, f"an optional position needs a default: {core}")
        param.type, param.query = parse_type(core, where)
    if param.byref and param.type not in ("VARIANT", "R4", "R8", "I4", "UI4", "INT"):
        raise DescriptionError(where, f"{param.type} cannot be passed by reference")
    return param


def parse_params(cell, where):
    cell = cell.strip()
    if cell == "none":
        return []
    if cell in ("", "-"):
        raise DescriptionError(where, "an empty argument list is written none")
    params, position = [], 0
    for item in split_list(cell):
        param = parse_param(item, position, where)
        if param.role == "script":
            position += 1
        params.append(param)
    seen_optional = False
    for p in params:
        if p.role != "script":
            continue
        if p.optional:
            seen_optional = True
        elif seen_optional:
            raise DescriptionError(where, "a required position follows an optional one")
    if sum(1 for p in params if p.role == "result") > 1:
        raise DescriptionError(where, "+result appears twice")
    return params


def parse_result(cell, where):
    text = cell.strip()
    as_unknown = False
    if text.endswith(" as UNKNOWN"):
        as_unknown = True
        text = text[: -len(" as UNKNOWN")].strip()
    if text == "none":
        result = Result("none")
    elif text in ("", "-"):
        raise DescriptionError(where, "no result is written none")
    elif text in RESULT_TYPES:
        result = Result("scalar", type=text)
    elif text == "null":
        result = Result("object", factory="WrapAsNull")
    else:
        m = RESULT_OR_NULL.match(text)
        m_via = RESULT_VIA.match(text)
        if m:
            result = Result("object", cls=m.group(1), factory=f"QueryAndWrap<{m.group(1)}>")
        elif m_via:
            result = Result("object", cls=m_via.group(1),
                            factory=re.sub(r"\s*,\s*", ", ", m_via.group(2).strip()))
        elif re.fullmatch(NAME_RE, text) and text.startswith("Zj"):
            result = Result("object", cls=text, factory=f"WrapFactory<{text}>")
        else:
            raise DescriptionError(where, f"unknown result {text!r}")
    if as_unknown and result.kind != "object":
        raise DescriptionError(where, "only an object result is handed out as UNKNOWN")
    result.as_unknown = as_unknown
    return result


def parse_slot(text, where):
    if text == "-":
        return None
    if not text.isdigit():
        raise DescriptionError(where, f"a host slot is a number or -, not {text!r}")
    return int(text)


def parse_member(line, index, model, where):
    cells = [c.strip() for c in line.split("|")]
    if len(cells) not in (4, 5):
        raise DescriptionError(where, "a member row is: name | kind | arguments | result [| options]")
    name, kind_cell, args_cell, result_cell = cells[:4]
    options = [o.strip() for o in cells[4].split(";")] if len(cells) == 5 else []
    if not re.fullmatch(NAME_RE, name):
        raise DescriptionError(where, f"bad member name {name!r}")
    m = KIND_CELL.match(kind_cell)
    if not m:
        raise DescriptionError(where, f"bad kind {kind_cell!r}")
    kind, slots = m.group(1), m.group(2)

    member = Member(name=name, kind=kind, index=index,
                    params=parse_params(args_cell, where),
                    result=parse_result(result_cell, where), where=where)

    if slots is not None:
        if model != "office":
            raise DescriptionError(where, "host slots are given only for office interfaces")
        halves = slots.split("/")
        if kind == "get/set":
            if len(halves) != 2:
                raise DescriptionError(where, "a get/set member gives two slots: @get/put")
            member.get_slot = parse_slot(halves[0], where)
            member.put_slot = parse_slot(halves[1], where)
            member.get_case = member.get_slot is not None
            member.set_case = member.put_slot is not None
        else:
            if len(halves) != 1:
                raise DescriptionError(where, f"a {kind} member gives one slot")
            member.get_slot = parse_slot(halves[0], where)
            member.get_case = member.get_slot is not None
    elif model == "office":
        raise DescriptionError(where, "office members give their host slots (@n)")

    for option in options:
        if not option:
            continue
        count = COUNT_OPTION.match(option)
        if option == "nocase":
            member.get_case = member.set_case = False
        elif option == "noget":
            member.get_case = False
        elif option == "noset":
            member.set_case = False
        elif option == "handwritten":
            member.handwritten = True
        elif option == "script-only":
            member.handwritten = member.script_only = True
        elif option == "arrays":
            member.arrays = True
        elif option == "host-only":
            member.host_only = True
        elif count:
            low = int(count.group(1))
            high = int(count.group(2)) if count.group(2) else low
            member.count = (low, high)
        elif option.startswith("get:"):
            member.get_params = parse_params(option[4:], where)
        else:
            raise DescriptionError(where, f"unknown option {option!r}")
    if member.host_only:
        check_host_only(member, options, where)
    else:
        check_member(member, where)
    return member


def check_host_only(member, options, where):
    """A host-only row lists the operation's parameters themselves, for a get
    in get:, so a get/set takes any number of them."""
    others = [o for o in options if o and o != "host-only" and not o.startswith("get:")]
    if others:
        raise DescriptionError(where, f"a host-only row takes no option but get:, not {others[0]!r}")
    if any(p.role == "script" and (p.optional or not p.passed)
           for p in member.params + member.get_params):
        raise DescriptionError(where, "a host-only row's parameters are neither optional nor unpassed")
    if member.kind != "method" and member.result.kind == "none":
        raise DescriptionError(where, f"the get of a host-only {member.kind} gives a result")


def check_member(member, where):
    scripts = member.script_positions()
    if member.kind == "get":
        if scripts:
            raise DescriptionError(where, "a get takes no script arguments")
        if member.result.kind == "none":
            raise DescriptionError(where, "a get gives a result")
    if member.kind == "get/set":
        if member.result.kind == "none" and member.get_case:
            raise DescriptionError(where, "the get of a get/set member gives a result")
        if len(scripts) != 1 or scripts[0].optional:
            raise DescriptionError(where, "a get/set member takes exactly one value")
        if any(p.role in ("result", "scratch") for p in member.params):
            raise DescriptionError(where, "a set has no out-parameters")
    if member.arrays and (member.kind != "get/set" or scripts[0].type != "VARIANT"
                          or member.result.kind != "scalar" or member.result.type != "VARIANT"):
        raise DescriptionError(where, "arrays applies to a get/set member of VARIANT value and result")
    if member.kind != "get/set" and member.get_params:
        raise DescriptionError(where, "get: applies to get/set members only")
    if any(p.role == "script" for p in member.get_params):
        raise DescriptionError(where, "get: lists host-only parameters only")
    if member.result.kind == "none" and any(p.role == "result" for p in member.params):
        raise DescriptionError(where, "+result without a result")
    if member.count is not None:
        low, high = member.count
        if low > high:
            raise DescriptionError(where, "count low..high with low > high")
        required = sum(1 for p in scripts if not p.optional)
        if low < required:
            # The generated code reads every required position: a call with
            # fewer arguments would read past the end of the argument list.
            raise DescriptionError(
                where, f"count allows {low} arguments, fewer than the {required} required positions")
        if high < len(scripts):
            raise DescriptionError(where, "count allows fewer arguments than the list has")


def parse_class_flags(text, where):
    flags = {"wrap_factory": True, "query_factory": False, "members": None,
             "unknown_based": False}
    for word in text.split():
        if word == "no-wrap-factory":
            flags["wrap_factory"] = False
        elif word == "query-factory":
            flags["query_factory"] = True
        elif word == "unknown-based":
            flags["unknown_based"] = True
        elif re.fullmatch(r"members=\d+", word):
            flags["members"] = int(word.split("=")[1])
        else:
            raise DescriptionError(where, f"unknown class flag {word!r}")
    return flags


def logical_lines(path, text):
    """(where, line) of every line that says something: comments and blank
    lines dropped, a member row that ends in ',' or '|' joined with the lines
    that continue it. where names the row's first line."""
    pending, start = None, None
    for number, raw in enumerate(text.splitlines(), start=1):
        where = f"{path}:{number}"
        line = raw.strip()
        in_row = pending is not None or ("|" in line and not line.startswith("#"))
        if in_row and len(raw.rstrip()) > ROW_WIDTH:
            raise DescriptionError(where, f"a member row line is at most {ROW_WIDTH} characters;"
                                          f" continue it after a ',' or '|'")
        if pending is not None:
            if not line or line.startswith("#"):
                raise DescriptionError(start, "a row ending in ',' or '|' continues on the next line")
            pending += " " + line
        elif not line or line.startswith("#"):
            continue
        else:
            pending, start = line, where
        if pending.endswith((",", "|")) and "|" in pending:
            continue
        yield start, pending
        pending = None
    if pending is not None:
        raise DescriptionError(start, "a row ending in ',' or '|' continues on the next line")


def parse_description(path, text):
    """Reads one description file; path names it in messages and output."""
    desc = Description(path=path)
    current = None
    header_seen = False
    for where, line in logical_lines(path, text):
        if line.startswith("model "):
            if desc.model:
                raise DescriptionError(where, "model given twice")
            desc.model = line.split(None, 1)[1].strip()
            if desc.model not in MODELS:
                raise DescriptionError(where, f"unknown model {desc.model!r}")
            continue
        if not desc.model:
            raise DescriptionError(where, "a description starts with its model line")
        if not header_seen:
            if [c.strip() for c in line.split("|")] != COLUMNS:
                raise DescriptionError(where, "the model line is followed by the column line: "
                                              + " | ".join(COLUMNS))
            header_seen = True
            continue
        prefix = MODELS[desc.model][0]
        m = CLASS_LINE.match(line)
        if m:
            name, iface, iid, rest = m.groups()
            if not name.startswith(prefix):
                raise DescriptionError(where, f"a {desc.model} class name starts with {prefix}")
            flags = parse_class_flags(rest, where)
            interface = Interface(iface, iid.upper() if iid else None, desc.model, source=desc,
                                  where=where)
            current = ClassDesc(name=name, interface=interface, members=[], model=desc.model,
                                wrap_factory=flags["wrap_factory"],
                                query_factory=flags["query_factory"],
                                unknown_based=flags["unknown_based"],
                                expected_members=flags["members"], source=desc, where=where)
            interface.cls = current
            desc.classes.append(current)
            continue
        m = INTERFACE_LINE.match(line)
        if m:
            desc.interfaces.append(Interface(m.group(1), m.group(2).upper(), desc.model,
                                             source=desc, where=where))
            current = None
            continue
        if line.startswith("factory "):
            words = line.split()
            if len(words) == 4 and words[1] == "chooser":
                desc.choosers.append((words[2], words[3]))
            elif len(words) == 3 and words[1] == "cross":
                desc.crosses.append(words[2])
            else:
                raise DescriptionError(where, "factory chooser <A> <B> | factory cross <T>")
            current = None
            continue
        if "|" in line:
            if current is None:
                raise DescriptionError(where, "a member row outside a class")
            member = parse_member(line, len(current.members), desc.model, where)
            (current.host_only if member.host_only else current.members).append(member)
            continue
        raise DescriptionError(where, f"cannot read {line!r}")
    if not desc.model:
        raise DescriptionError(path, "no model line")
    if not header_seen:
        raise DescriptionError(path, "no column line")
    for cls in desc.classes:
        if cls.expected_members is not None and cls.expected_members != len(cls.members):
            raise DescriptionError(cls.where, f"{cls.name} says members={cls.expected_members} "
                                              f"but lists {len(cls.members)}")
        if cls.interface.iid is None and (cls.members or cls.host_only or cls.query_factory):
            raise DescriptionError(cls.where, f"{cls.name} names no IID, so it can have no "
                                              f"rows and no query-first factory")
        names = [m.name for m in cls.members]
        dupes = {n for n in names if names.count(n) > 1}
        if dupes:
            raise DescriptionError(cls.where, f"{cls.name} lists {sorted(dupes)} twice")
    return desc

"""The host operations a class's members reach, with their C++ parameter
types: shared by the interface declarations, the test doubles and the
wrappers, so the three always agree."""

from dataclasses import dataclass
from typing import Optional

from .model import DescriptionError, Member, Param
from .vartypes import ARGUMENT_TYPES, RESULT_TYPES

# IUnknown takes slots 0-2 and IDispatch 3-6.
FIRST_OWN_SLOT = 7
FIRST_OWN_SLOT_OF_UNKNOWN = 3


def first_own_slot(cls):
    return FIRST_OWN_SLOT_OF_UNKNOWN if cls is not None and cls.unknown_based else FIRST_OWN_SLOT


@dataclass
class HostOp:
    name: str
    half: str                  # get | set | method
    member: Member
    params: list               # Param, in host order (passed script positions,
                               # hidden constants, scratch outs, the result)
    slot: Optional[int] = None


def host_params(member, items, with_result):
    """Host order of one call: the cell's items, unpassed positions dropped,
    the result where +result stands or last."""
    params = [p for p in items if not (p.role == "script" and not p.passed)]
    if with_result and not any(p.role == "result" for p in params):
        params.append(Param("result"))
    if not with_result:
        params = [p for p in params if p.role != "result"]
    return params


def host_ops(cls):
    """Every host operation the class calls, in declaration order."""
    return [op for m in cls.members for op in member_ops(m)]


def interface_ops(cls):
    """Every operation of the class's interface: those its members call and
    the host-only ones, each before the member its row stands before."""
    ops = []
    for m in cls.members:
        ops += [op for h in cls.host_only if h.index == m.index for op in member_ops(h)]
        ops += member_ops(m)
    ops += [op for h in cls.host_only if h.index == len(cls.members) for op in member_ops(h)]
    return ops


def member_ops(m):
    """The host operations of one row: a method's, or a property's get and put."""
    gives = m.result.kind != "none"
    ops = []
    if m.kind == "method":
        if m.get_case:
            ops.append(HostOp(m.name, "method", m, host_params(m, m.params, gives), m.get_slot))
    elif m.kind == "get":
        if m.get_case:
            ops.append(HostOp(f"get_{m.name}", "get", m, host_params(m, m.params, True), m.get_slot))
    else:
        if m.get_case:
            ops.append(HostOp(f"get_{m.name}", "get", m, host_params(m, m.get_params, True),
                              m.get_slot))
        if m.set_case:
            ops.append(HostOp(f"put_{m.name}", "set", m, host_params(m, m.params, False),
                              m.put_slot))
    return ops


def slot_layout(cls):
    """Office interfaces: the operations at their slots, None for a slot no
    row uses. Presentation interfaces: the operations in row order.
    Script-only members are no operation of the interface."""
    ops = [op for op in interface_ops(cls) if not op.member.script_only]
    names = [op.name for op in ops]
    twice = next((op for op in ops if names.count(op.name) > 1), None)
    if twice is not None:
        raise DescriptionError(twice.member.where, f"{twice.name} is declared twice on the interface")
    if cls.model != "office":
        return ops
    by_slot = {}
    for op in ops:
        if op.slot is None:
            raise DescriptionError(op.member.where, f"{op.name} has no host slot")
        if op.slot < first_own_slot(cls):
            raise DescriptionError(op.member.where, f"slot {op.slot} belongs to the base interface")
        if op.slot in by_slot:
            raise DescriptionError(op.member.where,
                                   f"{op.name} and {by_slot[op.slot].name} share slot {op.slot}")
        by_slot[op.slot] = op
    if not by_slot:
        return []
    return [by_slot.get(s) for s in range(first_own_slot(cls), max(by_slot) + 1)]


def declared_slots(cls):
    """(slot, name, operation) for each own slot of the class's interface, in
    slot order; an office slot no row uses is ReservedSlot<slot>, with None
    for its operation. A bare interface (cls None) declares none."""
    if cls is None:
        return []
    return [(slot, op.name if op else f"ReservedSlot{slot}", op)
            for slot, op in enumerate(slot_layout(cls), start=first_own_slot(cls))]


def object_interface_type(result):
    if result.interface is not None:
        return result.interface.cpp_name()
    return "IUnknown" if result.as_unknown else "IDispatch"


def param_cpp_type(param, member):
    """C++ type of one host parameter. Interfaces are named with their
    namespace: an operation may bear the name of an interface (Table's Cell
    gives a Cell), and in a class deriving from the interface the bare name
    would mean the operation."""
    if param.role == "result":
        result = member.result
        if result.kind == "object":
            return object_interface_type(result) + "**"
        return RESULT_TYPES[result.type].host_type + "*"
    if param.role == "scratch":
        return RESULT_TYPES[param.type].host_type + "*"
    if param.interface is not None:
        return param.interface.cpp_name() + "*"
    base = ARGUMENT_TYPES[param.type].host_type
    return base + "*" if param.byref else base


def signature(op):
    return ", ".join(param_cpp_type(p, op.member) for p in op.params)


def param_names(op):
    """A name for each host parameter, since rows name no positions: a script
    position is arg<N>, N its place in the script's call (unpassed positions
    counted); host-only constants are constant<N> and unread out-values
    unread<N>, each numbered among its kind; the result's is result."""
    names, counts = [], {}
    for p in op.params:
        if p.role == "script":
            names.append(f"arg{p.position + 1}")
        elif p.role == "result":
            names.append("result")
        else:
            stem = "constant" if p.role == "hidden" else "unread"
            counts[stem] = counts.get(stem, 0) + 1
            names.append(f"{stem}{counts[stem]}")
    return names


def named_signature(op):
    """The parameters with their names, for declarations a host author reads."""
    return ", ".join(f"{param_cpp_type(p, op.member)} {name}"
                     for p, name in zip(op.params, param_names(op)))

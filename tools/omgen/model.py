"""What a description says, once read: classes, their members and the host
calls each member makes."""

from dataclasses import dataclass, field
from typing import Optional

MODELS = {
    # model name: (class-name prefix, C++ namespace of the host interfaces)
    "presentation": ("ZjPres", "pres"),
    "office": ("ZjVel", "office"),
}

HOST_NAMESPACE = "hostom"


class DescriptionError(Exception):
    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


@dataclass
class Literal:
    """A default or a host-only constant: kind is int, float, bool, string,
    null, missing, or variant (a VARIANT holding `inner` of type `vt`)."""
    kind: str
    value: object = None
    vt: Optional[str] = None
    inner: Optional["Literal"] = None


@dataclass
class Param:
    """One item of an argument cell.

    role: script   a position the script supplies (checked, maybe passed)
          hidden   a constant the host gets that no script value supplies
          scratch  an out-parameter the host writes and nobody reads
          result   where the result's out-parameter stands in the host call
    """
    role: str
    type: str = ""
    query: Optional[str] = None          # DISPATCH:X / UNKNOWN:X, as written
    optional: bool = False
    default: Optional[Literal] = None
    passed: bool = True
    byref: bool = False
    position: int = -1                   # script position, for role script
    interface: Optional["Interface"] = None   # resolved query target


@dataclass
class Result:
    """kind: none | scalar | object."""
    kind: str
    type: str = ""                       # scalar token
    cls: Optional[str] = None            # class an object result makes
    factory: Optional[str] = None        # factory the member stores (None: none)
    as_unknown: bool = False             # host hands the object out as IUnknown
    interface: Optional["Interface"] = None   # typed out-parameter, when known


@dataclass
class Member:
    name: str
    kind: str                            # method | get | get/set
    index: int
    params: list                         # the argument cell
    result: Result
    get_params: list = field(default_factory=list)   # hidden items of a get/set's get
    get_slot: Optional[int] = None
    put_slot: Optional[int] = None
    get_case: bool = True                # the get (or the method) has a host case
    set_case: bool = True
    count: Optional[tuple] = None        # (min, max) when the list does not imply it
    handwritten: bool = False
    script_only: bool = False            # hand-written and not an operation of the host interface
    host_only: bool = False              # an operation of the host interface that is no member
    arrays: bool = False                 # its written value and result carry arrays
    where: str = ""

    @property
    def kind_enum(self):
        return {"method": "MemberKind::kMethod", "get": "MemberKind::kReadOnly",
                "get/set": "MemberKind::kReadWrite"}[self.kind]

    def script_positions(self):
        return [p for p in self.params if p.role == "script"]

    def count_rule(self):
        if self.count is not None:
            return self.count
        positions = self.script_positions()
        required = sum(1 for p in positions if not p.optional)
        return (required, len(positions))


@dataclass
class Interface:
    name: str
    iid: str
    model: str
    cls: Optional["ClassDesc"] = None    # the class wrapping it, if any
    source: Optional["Description"] = None
    where: str = ""

    @property
    def namespace(self):
        return MODELS[self.model][1]

    def cpp_name(self):
        """Always qualified: inside an interface a member named like another
        interface (a method Player returning a Player) hides the bare name."""
        return f"{HOST_NAMESPACE}::{self.namespace}::{self.name}"


@dataclass
class ClassDesc:
    name: str
    interface: Interface
    members: list
    model: str
    # Host operations no member reaches (Member, host_only), each with the
    # index of the member it stands before.
    host_only: list = field(default_factory=list)
    wrap_factory: bool = True            # has WrapFactory<T>
    query_factory: bool = False          # has QueryAndWrap<T>
    unknown_based: bool = False          # the interface derives from IUnknown, not IDispatch
    expected_members: Optional[int] = None
    source: Optional["Description"] = None
    where: str = ""


@dataclass
class Description:
    path: str                            # relative to the source root, e.g. objects/x/y.om
    model: str = ""
    classes: list = field(default_factory=list)
    interfaces: list = field(default_factory=list)   # interface-only declarations
    choosers: list = field(default_factory=list)     # (first, second) class names
    crosses: list = field(default_factory=list)      # class names

    @property
    def stem(self):
        """Path without the extension: the generated files are named after it."""
        return self.path[:-3] if self.path.endswith(".om") else self.path

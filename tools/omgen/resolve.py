"""Ties all descriptions together: names to classes and interfaces, results to
factories, and the checks that need more than one file."""

import re
from dataclasses import dataclass, field

from .model import DescriptionError


@dataclass
class Universe:
    descriptions: list
    classes: dict = field(default_factory=dict)       # name -> ClassDesc
    interfaces: list = field(default_factory=list)    # every Interface
    choosers: list = field(default_factory=list)      # (first, second, Description)
    crosses: list = field(default_factory=list)       # (class name, Description)

    def classes_of(self, model):
        return sorted((c for c in self.classes.values() if c.model == model), key=lambda c: c.name)

    def interface_by_iid(self, iid):
        return next((i for i in self.interfaces if i.iid == iid.upper()), None)

    def declared_interfaces(self):
        """Interfaces the host declarations name: those with an IID."""
        return [i for i in self.interfaces if i.iid]

    def interface_by_name(self, name, prefer_model):
        found = [i for i in self.interfaces if i.name == name]
        same = [i for i in found if i.model == prefer_model]
        if same:
            return same[0]
        return found[0] if len(found) == 1 else None


def factory_names(universe):
    """Every factory a member may store, and the class it makes (None: null)."""
    names = {"WrapAsNull": None}
    for cls in universe.classes.values():
        if cls.wrap_factory:
            names[f"WrapFactory<{cls.name}>"] = cls
        if cls.query_factory:
            names[f"QueryAndWrap<{cls.name}>"] = cls
    for first, second, _ in universe.choosers:
        names[f"QueryAndWrap<{first}, {second}>"] = universe.classes[first]
        names[f"WrapFactory<{first}, {second}>"] = universe.classes[first]
    for name, _ in universe.crosses:
        names[f"CrossWrapFactory<{name}>"] = universe.classes[name]
    return names


def resolve(descriptions):
    universe = Universe(descriptions)
    for desc in descriptions:
        for cls in desc.classes:
            if cls.name in universe.classes:
                raise DescriptionError(cls.where, f"{cls.name} is described twice")
            universe.classes[cls.name] = cls
            universe.interfaces.append(cls.interface)
        universe.interfaces.extend(desc.interfaces)
        universe.choosers.extend((a, b, desc) for a, b in desc.choosers)
        universe.crosses.extend((c, desc) for c in desc.crosses)

    seen = {}
    for iface in universe.interfaces:
        key = (iface.model, iface.name)
        if key in seen:
            raise DescriptionError(iface.where, f"interface {iface.name} is declared twice")
        seen[key] = iface
        twin = next((i for i in universe.interfaces
                     if iface.iid and i.iid == iface.iid and i is not iface), None)
        if twin is not None:
            raise DescriptionError(iface.where, f"{iface.name} and {twin.name} share {iface.iid}")

    for first, second, desc in universe.choosers:
        for name in (first, second):
            if name not in universe.classes:
                raise DescriptionError(desc.path, f"chooser names unknown class {name}")
    for name, desc in universe.crosses:
        if name not in universe.classes:
            raise DescriptionError(desc.path, f"cross factory names unknown class {name}")
        if not universe.classes[name].wrap_factory:
            raise DescriptionError(desc.path, f"cross factory of {name} needs its WrapFactory")

    factories = factory_names(universe)
    for cls in universe.classes.values():
        for member in cls.members + cls.host_only:
            resolve_member(universe, cls, member, factories)
    return universe


def resolve_member(universe, cls, member, factories):
    where = member.where
    for param in member.params:
        if param.role == "script" and param.query:
            param.interface = resolve_query(universe, cls, param.query, where)
    result = member.result
    if result.kind != "object":
        return
    if result.factory not in factories:
        raise DescriptionError(where, f"no factory {result.factory} (is the class there, "
                                      f"and does it have that factory?)")
    made = factories[result.factory]
    if result.cls and made is not None and result.cls != made.name:
        raise DescriptionError(where, f"{result.factory} makes {made.name}, not {result.cls}")
    # A factory that does not query trusts the declared type: the host hands out
    # that interface. Query-first factories and the chooser take any object, and
    # so does a class without an IID, whose interface is declared nowhere.
    trusts_type = result.factory.startswith(("WrapFactory<", "CrossWrapFactory<")) \
        and "," not in result.factory
    if trusts_type and not result.as_unknown and made.interface.iid:
        result.interface = made.interface


def resolve_query(universe, cls, query, where):
    if re.fullmatch(r"\{[0-9A-Fa-f-]+\}", query):
        iface = universe.interface_by_iid(query)
    else:
        iface = universe.interface_by_name(query, cls.model)
    if iface is None or not iface.iid:
        raise DescriptionError(where, f"no interface {query} with an IID is described")
    return iface


"""What the generator reads from each construct of the description format.

These tests look at the model the generator builds (members, their host
calls, slots, factories); what the generated classes do with it is proved end
to end in tests/objects/e2e, on the generated test doubles."""

import glob
import os
import re
import unittest

from omgen.calls import host_ops, named_signature, signature, slot_layout
from omgen.emit_factories import family_factories
from omgen.emit_host import interfaces_of
from omgen.emit_wrappers import check_rule
from omgen.generate import generate, load
from omgen.model import DescriptionError
from omgen.parser import parse_description
from omgen.resolve import resolve

COLUMNS = "  member | kind | arguments | result | options\n"

PRESENTATION = """
model presentation
""" + COLUMNS + """
class ZjPresDeck : Deck {11111111-0000-0000-0000-000000000001} members=12 query-factory
  Title     | get/set | BSTR | BSTR
  Width     | get/set | R4 | R4
  Zoom      | get/set | VARIANT, I4 | I4 | host-only; get: VARIANT
  Stamp     | get     | none | R8
  Cards     | get     | none | ZjPresCards
  Help      | method  | [BSTR = "help.chm"], [INT = 0] | none
  Export    | method  | BSTR, [I4 = 11], [BOOL = -1], [R4 = 1.25] | none
  Pick      | method  | [VARIANT = missing], [VARIANT = I4 -1] | ZjPresDeck or null
  Send      | method  | VARIANT byref | none
  Section   | method  | INT, BOOL, INT unpassed | I4
  Merge     | method  | I4,
                        [DISPATCH:Deck = null] | none
  Hidden    | get     | none | null as UNKNOWN
  RTF       | get/set | BSTR | BSTR | noget
class ZjPresCards : Cards {11111111-0000-0000-0000-000000000002}
  Item      | method  | INT | none | nocase
  Owner     | get     | none |
                ZjVelBox via CrossWrapFactory<ZjVelBox>
  Choose    | get     | none | ZjPresDeck via WrapFactory<ZjPresDeck, ZjPresCards>
  Deck      | method  | none | ZjPresDeck
  ClassName | get     | none | BSTR
  Track     | method  | DISPATCH:{11111111-0000-0000-0000-000000000003},
                        [VARIANT = missing] byref | none
  Points    | get/set | VARIANT | VARIANT | arrays
interface Tracker {11111111-0000-0000-0000-000000000003}
factory cross ZjVelBox
factory cross ZjPresDeck
factory chooser ZjPresDeck ZjPresCards
"""

OFFICE = """
model office
""" + COLUMNS + """
class ZjVelBox : Box {22222222-0000-0000-0000-000000000001}
  Radius    | get/set @9/10   | R4 | R4
  Name      | get/set @14/12  | +I4 = 0, BSTR | BSTR | get: +I4 = 0
  Label     | method @16      | INT, BSTR unpassed, +result, +out I4 | BSTR
  Add       | method @17      | [VARIANT = missing], [VARIANT = missing] | ZjVelBox | count 0..4
  Layout    | get/set @18/19  | DISPATCH:{22222222-0000-0000-0000-000000000002} | ZjVelLayout
  Color     | get @-          | none | I4
class ZjVelLayout : Layout {22222222-0000-0000-0000-000000000002}
class ZjVelProbe : Probe {22222222-0000-0000-0000-000000000003} unknown-based
  Inspect   | method @3       | DISPATCH, BSTR unpassed, +result, +out BSTR, +out I4 | I4
class ZjVelLabel : Label
class ZjVelFrame : Frame {22222222-0000-0000-0000-000000000004}
  Image     | get/set @9/10   | DISPATCH:{22222222-0000-0000-0000-000000000009} | DISPATCH
  Show      | method @11      | UNKNOWN | none
  Deck      | get @12         | none | ZjPresDeck via CrossWrapFactory<ZjPresDeck>
interface Snapshot {22222222-0000-0000-0000-000000000009}
"""


def parse(*texts):
    return [parse_description(f"objects/test/theme{i}.om", t) for i, t in enumerate(texts)]


def members_of(universe, name):
    return {m.name: m for m in universe.classes[name].members}


def op_names(cls):
    return [op.name if op else None for op in slot_layout(cls)]


class ReadModel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.universe = resolve(parse(PRESENTATION, OFFICE))
        cls.deck = members_of(cls.universe, "ZjPresDeck")
        cls.cards = members_of(cls.universe, "ZjPresCards")
        cls.box = members_of(cls.universe, "ZjVelBox")

    def test_members_take_their_index_kind_and_factory_in_row_order(self):
        deck = self.universe.classes["ZjPresDeck"]
        self.assertEqual([m.name for m in deck.members],
                         ["Title", "Width", "Stamp", "Cards", "Help", "Export", "Pick", "Send",
                          "Section", "Merge", "Hidden", "RTF"])
        self.assertEqual([m.index for m in deck.members], list(range(12)))
        table = {
            "Title": ("get/set", None), "Stamp": ("get", None),
            "Cards": ("get", "WrapFactory<ZjPresCards>"),
            "Pick": ("method", "QueryAndWrap<ZjPresDeck>"), "Hidden": ("get", "WrapAsNull"),
        }
        for name, (kind, factory) in table.items():
            with self.subTest(name):
                self.assertEqual(self.deck[name].kind, kind)
                self.assertEqual(self.deck[name].result.factory, factory)
        self.assertEqual(self.cards["Owner"].result.factory, "CrossWrapFactory<ZjVelBox>")
        self.assertEqual(self.cards["Choose"].result.factory, "WrapFactory<ZjPresDeck, ZjPresCards>")
        self.assertTrue(self.deck["Hidden"].result.as_unknown)

    def test_count_rules_follow_the_positions_or_the_option(self):
        table = {"Title": (1, 1), "Stamp": (0, 0), "Help": (0, 2), "Export": (1, 4),
                 "Pick": (0, 2), "Section": (3, 3), "Merge": (1, 2)}
        for name, rule in table.items():
            with self.subTest(name):
                self.assertEqual(self.deck[name].count_rule(), rule)
        self.assertEqual(self.box["Add"].count_rule(), (0, 4))
        self.assertEqual(self.box["Label"].count_rule(), (2, 2))

    def test_positions_carry_type_default_and_passing(self):
        help_ = self.deck["Help"].script_positions()
        self.assertEqual([(p.type, p.optional, p.default.kind, p.default.value) for p in help_],
                         [("BSTR", True, "string", "help.chm"), ("INT", True, "int", 0)])
        export = self.deck["Export"].script_positions()
        self.assertEqual([p.default.value for p in export[1:]], [11, -1, 1.25])
        pick = self.deck["Pick"].script_positions()
        self.assertEqual(pick[0].default.kind, "missing")
        self.assertEqual((pick[1].default.kind, pick[1].default.vt, pick[1].default.inner.value),
                         ("variant", "I4", -1))
        self.assertTrue(self.deck["Send"].params[0].byref)
        section = self.deck["Section"].script_positions()
        self.assertEqual([p.passed for p in section], [True, True, False])
        merge = self.deck["Merge"].script_positions()[1]
        self.assertEqual((merge.query, merge.interface.name, merge.default.kind),
                         ("Deck", "Deck", "null"))
        layout = self.box["Layout"].script_positions()[0]
        self.assertEqual(layout.interface.name, "Layout")

    def test_positions_by_address_and_objects_queried_by_iid_alone(self):
        tracker, copy = self.cards["Track"].script_positions()
        self.assertEqual((tracker.interface.name, tracker.interface.cls), ("Tracker", None))
        self.assertEqual((copy.optional, copy.default.kind, copy.byref), (True, "missing", True))
        ops = {op.name: op for op in host_ops(self.universe.classes["ZjPresCards"])}
        self.assertEqual(signature(ops["Track"]), "hostom::pres::Tracker*, VARIANT*")

    def test_host_calls_take_the_items_in_order_without_unpassed_positions(self):
        ops = {op.name: op for op in host_ops(self.universe.classes["ZjPresDeck"])}
        self.assertEqual([p.role for p in ops["Section"].params], ["script", "script", "result"])
        self.assertNotIn("get_RTF", ops)
        self.assertIn("put_RTF", ops)
        self.assertEqual([p.role for p in ops["Help"].params], ["script", "script"])
        box_ops = {op.name: op for op in host_ops(self.universe.classes["ZjVelBox"])}
        self.assertEqual([(p.role, p.type) for p in box_ops["put_Name"].params],
                         [("hidden", "I4"), ("script", "BSTR")])
        self.assertEqual([p.role for p in box_ops["get_Name"].params], ["hidden", "result"])
        self.assertEqual([(p.role, p.type) for p in box_ops["Label"].params],
                         [("script", "INT"), ("result", ""), ("scratch", "I4")])
        self.assertNotIn("Item", {op.name for op in host_ops(self.universe.classes["ZjPresCards"])})

    def test_host_declarations_name_each_parameter_by_its_role_and_script_position(self):
        table = [
            ("ZjPresDeck", "Section", "INT arg1, VARIANT_BOOL arg2, LONG* result"),
            ("ZjPresDeck", "Merge", "LONG arg1, hostom::pres::Deck* arg2"),
            ("ZjPresDeck", "put_Title", "BSTR arg1"),
            ("ZjPresDeck", "Help", "BSTR arg1, INT arg2"),
            ("ZjVelBox", "put_Name", "LONG constant1, BSTR arg1"),
            ("ZjVelBox", "get_Name", "LONG constant1, BSTR* result"),
            ("ZjVelBox", "Label", "INT arg1, BSTR* result, LONG* unread1"),
            ("ZjVelProbe", "Inspect", "IDispatch* arg1, LONG* result, BSTR* unread1, LONG* unread2"),
        ]
        files = generate(parse(PRESENTATION, OFFICE))
        for cls, op, params in table:
            with self.subTest(op):
                ops = {o.name: o for o in host_ops(self.universe.classes[cls])}
                self.assertEqual(named_signature(ops[op]), params)
                header = files["host/om/test/theme0.h" if cls.startswith("ZjPres")
                               else "host/om/test/theme1.h"]
                self.assertIn(f"STDMETHOD({op})({params}) = 0;", header)

    def test_office_operations_sit_at_their_slots_with_gaps_between(self):
        self.assertEqual(op_names(self.universe.classes["ZjVelBox"]),
                         [None, None, "get_Radius", "put_Radius", None, "put_Name", None,
                          "get_Name", None, "Label", "Add", "get_Layout", "put_Layout"])
        self.assertEqual(op_names(self.universe.classes["ZjVelProbe"]), ["Inspect"])
        self.assertFalse(self.box["Color"].get_case)

    def test_a_host_only_row_is_an_operation_of_the_interface_at_its_place_and_no_member(self):
        deck = self.universe.classes["ZjPresDeck"]
        self.assertNotIn("Zoom", self.deck)
        self.assertEqual([(h.name, h.index) for h in deck.host_only], [("Zoom", 2)])
        self.assertEqual(op_names(deck)[:6], ["get_Title", "put_Title", "get_Width", "put_Width",
                                              "get_Zoom", "put_Zoom"])
        self.assertNotIn("get_Zoom", [op.name for op in host_ops(deck)])
        files = generate(parse(PRESENTATION, OFFICE))
        header = files["host/om/test/theme0.h"]
        self.assertIn("STDMETHOD(get_Zoom)(VARIANT arg1, LONG* result) = 0;", header)
        self.assertIn("STDMETHOD(put_Zoom)(VARIANT arg1, LONG arg2) = 0;", header)
        self.assertIn("STDMETHOD(put_Zoom)(VARIANT a0, LONG a1) override;",
                      files["host/doubles/test/theme0.h"])
        self.assertNotIn("Zoom", files["objects/test/theme0.h"])
        self.assertNotIn("Zoom", files["objects/test/theme0.cpp"])

    def test_only_members_with_the_arrays_option_carry_arrays(self):
        self.assertTrue(self.cards["Points"].arrays)
        others = [m for c in self.universe.classes.values() for m in c.members
                  if m.name != "Points"]
        self.assertFalse(any(m.arrays for m in others))
        source = generate(parse(PRESENTATION, OFFICE))["objects/test/theme0.cpp"]
        self.assertIn('RegisterMember("Points", MemberKind::kReadWrite, kPoints, nullptr, '
                      'ValueConversion::kWithArrays);', source)
        self.assertIn('RegisterMember("Title", MemberKind::kReadWrite, kTitle, nullptr);', source)

    def test_results_that_trust_the_declared_type_know_their_interface(self):
        self.assertEqual(self.deck["Cards"].result.interface.name, "Cards")
        self.assertIsNone(self.deck["Pick"].result.interface)    # queried first: any object
        self.assertIsNone(self.deck["Hidden"].result.interface)
        self.assertEqual(self.cards["Owner"].result.interface.model, "office")

    def test_host_declarations_qualify_every_interface_name(self):
        # Within Cards, a method named Deck hides the bare name of the interface.
        cards = {op.name: op for op in host_ops(self.universe.classes["ZjPresCards"])}
        self.assertEqual(signature(cards["Deck"]), "hostom::pres::Deck**")
        self.assertEqual(signature(cards["get_Owner"]), "hostom::office::Box**")
        deck = {op.name: op for op in host_ops(self.universe.classes["ZjPresDeck"])}
        self.assertEqual(signature(deck["Merge"]), "LONG, hostom::pres::Deck*")

    def test_a_member_named_class_name_keeps_its_enumerator_beside_the_class_constant(self):
        header = generate(parse(PRESENTATION, OFFICE))["objects/test/theme0.h"]
        self.assertIn("    kClassName = 4,", header)
        self.assertIn('  static constexpr char kWrapperClassName[] = "ZjPresCards";', header)

    def test_families_instantiate_the_factories_the_classes_have(self):
        pres = family_factories(self.universe, "presentation")
        self.assertEqual(pres, ["WrapFactory<ZjPresCards>", "WrapFactory<ZjPresDeck>",
                                "QueryAndWrap<ZjPresDeck>",
                                "QueryAndWrap<ZjPresDeck, ZjPresCards>",
                                "WrapFactory<ZjPresDeck, ZjPresCards>",
                                "CrossWrapFactory<ZjVelBox>", "CrossWrapFactory<ZjPresDeck>"])
        office = family_factories(self.universe, "office")
        self.assertIn("WrapFactory<ZjVelLabel>", office)
        self.assertNotIn("QueryAndWrap<ZjVelBox>", office)
        self.assertNotIn("CrossWrapFactory<ZjPresDeck>", office)

    def test_an_interface_line_declares_an_interface_that_a_position_is_queried_for(self):
        snapshot = self.universe.interface_by_iid("{22222222-0000-0000-0000-000000000009}")
        self.assertEqual((snapshot.name, snapshot.model, snapshot.cls), ("Snapshot", "office", None))
        desc = next(d for d in self.universe.descriptions if snapshot in d.interfaces)
        self.assertIn((snapshot, None), interfaces_of(desc))
        image = members_of(self.universe, "ZjVelFrame")["Image"]
        self.assertIs(image.script_positions()[0].interface, snapshot)
        ops = {op.name: op for op in host_ops(self.universe.classes["ZjVelFrame"])}
        self.assertEqual(signature(ops["put_Image"]), "hostom::office::Snapshot*")
        self.assertEqual(signature(ops["get_Image"]), "IDispatch**")

    def test_an_unknown_position_reaches_the_host_as_its_iunknown_unqueried(self):
        show = members_of(self.universe, "ZjVelFrame")["Show"]
        position = show.script_positions()[0]
        self.assertEqual((position.type, position.query, position.interface), ("UNKNOWN", None, None))
        self.assertEqual(check_rule(show), "ArgsMatch(args, 1, 1, {VT_UNKNOWN})")
        ops = {op.name: op for op in host_ops(self.universe.classes["ZjVelFrame"])}
        self.assertEqual(signature(ops["Show"]), "IUnknown*")

    def test_an_office_result_may_come_from_a_presentation_cross_factory(self):
        deck = members_of(self.universe, "ZjVelFrame")["Deck"]
        self.assertEqual(deck.result.factory, "CrossWrapFactory<ZjPresDeck>")
        self.assertEqual(deck.result.interface.model, "presentation")
        ops = {op.name: op for op in host_ops(self.universe.classes["ZjVelFrame"])}
        self.assertEqual(signature(ops["get_Deck"]), "hostom::pres::Deck**")

    def test_a_continued_row_reads_as_the_same_row_on_one_line(self):
        joined = PRESENTATION.replace("I4,\n                        [DISPATCH", "I4, [DISPATCH")
        self.assertNotEqual(joined, PRESENTATION)
        one = parse(joined, OFFICE)
        merged = members_of(resolve(one), "ZjPresDeck")["Merge"]
        self.assertEqual([(p.type, p.optional) for p in merged.params],
                         [(p.type, p.optional) for p in self.deck["Merge"].params])

    def test_every_generated_file_is_named_after_its_description(self):
        files = generate(parse(PRESENTATION, OFFICE))
        for path in ("host/om/test/theme0.h", "host/doubles/test/theme1.cpp",
                     "objects/test/theme0.cpp", "objects/families/office_factories.cpp"):
            self.assertIn(path, files)


class ResultsWithoutAnInterface(unittest.TestCase):
    TEXT = "model office\n" + COLUMNS + """
class ZjVelAxis : Axis {44444444-0000-0000-0000-000000000001}
  Title     | get @7          | none | ZjVelTitle
class ZjVelTitle : Title members=0
"""

    def test_a_class_without_an_iid_reaches_the_host_as_a_plain_dispatch_pointer(self):
        files = generate(parse(self.TEXT))
        title = members_of(resolve(parse(self.TEXT)), "ZjVelAxis")["Title"]
        self.assertEqual(title.result.factory, "WrapFactory<ZjVelTitle>")
        self.assertIsNone(title.result.interface)
        self.assertIn("STDMETHOD(get_Title)(IDispatch** result) = 0;",
                      files["host/om/test/theme0.h"])
        self.assertNotIn("struct Title", files["host/om/test/theme0.h"])
        self.assertIn("IDispatch* out = nullptr;", files["objects/test/theme0.cpp"])


def declared_blocks(text, opening):
    """{name: the STDMETHOD lines} of each struct or class a header declares;
    opening matches a block's first line and captures its name."""
    blocks, current = {}, None
    for line in text.splitlines():
        m = re.match(opening, line)
        if m:
            current = blocks.setdefault(m.group(1), [])
        elif line == "};":
            current = None
        elif current is not None and line.startswith("  STDMETHOD("):
            current.append(line)
    return blocks


def operation_name(line):
    return re.match(r"  STDMETHOD\((\w+)\)", line).group(1)


class NotImplementedBases(unittest.TestCase):
    DISPATCH = ["GetTypeInfoCount", "GetTypeInfo", "GetIDsOfNames", "Invoke"]

    @classmethod
    def setUpClass(cls):
        cls.files = generate(parse(PRESENTATION, OFFICE))

    def bases(self, theme):
        return declared_blocks(self.files[f"host/model_bases/test/{theme}.h"],
                               r"^class (\w+)Base : public hostom::\w+::\w+ \{$")

    def test_each_interface_has_a_base_answering_each_of_its_operations(self):
        for theme in ("theme0", "theme1"):
            interfaces = declared_blocks(self.files[f"host/om/test/{theme}.h"],
                                         r"^struct (\w+) : I(?:Dispatch|Unknown) \{$")
            bases = self.bases(theme)
            self.assertEqual(sorted(bases), sorted(interfaces))
            for name, declared in interfaces.items():
                with self.subTest(name):
                    own = [operation_name(line) for line in bases[name]
                           if operation_name(line) not in self.DISPATCH]
                    self.assertEqual(own, [operation_name(line) for line in declared])
                    for line in bases[name]:
                        self.assertTrue(line.endswith(") override { return E_NOTIMPL; }")
                                        or line.endswith(") override {"), line)

    def test_a_base_stubs_idispatch_unless_its_interface_derives_from_iunknown(self):
        table = {"Deck": True, "Tracker": True, "Box": True, "Probe": False}
        bases = {**self.bases("theme0"), **self.bases("theme1")}
        for name, stubs in table.items():
            with self.subTest(name):
                names = [operation_name(line) for line in bases[name]]
                self.assertEqual(names[:4] == self.DISPATCH, stubs)
                self.assertEqual(any(n in self.DISPATCH for n in names), stubs)
        self.assertEqual([operation_name(line) for line in bases["Tracker"]], self.DISPATCH)
        header = self.files["host/model_bases/test/theme1.h"]
        self.assertIn("class ProbeBase : public hostom::office::Probe {", header)
        self.assertIn('#include "host/om/test/theme1.h"', header)

    def test_a_base_declares_the_interface_types_reserved_slots_and_host_only_rows(self):
        deck = self.bases("theme0")["Deck"]
        self.assertIn("  STDMETHOD(get_Zoom)(VARIANT, LONG*) override { return E_NOTIMPL; }", deck)
        self.assertIn("  STDMETHOD(Merge)(LONG, hostom::pres::Deck*) override { return E_NOTIMPL; }",
                      deck)
        box = self.bases("theme1")["Box"]
        self.assertIn("  STDMETHOD(ReservedSlot7)() override { return E_NOTIMPL; }", box)
        self.assertIn("  STDMETHOD(Label)(INT, BSTR*, LONG*) override { return E_NOTIMPL; }", box)
        self.assertEqual(self.files["host/model_bases/all.h"].count("#include"), 2)


class RefusedDescriptions(unittest.TestCase):
    HEAD = "model presentation\n" + COLUMNS + \
        "class ZjPresA : A {33333333-0000-0000-0000-000000000001}\n"
    OFFICE_HEAD = "model office\n" + COLUMNS + \
        "class ZjVelB : B {33333333-0000-0000-0000-000000000002}\n"

    def assertRefused(self, text, words):  # noqa: N802 (unittest's style)
        with self.assertRaises(DescriptionError) as caught:
            generate(parse(text))
        message = str(caught.exception)
        self.assertRegex(message, r"^objects/test/theme0\.om(:\d+)?: ")
        self.assertIn(words, message)

    def test_mistakes_are_refused_with_the_line_and_the_reason(self):
        cases = [
            (self.HEAD + "  X | method | [I4 = 0], I4 | none\n", "required position follows"),
            (self.HEAD + "  X | method | none | ZjPresMissing\n", "no factory"),
            (self.HEAD + "  X | method | none | ZjPresA or null\n", "no factory"),
            (self.HEAD + "  X | get | I4 | I4\n", "takes no script arguments"),
            (self.HEAD + "  X | method | [BSTR = none] | none\n", "quoted text"),
            (self.HEAD + "  X | method @9 | none | none\n", "only for office"),
            (self.HEAD + "  X | method | DISPATCH:Nowhere | none\n", "no interface Nowhere"),
            (self.HEAD.replace("}\n", "} members=2\n") + "  X | method | none | none\n",
             "members=2"),
            (self.HEAD + "  X | method | - | none\n", "written none"),
            (self.HEAD + "  WrapperClassName | get | none | BSTR\n", "clash"),
            (self.HEAD + "  X | get | none | BSTR\n  x | get | none | BSTR\n", "clash"),
            (self.HEAD + "  X | method | none | -\n", "written none"),
            (self.HEAD + "  X | method | I4, " + "I4, " * 30 + "I4 | none\n", "100 characters"),
            (self.HEAD + "  X | method | I4,\n", "continues"),
            (self.HEAD + "  X | method | I4,\n\n    I4 | none\n", "continues"),
            ("model presentation\nclass ZjPresA : A {33333333-0000-0000-0000-000000000001}\n",
             "column line"),
            ("model presentation\n", "no column line"),
            (self.OFFICE_HEAD + "  X | method | none | none\n", "host slots"),
            (self.OFFICE_HEAD + "  X | method @9 | none | none\n  Y | get @9 | none | I4\n",
             "share slot 9"),
            (self.HEAD + "  X | get/set | I4 | VARIANT | arrays\n", "arrays applies"),
            (self.HEAD + "  X | get/set | VARIANT | I4 | arrays\n", "arrays applies"),
            (self.HEAD + "  X | get | none | VARIANT | arrays\n", "arrays applies"),
            (self.HEAD + "  X | method | VARIANT | VARIANT | arrays\n", "arrays applies"),
            (self.HEAD + "  X | method | I4 | none | host-only; nocase\n", "no option but get:"),
            (self.HEAD + "  X | method | [I4 = 0] | none | host-only\n", "neither optional"),
            (self.HEAD + "  X | method | I4 unpassed | none | host-only\n", "neither optional"),
            (self.HEAD + "  X | get/set | I4, I4 | none | host-only\n", "gives a result"),
            (self.HEAD + "  X | get | none | I4\n  X | get/set | I4 | I4 | host-only\n",
             "get_X is declared twice"),
        ]
        for text, words in cases:
            with self.subTest(words=words, text=text.splitlines()[-1]):
                self.assertRefused(text, words)

    def test_a_count_below_the_required_positions_is_refused_naming_its_line(self):
        for row in ("  X | method | I4, BSTR | none | count 1..2\n",
                    "  X | method | I4, [BSTR = \"\"] | none | count 0..2\n",
                    "  X | method | I4 | none | count 0\n"):
            with self.subTest(row=row):
                with self.assertRaises(DescriptionError) as refusal:
                    parse_description("objects/test/a.om", self.HEAD + "  W | get | none | I4\n" + row)
                self.assertIn("objects/test/a.om:5:", str(refusal.exception))
                self.assertIn("required positions", str(refusal.exception))
        model = parse_description("objects/test/a.om",
                                  self.HEAD + "  X | method | I4, [BSTR = \"\"] | none | count 1..3\n")
        self.assertEqual(model.classes[0].members[0].count_rule(), (1, 3))


class RealDescriptions(unittest.TestCase):
    def test_every_class_is_described_once_and_generates(self):
        root = os.environ.get("JSP_SOURCE_ROOT",
                              os.path.join(os.path.dirname(__file__), "..", ".."))
        files = sorted(glob.glob(os.path.join(root, "objects", "**", "*.om"), recursive=True))
        descriptions = load(root, files)
        generate(descriptions)
        classes = [c for d in descriptions for c in d.classes]
        self.assertEqual(sum(1 for c in classes if c.name.startswith("ZjPres")), 192)
        self.assertEqual(sum(1 for c in classes if c.name.startswith("ZjVel")), 183)


if __name__ == "__main__":
    unittest.main()

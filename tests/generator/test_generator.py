"""What the generator makes of each construct of the description format."""

import glob
import os
import re
import unittest

from omgen.generate import generate, load
from omgen.model import DescriptionError
from omgen.parser import parse_description

PRESENTATION = """
model presentation
class ZjPresDeck : Deck {11111111-0000-0000-0000-000000000001} members=12 query-factory
  Title     | get/set | BSTR | BSTR
  Width     | get/set | R4 | R4
  Stamp     | get     | none | R8
  Cards     | get     | none | ZjPresCards
  Help      | method  | [BSTR = "help.chm"], [INT = 0] | none
  Export    | method  | BSTR, [I4 = 11], [BOOL = -1], [R4 = 1.25] | none
  Pick      | method  | [VARIANT = missing], [VARIANT = I4 -1] | ZjPresDeck or null
  Send      | method  | VARIANT byref | none
  Section   | method  | INT, BOOL, INT unpassed | I4
  Merge     | method  | I4, [DISPATCH:Deck = null] | none
  Hidden    | get     | none | null as UNKNOWN
  RTF       | get/set | BSTR | BSTR | noget
class ZjPresCards : Cards {11111111-0000-0000-0000-000000000002}
  Item      | method  | INT | none | nocase
  Owner     | get     | none | ZjVelBox via CrossWrapFactory<ZjVelBox>
  Choose    | get     | none | ZjPresDeck via WrapFactory<ZjPresDeck, ZjPresCards>
factory cross ZjVelBox
factory chooser ZjPresDeck ZjPresCards
"""

OFFICE = """
model office
class ZjVelBox : Box {22222222-0000-0000-0000-000000000001}
  Radius    | get/set @9/10   | R4 | R4
  Name      | get/set @14/12  | +I4 = 0, BSTR | BSTR | get: +I4 = 0
  Label     | method @16      | INT, BSTR unpassed, +result, +out I4 | BSTR
  Add       | method @17      | [VARIANT = missing], [VARIANT = missing] | ZjVelBox | count 0..4
  Layout    | get/set @18/19  | DISPATCH:{22222222-0000-0000-0000-000000000002} | ZjVelLayout
  Color     | get @-          | - | I4
class ZjVelLayout : Layout {22222222-0000-0000-0000-000000000002} pending
class ZjVelProbe : Probe {22222222-0000-0000-0000-000000000003} unknown-based
  Inspect   | method @3       | DISPATCH, BSTR unpassed, +result, +out BSTR | I4
class ZjVelLabel : Label
"""


def build(*texts):
    descriptions = [parse_description(f"objects/test/theme{i}.om", t) for i, t in enumerate(texts)]
    return generate(descriptions)


def squeeze(text):
    """One line, and no break after an opening bracket: long calls are wrapped."""
    return re.sub(r"([({])\s+", r"\1", re.sub(r"\s+", " ", text))


class GeneratedCode(unittest.TestCase):
    def assertIn(self, member, container, msg=None):  # noqa: N802 (unittest's name)
        if isinstance(member, str) and isinstance(container, str):
            member = squeeze(member)
        super().assertIn(member, container, msg)

    @classmethod
    def setUpClass(cls):
        files = build(PRESENTATION, OFFICE)
        cls.pres_interface = files["host/om/test/theme0.h"]
        cls.pres_wrapper = squeeze(files["objects/test/theme0.cpp"])
        cls.pres_header = files["objects/test/theme0.h"]
        cls.office_interface = files["host/om/test/theme1.h"]
        cls.office_wrapper = squeeze(files["objects/test/theme1.cpp"])
        cls.pres_family = squeeze(files["objects/families/presentation_factories.cpp"])
        cls.office_family = squeeze(files["objects/families/office_factories.cpp"])
        cls.doubles = squeeze(files["host/doubles/test/theme1.cpp"])
        cls.office_double_header = files["host/doubles/test/theme1.h"]
        cls.office_header = files["objects/test/theme1.h"]

    def test_members_register_in_index_order_with_their_factories(self):
        registered = re.findall(r'RegisterMember\("(\w+)", ([\w:]+), (\w+), ([^)]*\)?)\);',
                                self.pres_wrapper)
        self.assertEqual([r[0] for r in registered[:12]],
                         ["Title", "Width", "Stamp", "Cards", "Help", "Export", "Pick", "Send",
                          "Section", "Merge", "Hidden", "RTF"])
        table = {r[0]: (r[1], r[3]) for r in registered}
        self.assertEqual(table["Title"], ("MemberKind::kReadWrite", "nullptr"))
        self.assertEqual(table["Stamp"], ("MemberKind::kReadOnly", "nullptr"))
        self.assertEqual(table["Cards"], ("MemberKind::kReadOnly", "&WrapFactory<ZjPresCards>"))
        self.assertEqual(table["Pick"], ("MemberKind::kMethod", "&QueryAndWrap<ZjPresDeck>"))
        self.assertEqual(table["Hidden"], ("MemberKind::kReadOnly", "&WrapAsNull"))
        self.assertEqual(table["Owner"][1], "&CrossWrapFactory<ZjVelBox>")
        self.assertEqual(table["Choose"][1], "&WrapFactory<ZjPresDeck, ZjPresCards>")
        self.assertIn("kSection = 8,", self.pres_header)

    def test_argument_rules_follow_the_positions(self):
        rules = dict(re.findall(r"case k(\w+): accepted = (ArgsMatch\([^;]*\));", self.pres_wrapper))
        self.assertEqual(rules["Title"], "ArgsMatch(args, 1, 1, {VT_BSTR})")
        self.assertEqual(rules["Width"], "ArgsMatch(args, 1, 1, {VT_R4})")
        self.assertEqual(rules["Help"], "ArgsMatch(args, 0, 2, {VT_BSTR, VT_INT})")
        self.assertEqual(rules["Export"], "ArgsMatch(args, 1, 4, {VT_BSTR, VT_I4, VT_BOOL, VT_R4})")
        self.assertEqual(rules["Pick"], "ArgsMatch(args, 0, 2, {kAnyType, kAnyType})")
        self.assertEqual(rules["Section"], "ArgsMatch(args, 3, 3, {VT_INT, VT_BOOL, VT_INT})")
        self.assertEqual(rules["Merge"], "ArgsMatch(args, 1, 2, {VT_I4, VT_DISPATCH})")
        self.assertEqual(rules["RTF"], "ArgsMatch(args, 1, 1, {VT_BSTR})")
        self.assertEqual(rules["Item"], "ArgsMatch(args, 1, 1, {VT_INT})")
        self.assertNotIn("Stamp", rules)   # a read-only property takes no value
        office_rules = dict(re.findall(r"case k(\w+): accepted = (ArgsMatch\([^;]*\));",
                                       self.office_wrapper))
        self.assertEqual(office_rules["Add"], "ArgsMatch(args, 0, 4, {kAnyType, kAnyType})")
        self.assertEqual(office_rules["Label"], "ArgsMatch(args, 2, 2, {VT_INT, VT_BSTR})")

    def test_omitted_positions_pass_their_literals(self):
        w = self.pres_wrapper
        self.assertIn('StringArgument arg0(args, 0, u"help.chm");', w)
        self.assertIn("host->Help(arg0.get(), (args.size() > 1 ? args[1].intVal : 0));", w)
        self.assertIn("host->Export(args[0].bstrVal, (args.size() > 1 ? args[1].lVal : 11), "
                      "(args.size() > 2 ? args[2].boolVal : VARIANT_TRUE), "
                      "(args.size() > 3 ? args[3].fltVal : 1.25f));", w)
        self.assertIn("ArgumentCopy arg0(args, 0, kMissingArgument);", w)
        self.assertIn("ArgumentCopy arg1(args, 1, LongVariant(-1));", w)
        self.assertIn("QueriedArgument<hostom::pres::Deck> arg1(args, 1);", w)

    def test_positions_and_results_reach_the_host_as_declared(self):
        i = self.pres_interface
        self.assertIn("STDMETHOD(get_Width)(float*) = 0;", i)
        self.assertIn("STDMETHOD(put_Width)(float) = 0;", i)
        self.assertIn("STDMETHOD(get_Stamp)(double*) = 0;", i)
        self.assertIn("STDMETHOD(Pick)(VARIANT, VARIANT, IDispatch**) = 0;", i)
        self.assertIn("STDMETHOD(Send)(VARIANT*) = 0;", i)
        self.assertIn("STDMETHOD(Section)(INT, VARIANT_BOOL, LONG*) = 0;", i)
        self.assertIn("STDMETHOD(Merge)(LONG, Deck*) = 0;", i)
        self.assertIn("STDMETHOD(get_Hidden)(IUnknown**) = 0;", i)
        self.assertIn("STDMETHOD(get_Cards)(Cards**) = 0;", i)
        self.assertIn("STDMETHOD(get_Owner)(hostom::office::Box**) = 0;", i)
        self.assertNotIn("get_RTF", i)
        self.assertIn("STDMETHOD(put_RTF)(BSTR) = 0;", i)
        self.assertNotIn("STDMETHOD(Item)", i)
        w = self.pres_wrapper
        self.assertIn("host->Send(&arg0.value);", w)
        self.assertIn("StoreUnknown(hr, out, result);", w)
        self.assertIn("host->Section(args[0].intVal, args[1].boolVal, &out);", w)

    def test_office_operations_sit_at_their_slots(self):
        box = self.office_interface.split("struct Box")[1].split("};")[0]
        slots = re.findall(r"STDMETHOD\((\w+)\)\(([^)]*)\) = 0;", box)
        self.assertEqual([name for name, _ in slots],
                         ["ReservedSlot7", "ReservedSlot8", "get_Radius", "put_Radius",
                          "ReservedSlot11", "put_Name", "ReservedSlot13", "get_Name",
                          "ReservedSlot15", "Label", "Add", "get_Layout", "put_Layout"])
        signatures = dict(slots)
        self.assertEqual(signatures["put_Name"], "LONG, BSTR")
        self.assertEqual(signatures["get_Name"], "LONG, BSTR*")
        self.assertEqual(signatures["Label"], "INT, BSTR*, LONG*")
        self.assertEqual(signatures["put_Layout"], "Layout*")
        w = self.office_wrapper
        self.assertIn("host->put_Name(0, value->bstrVal);", w)
        self.assertIn("host->get_Name(0, &out);", w)
        self.assertIn("LONG scratch2 = 0; const HRESULT hr = host->Label(args[0].intVal, &out, &scratch2);", w)
        self.assertIn("QueriedArgument<hostom::office::Layout> arg0(*value);", w)
        self.assertIn("using office_objects::kMissingArgument;", w)

    def test_unknown_based_and_interface_less_classes(self):
        self.assertIn("struct Probe : IUnknown {", self.office_interface)
        self.assertIn("STDMETHOD(Inspect)(IDispatch*, LONG*, BSTR*) = 0;", self.office_interface)
        self.assertIn("class ProbeDouble final : public testing::DoubleOfUnknown<Probe>",
                      self.office_double_header)
        self.assertNotIn("struct Label", self.office_interface)
        self.assertIn("using Interface = IUnknown;", self.office_header)
        self.assertIn("void WrapObject<ZjVelLabel>", self.office_family)

    def test_members_without_a_host_case_make_no_call(self):
        self.assertNotIn("get_Color", self.office_interface)
        self.assertNotIn("case kColor", self.office_wrapper)
        self.assertNotIn("get_RTF", self.pres_wrapper)
        self.assertIn("host->put_RTF(value->bstrVal);", self.pres_wrapper)

    def test_families_have_the_factories_the_descriptions_name(self):
        p = self.pres_family
        self.assertIn("void WrapObject<ZjPresDeck>", p)
        self.assertIn("void WrapFactory<ZjPresCards>", p)
        self.assertIn("void QueryAndWrap<ZjPresDeck>(", p)
        self.assertNotIn("QueryAndWrap<ZjPresCards>(", p)
        self.assertIn("if (!wrap_factory_detail::WrapIfAnswers<ZjPresDeck>(out, host) && "
                      "!wrap_factory_detail::WrapIfAnswers<ZjPresCards>(out, host))", p)
        self.assertIn("void CrossWrapFactory<ZjVelBox>(CefRefPtr<CefV8Value>& out, IUnknown* host) "
                      "{ WrapFactory<ZjVelBox>(out, host); }", p)
        self.assertIn("presentation_objects::kMissingArgument", p)
        self.assertIn("void WrapAsNull(", self.office_family)
        self.assertIn("office_objects::kMissingArgument", self.office_family)

    def test_doubles_record_arguments_and_write_results(self):
        d = self.doubles
        self.assertIn('STDMETHODIMP BoxDouble::put_Name(LONG a0, BSTR a1) { const HostReply& reply = '
                      'Record("put_Name", {RecordedArg::Long(a0), RecordedArg::String(a1)}); '
                      "return reply.hr(); }", d)
        self.assertIn('Record("Label", {RecordedArg::Int(a0)}); reply.WriteString(a1); '
                      "return reply.hr();", d)
        self.assertIn("RecordedArg::Object(a0)", d)


class RefusedDescriptions(unittest.TestCase):
    def refused(self, *texts):
        with self.assertRaises(DescriptionError):
            build(*texts)

    def test_mistakes_are_refused(self):
        head = "model presentation\nclass ZjPresA : A {33333333-0000-0000-0000-000000000001}\n"
        self.refused(head + "  X | method | [I4 = 0], I4 | none\n")          # required after optional
        self.refused(head + "  X | method | none | ZjPresMissing\n")         # unknown class
        self.refused(head + "  X | method | none | ZjPresA or null\n")       # no query factory
        self.refused(head + "  X | get | I4 | I4\n")                         # a get takes no value
        self.refused(head + "  X | method | [BSTR = none] | none\n")         # a BSTR default is text
        self.refused(head + "  X | method @9 | none | none\n")               # no slots here
        self.refused(head + "  X | method | DISPATCH:Nowhere | none\n")      # unknown interface
        self.refused(head.replace("}\n", "} members=2\n") + "  X | method | none | none\n")
        office = "model office\nclass ZjVelB : B {33333333-0000-0000-0000-000000000002}\n"
        self.refused(office + "  X | method | none | none\n")                # slots are required
        self.refused(office + "  X | method @9 | none | none\n  Y | get @9 | - | I4\n")

    def test_a_count_below_the_required_positions_is_refused_naming_its_line(self):
        head = "model presentation\nclass ZjPresA : A {33333333-0000-0000-0000-000000000001}\n"
        for row in ("  X | method | I4, BSTR | none | count 1..2\n",
                    "  X | method | I4, [BSTR = \"\"] | none | count 0..2\n",
                    "  X | method | I4 | none | count 0\n"):
            with self.subTest(row=row):
                with self.assertRaises(DescriptionError) as refusal:
                    parse_description("objects/test/a.om", head + "  W | get | none | I4\n" + row)
                self.assertIn("objects/test/a.om:4:", str(refusal.exception))
                self.assertIn("required positions", str(refusal.exception))
        model = parse_description("objects/test/a.om", head + "  X | method | I4, [BSTR = \"\"] | none | count 1..3\n")
        self.assertEqual(model.classes[0].members[0].count_rule(), (1, 3))


class RealDescriptions(unittest.TestCase):
    def test_every_class_is_described_once(self):
        root = os.environ.get("JSP_SOURCE_ROOT",
                              os.path.join(os.path.dirname(__file__), "..", ".."))
        files = sorted(glob.glob(os.path.join(root, "objects", "**", "*.om"), recursive=True))
        descriptions = load(root, files)
        generated = generate(descriptions)
        classes = [c for d in descriptions for c in d.classes]
        self.assertEqual(sum(1 for c in classes if c.name.startswith("ZjPres")), 192)
        self.assertEqual(sum(1 for c in classes if c.name.startswith("ZjVel")), 183)
        family = generated["objects/families/presentation_factories.h"]
        self.assertEqual(family.count("void WrapFactory<ZjPres") - 1, 192 - 9)


if __name__ == "__main__":
    unittest.main()

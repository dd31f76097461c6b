// The ribbon as the host drives it, on random ribbon files, callback names
// and control ids: the custom UI served (GetCustomUI), the callback names
// the host reads from it and maps to ids (GetIDsOfNames), the callbacks
// (Invoke) and the script text each callback runs. It checks that
//   - the custom UI is the file's text up to its first zero byte;
//   - a name maps to an id and back to the same name;
//   - Invoke fails exactly when its last argument is not an object;
//   - every script text built has the shape
//       var ret = <name>(<control id as a literal>); window.JS2Variant(<token>, ret);
//     where the literal decodes back to the control id, the name is one plain
//     identifier token that runs no text as code, or is absent for an empty
//     name; and a plain ASCII name is never refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/pres-host/ribbon_layout.h"
#include "bridge/ribbon/callback_ids.h"
#include "bridge/ribbon/callback_script.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "tests/bridge/ribbon/ribbon_doubles.h"
#include "tests/fuzz/script_text.h"

namespace {

void Check(bool condition, const char* what, const QString& detail = QString()) {
  if (condition) return;
  std::fprintf(
      stderr, "property broken: %s\n  %s\n", what,
      Printable(std::u16string_view(reinterpret_cast<const char16_t*>(detail.utf16()), detail.size())).c_str());
  std::abort();
}

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Text from the input: UTF-16 code units, often from a small alphabet of
// the characters that matter in script texts.
QString TextFrom(FuzzedDataProvider& input, std::size_t most) {
  const std::string bytes = input.ConsumeRandomLengthString(most * 2);
  QString text;
  const bool small_alphabet = input.ConsumeBool();
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char16_t unit = static_cast<unsigned char>(bytes[i]) |
                          (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    static constexpr char16_t kAlphabet[] = u"ab_$1 '\"\\()%;.\n\r\t\u2028\u2029\u00e9\u4e2d\U0001F600";
    text += QChar(small_alphabet ? kAlphabet[unit % (std::size(kAlphabet) - 1)] : unit);
  }
  return text;
}

// Names that run their text argument as script.
bool RunsTextAsCode(const QString& name) {
  static const QSet<QString> names = {"eval", "Function", "setTimeout", "setInterval", "ExecFunc"};
  return names.contains(name);
}

bool IsAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x80) return false;
  }
  return true;
}

void CheckCallbackScript(const QString& name, const QString& control_id, RibbonResultToken token) {
  const std::optional<QString> text = RibbonCallbackScript(name, control_id, token);
  const bool plain = IsOneIdentifierToken(View(name)) && !RunsTextAsCode(name);
  if (!text) {
    Check(!name.isEmpty() && !(plain && IsAscii(name)), "a plain name or no name gives a script", name);
    return;
  }
  Check(name.isEmpty() || plain, "only a plain identifier that runs no text as code gets into a script", name);
  ScriptTextReader reader(*text);
  reader.Expect(u"var ret = ");
  Check(reader.Name() == View(name), "the script calls the callback's name", *text);
  reader.Expect(u"(");
  const std::optional<std::u16string> literal = reader.StringLiteral(u'\'');
  Check(literal && *literal == View(control_id), "the control id's literal decodes back to the id", *text);
  reader.Expect(u"); window.JS2Variant(");
  Check(reader.Number() == token, "the script hands its value back under its token", *text);
  reader.Expect(u", ret);");
  Check(reader.AtEnd(), "the script has the callback's shape", *text);
}

class RibbonFixture {
 public:
  RibbonFixture() {
    folder_ = QDir::tempPath() + QStringLiteral("/ribbon_callback_fuzz_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder_);
    ribbon_ = ZJSRibbon::CreateInstance();
    ribbon_->SetRibbonFile(folder_ + QStringLiteral("/ribbon.xml"), 1);
  }

  // The custom UI the ribbon serves for a file of these bytes.
  QString CustomUI(const QByteArray& bytes) {
    QFile file(ribbon_->ribbon_file());
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "the ribbon file can be written");
    file.close();
    BSTR xml = nullptr;
    Check(ribbon_->GetCustomUI(nullptr, &xml) == S_OK, "a ribbon file that exists is served");
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(xml), SysStringLen(xml));
    SysFreeString(xml);
    return text;
  }

  DISPID IdOf(const QString& name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<LPCWSTR>(name.utf16()))};
    DISPID id = -1;
    Check(ribbon_->GetIDsOfNames(IID_NULL, names, 1, 0, &id) == S_OK, "every name gets an id", name);
    return id;
  }

  // A callback with |argument| as its last argument: no service runs, so
  // the text is built and dropped.
  HRESULT Invoke(DISPID id, VARIANT* argument, UINT count) {
    DISPPARAMS params{argument, nullptr, count, 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = ribbon_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    Check(result.vt == VT_EMPTY, "a callback that runs nothing leaves the result as the host passed it");
    return hr;
  }

 private:
  QString folder_;
  ZJSRibbon* ribbon_;  // lives as long as the process
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RibbonFixture ribbon;
  FuzzedDataProvider input(data, size);

  const std::string file = input.ConsumeRandomLengthString(4096);
  const QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));
  const QString xml = ribbon.CustomUI(bytes);
  Check(xml == QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'))),
        "the custom UI is the file's text up to its first zero byte", xml);

  // The callback names the host reads from the custom UI, and some more.
  const preshost::RibbonLayout layout = preshost::ReadRibbonLayout(xml);
  QStringList names = {layout.on_load};
  for (const preshost::RibbonControl& control : layout.controls) names += control.callbacks.values();
  for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) names += TextFrom(input, 24);

  for (QString name : names) {
    name.truncate(name.indexOf(QChar(u'\0')) < 0 ? name.size() : name.indexOf(QChar(u'\0')));  // an OLE string
    const DISPID id = ribbon.IdOf(name);
    Check(RibbonNameOfDispId(id) == name, "a name's id maps back to the name", name);
    const QString control_id = TextFrom(input, 32);
    CheckCallbackScript(name, control_id, input.ConsumeIntegralInRange<RibbonResultToken>(1, 1 << 30));

    ribbon_test::TestRibbonControl control(control_id);
    VARIANT argument;
    VariantInit(&argument);
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        argument.vt = VT_DISPATCH;
        argument.pdispVal = &control;
        Check(ribbon.Invoke(id, &argument, 1) == S_OK, "a callback with a control succeeds", name);
        break;
      case 1:
        argument.vt = VT_DISPATCH;
        Check(ribbon.Invoke(id, &argument, 1) == E_FAIL, "a callback with a null object fails", name);
        break;
      case 2:
        argument.vt = VT_I4;
        argument.lVal = input.ConsumeIntegral<LONG>();
        Check(ribbon.Invoke(id, &argument, 1) == E_FAIL, "a callback with a number fails", name);
        break;
      default:
        Check(ribbon.Invoke(id, nullptr, 0) == E_FAIL, "a callback without arguments fails", name);
        break;
    }
    Check(control.references() == 0, "a callback keeps no reference of its control", name);
  }
  return 0;
}

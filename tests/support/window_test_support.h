// Support for end-to-end tests of the window functions and the ribbon: the
// bridge test fixture with the add-in's ribbon file, page values read on the
// renderer thread, and browsers that a page opens.
#pragma once

#include <string>

#include "platform/com/dispatch.h"
#include "tests/support/bridge_test_support.h"

namespace window_test {

class WindowTest : public bridge_test::BridgeTest {
 protected:
  // As OpenAddin, with |ribbon_xml| as the add-in's "ribbon.xml" (none when
  // null); |ribbon| gets the add-in's ribbon object (the fixture keeps the
  // reference).
  int OpenAddinWithRibbon(const std::string& name, const std::string& script, const char* ribbon_xml,
                          IDispatch** ribbon);
  // Writes |text| to |relative_path| under the add-ins folder; the path.
  std::string WriteAddinFile(const std::string& relative_path, const std::string& text);

  // String(expression) evaluated in the page's main frame on the renderer
  // thread, outside any run; "exception: <message>" when it throws.
  std::string PageValue(int browser_id, const std::string& expression);

  // Pumps the host thread until a browser other than the add-in pages has
  // been registered and has loaded; its id.
  int WaitForOpenedBrowser();
  // Closes |browser_id| and pumps until it has left the registry.
  void CloseAndWait(int browser_id);
};

}  // namespace window_test

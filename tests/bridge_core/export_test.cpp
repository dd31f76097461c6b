// The shared library a host loads: it exports CreateJSApiService alone, and
// the suite core-library functions it imports are bound to the executable
// that loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(JSPRESAPI_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library_) dlclose(library_);
  }
  void* library_ = nullptr;
};

TEST_F(ExportTest, CreateJSApiServiceIsExportedWithCLinkage) {
  EXPECT_NE(dlsym(library_, "CreateJSApiService"), nullptr);
}

TEST_F(ExportTest, NothingElseIsExported) {
  const char* internal_names[] = {
      "_ZN13ZJSApiService8InstanceEv",    // ZJSApiService::Instance()
      "_Z10GetServicev",                  // GetService()
      "_Z14_XFastAllocatem",              // imported, not defined, by the library
      "_ZN10ZJSApiBase7ReleaseEv",
  };
  for (const char* name : internal_names) EXPECT_EQ(dlsym(library_, name), nullptr) << name;
}

}  // namespace

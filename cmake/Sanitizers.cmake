# Sanitizer builds: scripts/test.sh --sanitize (JSP_SANITIZE), scripts/test.sh
# --tsan (JSP_TSAN) and scripts/fuzz.sh (JSP_FUZZ).
option(JSP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(JSP_TSAN "Build with ThreadSanitizer" OFF)
option(JSP_FUZZ "Build the fuzz targets (tests/fuzz) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if((JSP_SANITIZE OR JSP_FUZZ) AND JSP_TSAN)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
endif()

# Every finding stops the program, so that a test or fuzz run that meets one
# fails. libnode is built without run-time type information, which the vptr
# check needs.
set(_jsp_address_sanitizers
  -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(JSP_SANITIZE)
  add_compile_options(${_jsp_address_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()

if(JSP_TSAN)
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz targets need a compiler with libFuzzer; without one they are left
# out and the rest builds as usual.
set(JSP_FUZZ_TARGETS OFF)
if(JSP_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  check_cxx_source_compiles(
    "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }"
    JSP_COMPILER_HAS_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(JSP_COMPILER_HAS_LIBFUZZER)
    set(JSP_FUZZ_TARGETS ON)
    add_compile_options(-fsanitize=fuzzer-no-link ${_jsp_address_sanitizers})
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "${CMAKE_CXX_COMPILER} does not support -fsanitize=fuzzer: no fuzz targets")
  endif()
endif()

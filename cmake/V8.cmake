# Locates V8 from the unpacked libnode packages (scripts/setup-deps.sh) and
# defines the imported target V8::V8. The preinstalled Node.js headers under
# /usr/include/node belong to another V8 and are never used.
set(LIBNODE_ROOT "${CMAKE_BINARY_DIR}/third_party/libnode" CACHE PATH "Unpacked libnode packages")
set(_v8_include "${LIBNODE_ROOT}/usr/include/node")
set(_v8_libdir "${LIBNODE_ROOT}/usr/lib/x86_64-linux-gnu")
if(NOT EXISTS "${_v8_include}/v8.h" OR NOT EXISTS "${_v8_libdir}/libnode.so.108")
  message(FATAL_ERROR "V8 not found under ${LIBNODE_ROOT}; run scripts/setup-deps.sh ${CMAKE_BINARY_DIR}")
endif()
add_library(V8::V8 SHARED IMPORTED GLOBAL)
set_target_properties(V8::V8 PROPERTIES
  IMPORTED_LOCATION "${_v8_libdir}/libnode.so.108"
  IMPORTED_NO_SONAME FALSE
  INTERFACE_INCLUDE_DIRECTORIES "${_v8_include}"
  # libnode's V8 is built without pointer compression or the sandbox.
  INTERFACE_COMPILE_DEFINITIONS "V8_DEPRECATION_WARNINGS=0")
set(V8_LIBRARY_DIR "${_v8_libdir}" CACHE INTERNAL "")

# Debian's hardening in an optimised build: the stack protector,
# _FORTIFY_SOURCE, format checks, and a read-only, bound-now relocation
# table, from dpkg-buildflags where it is, the same flags by hand otherwise;
# and the stack clash and control flow protections that hardening-check
# looks for, which newer dpkg-buildflags add too.
# Its -g and -O2 are left to the build type, and its -ffile-prefix-map,
# taken from the folder cmake runs in, to the two maps below.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
find_program(YULE_DPKG_BUILDFLAGS dpkg-buildflags)
if(YULE_DPKG_BUILDFLAGS)
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${YULE_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
    set(YULE_HARDENING_${kind} ${flags})
  endforeach()
else()
  set(YULE_HARDENING_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(YULE_HARDENING_CXXFLAGS -fstack-protector-strong -Wformat
                              -Werror=format-security)
  set(YULE_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()
include(CheckCXXCompilerFlag)
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "YULE_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported} AND NOT flag IN_LIST YULE_HARDENING_CXXFLAGS)
    list(APPEND YULE_HARDENING_CXXFLAGS ${flag})
  endif()
endforeach()
add_compile_options(${YULE_HARDENING_CPPFLAGS} ${YULE_HARDENING_CXXFLAGS})
add_link_options(${YULE_HARDENING_LDFLAGS} -pie)

# Read by cpack before it packages.
# A Debian package is made only where its
# dependencies can be computed, never one without Depends.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(YULE_SHLIBDEPS dpkg-shlibdeps)
  if(NOT YULE_SHLIBDEPS)
    message(FATAL_ERROR
      "dpkg-shlibdeps is missing, so the package's Depends cannot be "
      "computed: install dpkg-dev (scripts/deps.sh play does) and run cpack "
      "again")
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_YULE_SOURCE_DATE_EPOCH}")
endif()

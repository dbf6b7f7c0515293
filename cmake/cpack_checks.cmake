# Read by cpack before it packages: a Debian package is made only where its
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

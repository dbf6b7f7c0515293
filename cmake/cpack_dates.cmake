# Read by cpack with its settings (as their CPACK_PROPERTIES_FILE), before
# it makes the generator, which takes every date in the package from
# SOURCE_DATE_EPOCH when that is set: the caller's, else the last commit's,
# else 2026-12-20, the first release.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(commit_time 1797724800)
  if(CPACK_YULE_GIT)
    execute_process(COMMAND "${CPACK_YULE_GIT}" log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_YULE_SOURCE_DIR}"
                    OUTPUT_VARIABLE last_commit_time ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(last_commit_time MATCHES "^[0-9]+$")
      set(commit_time ${last_commit_time})
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()
include("${CPACK_YULE_BINARY_DIR}/CPackProperties.cmake" OPTIONAL)

# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB`). A new program joins YULE_TOOLS; its man page and bash
# completion only need to be in docs/man/NAME.SECTION and dist/NAME.bash.

# With the window, the package is in Debian's section games, so the show
# goes where that section's programs go, YULE_INSTALL_GAMESDIR (games/, on
# Debian's PATH), with its man page in section 6; the tools, which make
# files rather than play, stay in bin/ with theirs in section 1. Without
# it, the tools alone are in the section graphics.

# What a software centre and the package name: the defaults are
# placeholders, to be set by whoever ships the package.
set(YULE_APPSTREAM_ID "org.example.yule" CACHE STRING
    "The AppStream id: a reversed domain that the publisher controls")
set(YULE_HOMEPAGE "https://yule.example.org" CACHE STRING
    "The home page that the package and its metainfo name")
set(YULE_SCREENSHOT_URL "${YULE_HOMEPAGE}/docs/screenshot.png" CACHE STRING
    "Where a software centre fetches the screenshot from")
set(YULE_TOOLS yule-render)
if(TARGET yule-convert)
  list(APPEND YULE_TOOLS yule-convert)
endif()
install(TARGETS ${YULE_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(YULE_PROGRAM_PATHS ${YULE_TOOLS})
list(TRANSFORM YULE_PROGRAM_PATHS PREPEND "${CMAKE_INSTALL_BINDIR}/")
if(TARGET yule)
  install(TARGETS yule RUNTIME DESTINATION ${YULE_INSTALL_GAMESDIR})
  list(APPEND YULE_PROGRAM_PATHS ${YULE_INSTALL_GAMESDIR}/yule)
endif()
# A stripped install (the package's) strips as Debian does: strip alone
# leaves the compiler's .comment and the .note section.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program IN ITEMS ${YULE_PROGRAM_PATHS})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"objcopy failed on \${program}\")
      endif()
    endforeach()
  endif()")

# The show's files, where the programs look for them (../share/yule from
# bin/ and from games/).
install(FILES data/TREEPIC.IMG data/EARTH3.IMG data/medieval.fnt
              data/LETTER.TXT data/FINALE.TXT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/yule)

# The browser player, when this build has one (scripts/build-web.sh before
# the install): yule-render NAME.html inlines it into a page file.
set(YULE_WEB_PLAYER_FILES index.html yule-page.js yule.css yule.js yule.wasm
                          OFL-blankenburg.txt OFL-unifont.txt)
list(TRANSFORM YULE_WEB_PLAYER_FILES PREPEND "${YULE_WEB_PLAYER_DIR}/")
# All or nothing, and no empty folder without it.
install(CODE "
  if(EXISTS \"${YULE_WEB_PLAYER_DIR}/yule.wasm\")
    file(INSTALL DESTINATION
         \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/yule/web\"
         TYPE FILE FILES ${YULE_WEB_PLAYER_FILES})
  endif()")

# Man pages and the changelog gzip'd as Debian wants them: -n keeps the
# name and time out, so the package is the same from build to build.
find_program(YULE_GZIP gzip REQUIRED)
function(yule_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${YULE_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
set(YULE_GZIPPED ${CMAKE_BINARY_DIR}/gzipped)
file(MAKE_DIRECTORY ${YULE_GZIPPED})
file(GLOB YULE_MAN_PAGES CONFIGURE_DEPENDS docs/man/*.[1-9])
set(YULE_GZIPPED_FILES ${YULE_GZIPPED}/changelog.gz)
yule_gzip(${CMAKE_SOURCE_DIR}/dist/changelog ${YULE_GZIPPED}/changelog.gz)
foreach(page IN LISTS YULE_MAN_PAGES)
  get_filename_component(name "${page}" NAME)
  get_filename_component(program "${page}" NAME_WLE)
  if(NOT TARGET ${program})
    continue()
  endif()
  string(REGEX MATCH "[1-9]$" section "${page}")
  yule_gzip(${page} ${YULE_GZIPPED}/${name}.gz)
  list(APPEND YULE_GZIPPED_FILES ${YULE_GZIPPED}/${name}.gz)
  install(FILES ${YULE_GZIPPED}/${name}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(yule_gzipped ALL DEPENDS ${YULE_GZIPPED_FILES})
install(FILES ${YULE_GZIPPED}/changelog.gz dist/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The installed README is the users' half of ours, its links pointing at
# the files installed beside it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
file(READ README.md YULE_README)
string(FIND "${YULE_README}" "<!-- For developers:" YULE_README_END)
if(YULE_README_END LESS 0)
  message(FATAL_ERROR "README.md has lost its line between the users' and "
                      "the developers' halves (<!-- For developers: ...)")
endif()
string(SUBSTRING "${YULE_README}" 0 ${YULE_README_END} YULE_README)
# What only the source folder has (its scripts) is left out between these.
set(YULE_SOURCE_ONLY "<!-- Source only: -->")
set(YULE_SOURCE_ONLY_END "<!-- End of source only. -->")
string(LENGTH "${YULE_SOURCE_ONLY_END}" YULE_SOURCE_ONLY_END_LENGTH)
while(TRUE)
  string(FIND "${YULE_README}" "${YULE_SOURCE_ONLY}" from)
  if(from LESS 0)
    break()
  endif()
  string(FIND "${YULE_README}" "${YULE_SOURCE_ONLY_END}" to)
  if(to LESS from)
    message(FATAL_ERROR "README.md: a \"${YULE_SOURCE_ONLY}\" without its "
                        "\"${YULE_SOURCE_ONLY_END}\" after it")
  endif()
  math(EXPR to "${to} + ${YULE_SOURCE_ONLY_END_LENGTH}")
  string(SUBSTRING "${YULE_README}" 0 ${from} before)
  string(SUBSTRING "${YULE_README}" ${to} -1 after)
  set(YULE_README "${before}${after}")
endwhile()
foreach(link IN ITEMS "docs/screenshot.png|screenshot.png"
                      "docs/QUIRKS.md|QUIRKS.md" "data/README.md|DATA.md")
  string(REPLACE "|" ";" link "${link}")
  list(GET link 0 from)
  list(GET link 1 to)
  string(REPLACE "](${from})" "](${to})" YULE_README "${YULE_README}")
endforeach()
string(STRIP "${YULE_README}" YULE_README)
file(WRITE ${CMAKE_BINARY_DIR}/users/README.md "${YULE_README}\n")
# The licence is in copyright, which Debian wants alone.
install(FILES ${CMAKE_BINARY_DIR}/users/README.md docs/screenshot.png
              docs/QUIRKS.md data/OFL-blankenburg.txt
              data/OFL-unifont.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME DATA.md)

if(TARGET yule)
  install(FILES dist/yule.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Only the section games asks for the tools to be elsewhere.
  install(FILES dist/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME yule)
  # What a software centre lists: the screenshot is the README's, on the
  # home page.
  configure_file(dist/yule.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${YULE_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${YULE_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/icons/yule.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()
file(GLOB YULE_COMPLETIONS CONFIGURE_DEPENDS dist/*.bash)
foreach(completion IN LISTS YULE_COMPLETIONS)
  get_filename_component(program "${completion}" NAME_WE)
  if(TARGET ${program})
    install(FILES ${completion}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME ${program})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yule)
set(CPACK_PACKAGE_VENDOR "the yule developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Christmas greeting show in the style of the VGA demos of the 1990s")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian wants a name and an address; whoever builds a package for others
# gives their own.
set(YULE_PACKAGE_MAINTAINER "yule developers <yule@example.org>" CACHE STRING
    "The package's Maintainer: a name and an address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${YULE_PACKAGE_MAINTAINER}")
set(YULE_PLACEHOLDERS "")
foreach(setting IN ITEMS YULE_APPSTREAM_ID YULE_HOMEPAGE YULE_SCREENSHOT_URL
                         YULE_PACKAGE_MAINTAINER)
  if("${${setting}}" MATCHES "(^|[.@/])example\\.org([/>]|$)|^org\\.example\\.")
    list(APPEND YULE_PLACEHOLDERS "${setting}")
  endif()
endforeach()
if(YULE_PLACEHOLDERS)
  list(JOIN YULE_PLACEHOLDERS ", " YULE_PLACEHOLDERS)
  message(WARNING "The package would carry placeholders for "
                  "${YULE_PLACEHOLDERS}: a package for others sets each with "
                  "-DNAME=... (README.md, The package)")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${YULE_HOMEPAGE}")
if(TARGET yule)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
endif()
# xz: a third smaller than gzip, and what dpkg-deb makes by default.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The video output opens libav* when it is used, so shlibdeps cannot see
# them: Debian names each package after its library's major version.
set(YULE_AV_PACKAGES "")
foreach(library IN ITEMS libavcodec libavformat libavutil)
  string(REGEX MATCH "^[0-9]+" major "${LIBAV_${library}_VERSION}")
  list(APPEND YULE_AV_PACKAGES "${library}${major}")
endforeach()
# yule-convert opens libheif and librsvg only for a HEIF or SVG picture.
list(APPEND YULE_AV_PACKAGES libheif1 librsvg2-2)
list(JOIN YULE_AV_PACKAGES ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# yule-convert draws the closing text's letters that code page 437 lacks
# with the console fonts' glyphs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS console-setup-linux)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A zoom into a Christmas tree, a swinging outline, a pen trail that ends\n\
in a bow, a golden banner, a letter under falling snow and a gift box that\n\
opens on a spinning globe, on an emulated DOS PC with a VGA card: yule plays\n\
it in a window, yule-render writes it as a GIF, a video or PNG frames, and\n\
yule-convert makes the show's files from your own photo, letter and font.")
# cpack reads this when it runs: without dpkg-shlibdeps the package would
# have no Depends at all.
# Every file in the package is dated from the last commit (or, outside a
# git tree, 2026-12-20, the first release), so two builds in two folders
# give the same bytes: cmake/cpack_dates.cmake.
find_package(Git QUIET)
set(CPACK_YULE_GIT "${GIT_EXECUTABLE}")
set(CPACK_YULE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_YULE_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_PROPERTIES_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_dates.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_checks.cmake)
include(CPack)

# The install test runs both.
set_property(SOURCE tests/install/install_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS YULE_CMAKE_COMMAND="${CMAKE_COMMAND}"
                      YULE_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
                      YULE_APPSTREAM_ID="${YULE_APPSTREAM_ID}"
                      YULE_HOMEPAGE="${YULE_HOMEPAGE}"
                      YULE_SCREENSHOT_URL="${YULE_SCREENSHOT_URL}")
if(BUILD_TESTING)
  add_test(NAME DataRebuild COMMAND ${CMAKE_SOURCE_DIR}/scripts/rebuild-data.sh)
  set_tests_properties(DataRebuild PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT "YULE_BUILD=${CMAKE_BINARY_DIR};${YULE_TEST_ENVIRONMENT}")
endif()

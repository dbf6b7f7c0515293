# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB`). A new program joins YULE_PROGRAMS; its man page and bash
# completion only need to be in docs/man/NAME.SECTION and dist/NAME.bash.

set(YULE_PROGRAMS yule-render)
foreach(program IN ITEMS yule yule-convert)
  if(TARGET ${program})
    list(APPEND YULE_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${YULE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The show's files, where the programs look for them (../share/yule from
# their bin/).
install(FILES data/TREEPIC.IMG data/EARTH3.IMG data/medieval.fnt
              data/LETTER.TXT data/FINALE.TXT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/yule)

# The browser player, when this build has one (scripts/build-web.sh before
# the install): yule-render NAME.html inlines it into a page file.
set(YULE_WEB_PLAYER_FILES index.html yule-page.js yule.css yule.js yule.wasm)
list(TRANSFORM YULE_WEB_PLAYER_FILES PREPEND "${YULE_WEB_PLAYER_DIR}/")
install(FILES ${YULE_WEB_PLAYER_FILES}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/yule/web OPTIONAL)

file(GLOB YULE_MAN_PAGES CONFIGURE_DEPENDS docs/man/*.[1-9])
foreach(page IN LISTS YULE_MAN_PAGES)
  string(REGEX MATCH "[1-9]$" section "${page}")
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

install(FILES README.md docs/QUIRKS.md LICENSE data/OFL-blankenburg.txt
              data/OFL-unifont.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME DATA.md)

if(TARGET yule)
  install(FILES dist/yule.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the yule developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The video output opens libav* when it is used, so shlibdeps cannot see
# them: Debian names each package after its library's major version.
set(YULE_AV_PACKAGES "")
foreach(library IN ITEMS libavcodec libavformat libavutil)
  string(REGEX MATCH "^[0-9]+" major "${LIBAV_${library}_VERSION}")
  list(APPEND YULE_AV_PACKAGES "${library}${major}")
endforeach()
list(JOIN YULE_AV_PACKAGES ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A zoom into a Christmas tree, a swinging outline, a pen trail that ends\n\
in a bow, a golden banner, a letter under falling snow and a gift box that\n\
opens on a spinning globe, on an emulated DOS PC with a VGA card: yule plays\n\
it in a window, yule-render writes it as a GIF, a video or PNG frames, and\n\
yule-convert makes the show's files from your own photo, letter and font.")
include(CPack)

# The install test runs both.
set_property(SOURCE tests/install/install_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS YULE_CMAKE_COMMAND="${CMAKE_COMMAND}"
                      YULE_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
if(BUILD_TESTING)
  add_test(NAME DataRebuild COMMAND ${CMAKE_SOURCE_DIR}/scripts/rebuild-data.sh)
  set_tests_properties(DataRebuild PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT "YULE_BUILD=${CMAKE_BINARY_DIR};${YULE_TEST_ENVIRONMENT}")
endif()

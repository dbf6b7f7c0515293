# The browser build (emcmake): the core, the browser host, and the site folder: the page, yule.js, yule.wasm and the
# data files, ready for any static server.

set(YULE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(yule-web apps/yule-web.cpp)
target_link_libraries(yule-web PRIVATE yule_hosts_browser yule_platform
                      yule_sequence)
set_target_properties(yule-web PROPERTIES
  OUTPUT_NAME yule SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${YULE_SITE_DIR})
# Only the host's wait sleeps, so asyncify instruments no more than the calls
# that lead to it. The streams and locales of the C++ library make virtual
# calls, which asyncify must assume may sleep; none leads to the host's wait,
# and leaving them out makes the module a third smaller.
set(YULE_ASYNCIFY_REMOVE
  basic_* ios* locale* __num* num_* ctype* codecvt* money* __money* time_*
  __time* collate* messages* istreambuf* ostreambuf*)
list(TRANSFORM YULE_ASYNCIFY_REMOVE PREPEND "'std::__2::")
list(TRANSFORM YULE_ASYNCIFY_REMOVE APPEND "'")
list(JOIN YULE_ASYNCIFY_REMOVE "," YULE_ASYNCIFY_REMOVE)
target_link_options(yule-web PRIVATE
  --no-entry
  -sENVIRONMENT=web
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['yule_host_wait']"
  "-sASYNCIFY_REMOVE=[${YULE_ASYNCIFY_REMOVE}]"
  -sASYNCIFY_STACK_SIZE=16384
  -sALLOW_MEMORY_GROWTH
  "-sEXPORTED_FUNCTIONS=['_yule_play','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall']")

set(YULE_PAGE_FILES index.html yule-page.js yule.css)
set(YULE_DATA_FILES TREEPIC.IMG EARTH3.IMG medieval.fnt LETTER.TXT FINALE.TXT
                    OFL-blankenburg.txt OFL-unifont.txt)
set(YULE_SITE_OUTPUTS "")
foreach(page_file IN LISTS YULE_PAGE_FILES)
  list(APPEND YULE_SITE_OUTPUTS ${YULE_SITE_DIR}/${page_file})
  add_custom_command(OUTPUT ${YULE_SITE_DIR}/${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${page_file}
            ${YULE_SITE_DIR}/${page_file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${page_file})
endforeach()
foreach(data_file IN LISTS YULE_DATA_FILES)
  list(APPEND YULE_SITE_OUTPUTS ${YULE_SITE_DIR}/data/${data_file})
  add_custom_command(OUTPUT ${YULE_SITE_DIR}/data/${data_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${data_file}
            ${YULE_SITE_DIR}/data/${data_file}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${data_file})
endforeach()
# The fonts' licences beside the page too: yule-render puts them into every
# page file it makes.
foreach(licence IN ITEMS OFL-blankenburg.txt OFL-unifont.txt)
  list(APPEND YULE_SITE_OUTPUTS ${YULE_SITE_DIR}/${licence})
  add_custom_command(OUTPUT ${YULE_SITE_DIR}/${licence}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${licence}
            ${YULE_SITE_DIR}/${licence}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${licence})
endforeach()
# The data folder's listing: the page asks only for the files it names.
list(TRANSFORM YULE_DATA_FILES REPLACE "^(.+)$" "<li><a href=\"\\1\">\\1</a>"
     OUTPUT_VARIABLE YULE_DATA_LINKS)
list(JOIN YULE_DATA_LINKS "\n" YULE_DATA_LINKS)
file(GENERATE OUTPUT ${YULE_SITE_DIR}/data/index.html CONTENT
  "<!doctype html>\n<title>yule: the show's files</title>\n<ul>\n${YULE_DATA_LINKS}\n</ul>\n")
# The picture a link to the site shows when it is pasted into a chat.
list(APPEND YULE_SITE_OUTPUTS ${YULE_SITE_DIR}/yule.png)
add_custom_command(OUTPUT ${YULE_SITE_DIR}/yule.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/yule.png
          ${YULE_SITE_DIR}/yule.png
  DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/yule.png)
add_custom_target(site ALL DEPENDS ${YULE_SITE_OUTPUTS} yule-web)

# make package: a Debian package of both programs, built with CPack from
# the install rules here and in the top CMakeLists.txt.
set(XFERBY_DOC share/doc/xferby)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${XFERBY_DOC})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/changelog DESTINATION ${XFERBY_DOC})
install(FILES
  ${CMAKE_CURRENT_LIST_DIR}/xferby-web.service
  ${CMAKE_CURRENT_LIST_DIR}/xferby-web.timer
  ${CMAKE_CURRENT_LIST_DIR}/xferby.cron.d
  ${CMAKE_CURRENT_LIST_DIR}/xferby.toml
  DESTINATION ${XFERBY_DOC}/examples)
# The README and the guide with the pages it links, laid out as in the
# source, so their links hold where they are installed.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${XFERBY_DOC})
install(FILES
  ${PROJECT_SOURCE_DIR}/doc/guide.md
  ${PROJECT_SOURCE_DIR}/doc/architecture.md
  ${PROJECT_SOURCE_DIR}/doc/host_files.md
  ${PROJECT_SOURCE_DIR}/doc/performance.md
  ${PROJECT_SOURCE_DIR}/doc/robustness.md
  ${PROJECT_SOURCE_DIR}/doc/robustness-data.md
  ${PROJECT_SOURCE_DIR}/doc/robustness-exits.md
  ${PROJECT_SOURCE_DIR}/doc/xferstat-formats.md
  DESTINATION ${XFERBY_DOC}/doc)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/images DESTINATION ${XFERBY_DOC}/doc FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/xferstat.bash-completion
  DESTINATION share/bash-completion/completions RENAME xferstat)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xferby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list the files a user uploaded to a DOS bulletin board")
# The synopsis is the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "xferby reads a DOS bulletin board's status, user and file-area records on\n\
Linux and writes the report XFERBY.TXT of the files one user uploaded, in\n\
an interactive dialog or from a script. xferstat answers the same from the\n\
command line, for scripts, cron, bulletins and the web: whose files, how\n\
many, where, who uploads most and which files are there twice, as text,\n\
ANSI, JSON, CSV or a web page.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The xferby developers <maintainers@users.noreply.c-seed-81c9dbb4.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Manual pages and the changelog go compressed, as Debian wants them.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_docs.cmake)
include(CPack)

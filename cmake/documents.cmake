# The documents that are installed beside the program: the manual page with
# this version in its footer, compressed as manual pages are kept, and on
# Windows the README, the one for Windows users, the license and the
# changelog with CR LF line ends.

configure_file(doc/valdren.1.in ${PROJECT_BINARY_DIR}/valdren.1 @ONLY)

# The changelog as Debian keeps one; written again whenever CHANGELOG.md changes.
include(cmake/debian_changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
write_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_NAME} "${VALDREN_PACKAGE_CONTACT}"
                       ${PROJECT_BINARY_DIR}/changelog)

if(WIN32)
  install(TARGETS valdren RUNTIME DESTINATION .)
  foreach(document README.md doc/README-windows.txt LICENSE CHANGELOG.md)
    get_filename_component(name ${document} NAME_WE)
    get_filename_component(extension ${document} EXT)
    if(NOT extension)
      set(extension .txt)
    endif()
    configure_file(${document} ${PROJECT_BINARY_DIR}/windows/${name}${extension} @ONLY
                   NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/windows/${name}${extension} DESTINATION .)
  endforeach()
  return()
endif()

install(TARGETS valdren RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

find_program(VALDREN_GZIP gzip)
if(NOT VALDREN_GZIP)
  message(WARNING "gzip was not found: the manual page and the changelog are installed uncompressed")
  install(FILES ${PROJECT_BINARY_DIR}/valdren.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  # -n leaves the time out, so that the same sources make the same bytes.
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/valdren.1.gz ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${VALDREN_GZIP} -9nkf ${PROJECT_BINARY_DIR}/valdren.1
    COMMAND ${VALDREN_GZIP} -9nkf ${PROJECT_BINARY_DIR}/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/valdren.1 ${PROJECT_BINARY_DIR}/changelog
    VERBATIM)
  add_custom_target(compressed_documents ALL
    DEPENDS ${PROJECT_BINARY_DIR}/valdren.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/valdren.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

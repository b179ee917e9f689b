# What `cpack` makes in a build folder: a Debian package where the build is
# for Linux, and a zip of valdren.exe and its documents where it is for
# Windows.

set(CPACK_PACKAGE_NAME valdren)
set(CPACK_PACKAGE_VENDOR "The Valdren authors")
set(CPACK_PACKAGE_CONTACT "${VALDREN_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The C and C++ runtimes the program links, as dpkg-shlibdeps finds them:
  # the debian preset's build links the shared ones, as Debian's policy
  # asks, where the program preset's links the C++ runtime in.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The first line, the synopsis, is the summary above.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Valdren encrypts text by shifting each byte's code by a signed key and
writing the shifted codes as binary numerals, and decrypts such numerals
back with the same key: a line at a time in a dialogue on standard input
and standard output, or as a filter over files and pipes. It keeps no
secret: it is for playing with numerals and shifts, not for hiding
anything.")
endif()

include(CPack)

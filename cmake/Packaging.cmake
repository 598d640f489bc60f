# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package.sh). The program lies in bin/; what it shows beside a course (the Flash
# emulator, the sample course) in share/courseplayer/, where the program looks when nothing
# lies beside it.
include(GNUInstallDirs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_SOURCE_DIR}/shell/courseplayer.1)

# Whoever builds the package for a school names themselves here.
set(COURSE_PACKAGE_MAINTAINER "Course Player developers <developers@courseplayer.example>"
    CACHE STRING "The Maintainer of the Debian package")
set(COURSE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/courseplayer)
set(COURSE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/courseplayer)

if(EXISTS ${CMAKE_SOURCE_DIR}/third_party/ruffle/ruffle.js)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/third_party/ruffle/ DESTINATION ${COURSE_SHARE_DIR}/ruffle
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
            PATTERN "*.map" EXCLUDE)
endif()
if(TARGET sample_course)
    install(FILES ${CMAKE_BINARY_DIR}/bin/interface.dat DESTINATION ${COURSE_SHARE_DIR}/sample)
    foreach(dir help sound data media)
        install(DIRECTORY ${CMAKE_SOURCE_DIR}/courses/sample/${dir}
                DESTINATION ${COURSE_SHARE_DIR}/sample)
    endforeach()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/shell/courseplayer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
        DESTINATION ${COURSE_DOC_DIR})
# Debian wants its change log compressed, reproducibly (no name, no time in the header).
set(COURSE_DEB_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${COURSE_DEB_CHANGELOG})
execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/shell/courseplayer.1
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/courseplayer.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/courseplayer.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${COURSE_DEB_CHANGELOG} DESTINATION ${COURSE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME courseplayer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${COURSE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for interactive school courses with tests")
set(CPACK_PACKAGE_DESCRIPTION "Opens course archives (interface.dat) made for schools:\n\
skinned windows, pages, pictures, sounds and movies, and tests generated\n\
from question files, checked, marked and kept in a journal of results.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not say: sound and video decoders, the standard dialogs in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good, qt6-translations-l10n, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the player's own install rules: the test framework installs nothing we want.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};courseplayer;ALL;/")
include(CPack)

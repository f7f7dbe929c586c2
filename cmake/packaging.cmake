# The Debian package, made by `cpack` in a build folder (scripts/package.sh): everything
# `cmake --install` puts in place, under /usr, stripped, with the Debian copyright and changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlewaves)
set(CPACK_PACKAGE_VENDOR "Brindlewaves developers")
set(CPACK_PACKAGE_CONTACT "Brindlewaves developers <developers@brindlewaves.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinned player for music, playlists and videos")
# Lines of at most 80 characters, as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Brindlewaves draws its main, equalizer, playlist and lyrics windows from"
    "classic skin bitmaps. It plays MPEG audio through its own decoding engine with"
    "a ten-band equalizer, other audio and video in an embedded video window through"
    "libmpv, M3U playlists and synchronised LRC lyrics. Its interface is in"
    "Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(BW_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# The linked libraries (Qt, TagLib in the module) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The libraries opened at run time are no linked dependency: each is named by the package that
# holds it here, with the least version its shlibs file asks for. The sound devices are the
# mpg123 package's output modules; the fonts and Qt's Chinese strings the windows rely on.
set(depends "")
set(BW_OPENED_SONAMES "")
get_property(opened GLOBAL PROPERTY BW_OPENED_LIBRARIES)
foreach(file ${opened})
    get_filename_component(name "${file}" NAME)
    string(REGEX MATCH "^(.+)\\.so\\.([0-9]+)" soname "${name}")
    list(APPEND BW_OPENED_SONAMES "${soname}")
    set(library "${CMAKE_MATCH_1}")
    set(major "${CMAKE_MATCH_2}")
    execute_process(COMMAND dpkg-query -S "${file}"
        OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX MATCH "^[^:,]+" package "${owner}")
    if(failed OR NOT package)
        message(WARNING "no Debian package holds ${file}: the package will not depend on it")
        continue()
    endif()
    execute_process(COMMAND dpkg-query --control-show "${package}" shlibs
        OUTPUT_VARIABLE shlibs ERROR_QUIET)
    if(shlibs MATCHES "(^|\n)${library} ${major} ([^\n]+)")
        list(APPEND depends "${CMAKE_MATCH_2}")
    else()
        list(APPEND depends "${package}")
    endif()
endforeach()
list(APPEND depends mpg123 fonts-arphic-uming fonts-liberation2 qt6-translations-l10n)
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# Debian's own documents go into the package only, not into a `cmake --install`.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
    ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
            > ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
    VERBATIM)
add_custom_target(bw_debian_files ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DESTINATION share/doc/brindlewaves COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)

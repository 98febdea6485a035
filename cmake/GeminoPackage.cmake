# CPack: a Debian package of the install above (scripts/package.sh builds it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gemino)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gemino")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pairs game (Concentration) with a German user interface")
# One string: set() with several would make a list, joined with ";" in the package.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Gemino is a pairs game for one or two players. Cards lie face down on a board of 20 to 100 "
    "places; turn up two per move and find the pairs. The card faces and backs are picture "
    "lists that the player edits in the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Gemino-Entwickler <gemino@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time does not
# show there: the window system plugin, the readers of WebP and TIFF pictures, Qt's German texts
# and the fonts the artwork and the metafile renderer name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, "
    "fonts-dejavu-core, fonts-liberation2, fonts-urw-base35")

include(CPack)

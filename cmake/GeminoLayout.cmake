# Where an installed Gemino keeps its files (GNUInstallDirs), set before the targets that make them.
include(GNUInstallDirs)

# The desktop file and the AppStream metainfo are named by this id; the icon by "gemino".
set(GEMINO_APP_ID de.gemino.Gemino)
set(GEMINO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/gemino)
set(GEMINO_LIBEXEC_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/gemino)

# The icon theme's sizes; the build draws each of them and an SVG into build/icons.
set(GEMINO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(GEMINO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

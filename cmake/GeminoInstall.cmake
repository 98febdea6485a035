# `cmake --install`: the program, its metafile helper and list tool, the help file, the default
# lists, the menu entry, the icons and the AppStream metainfo.

# The program finds its data and its helper relative to its own folder, so an install into any
# prefix (also a temporary one) works without rebuilding.
file(RELATIVE_PATH gemino_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/gemino)
file(RELATIVE_PATH gemino_libexec_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/gemino)
target_compile_definitions(gemino_app PRIVATE
    GEMINO_DATADIR_FROM_BINDIR="${gemino_data_from_bin}"
    GEMINO_LIBEXECDIR_FROM_BINDIR="${gemino_libexec_from_bin}"
    GEMINO_DESKTOP_ID="${GEMINO_APP_ID}")
# The program tells the metafile client where the installed helper is.
target_link_libraries(gemino_app PRIVATE gemino_metafile_client)

install(TARGETS Gemino RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS gemino-metafile RUNTIME DESTINATION ${GEMINO_LIBEXEC_INSTALL_DIR})
if(TARGET gemino-lst)
    target_compile_definitions(gemino-lst PRIVATE
        GEMINO_LIBEXECDIR_FROM_BINDIR="${gemino_libexec_from_bin}")
    install(TARGETS gemino-lst RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/GEMINO.HLP DESTINATION ${GEMINO_DATA_INSTALL_DIR})
# Only the two lists the build draws: build/Listen may also hold lists made while playing.
install(FILES ${GEMINO_PROGRAM_DIR}/Listen/DeckImg.lst ${GEMINO_PROGRAM_DIR}/Listen/Buchstaben.lst
        DESTINATION ${GEMINO_DATA_INSTALL_DIR}/Listen)

install(FILES ${PROJECT_SOURCE_DIR}/data/${GEMINO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${GEMINO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${GEMINO_ICON_SIZES})
    install(FILES ${GEMINO_ICON_DIR}/hicolor/${size}x${size}/apps/gemino.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${GEMINO_ICON_DIR}/hicolor/scalable/apps/gemino.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

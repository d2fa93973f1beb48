# The installed layout: a self-contained program folder <prefix>/lib/vornel (the programs, their
# modules, the bundled skins and HotKeys.txt, laid out as in the build tree, so the program finds
# them beside its own real location), links in <prefix>/bin, and the desktop's files under
# <prefix>/share. HotKeys.txt and the skins are installed by data/ and tools/.
if(VORNEL_CORE_ONLY)
  return()
endif()
include(GNUInstallDirs)
set(VORNEL_INSTALL_PROGRAM_DIR lib/vornel)

install(TARGETS vornel vornelctl RUNTIME DESTINATION ${VORNEL_INSTALL_PROGRAM_DIR})
# Every module the build made, wherever its folder put it under Modules/.
install(DIRECTORY ${VORNEL_MODULES_DIR}/ DESTINATION ${VORNEL_INSTALL_PROGRAM_DIR}/Modules
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        FILES_MATCHING PATTERN "*.so")
foreach(program vornel vornelctl)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK ../${VORNEL_INSTALL_PROGRAM_DIR}/${program} \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ../${VORNEL_INSTALL_PROGRAM_DIR}/${program}\")")
endforeach()

# Desktop entry, MIME package and icon theme, written at build time by src/desktop.
install(FILES ${VORNEL_SHARE_DIR}/applications/vornel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORNEL_SHARE_DIR}/mime/packages/vornel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${VORNEL_SHARE_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The store listing. The project's public home is not settled yet: these name it in one place.
set(VORNEL_HOMEPAGE "https://vornel.example.org/" CACHE STRING "The project's home page")
set(VORNEL_APPSTREAM_ID "org.example.vornel" CACHE STRING "AppStream component id (reverse DNS of the home page)")
set(VORNEL_SCREENSHOT_URL "${VORNEL_HOMEPAGE}screenshots/default-windows.png" CACHE STRING "The store screenshot")
set(VERSION ${PROJECT_VERSION})
set(APPID ${VORNEL_APPSTREAM_ID})
set(HOMEPAGE ${VORNEL_HOMEPAGE})
set(SCREENSHOT_URL ${VORNEL_SCREENSHOT_URL})
configure_file(${CMAKE_SOURCE_DIR}/packaging/vornel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/share/metainfo/${VORNEL_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/share/metainfo/${VORNEL_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages (gzipped as Debian wants them) and the completion of vornelctl.
foreach(page vornel vornelctl)
  set(man_out ${CMAKE_BINARY_DIR}/share/man/${page}.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1 ${man_out} @ONLY)
  install(CODE "execute_process(COMMAND gzip -9n -c ${man_out} OUTPUT_FILE ${man_out}.gz)")
  install(FILES ${man_out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vornelctl.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vornelctl)

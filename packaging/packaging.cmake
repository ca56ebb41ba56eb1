# SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
# SPDX-License-Identifier: GPL-3.0-or-later

# Install rules for the program, its desktop integration and its manual pages.
# The Debian package (debian/, built by scripts/package) installs through them.
include(GNUInstallDirs)

set(CHENGLAN_APP_ID org.example.chenglan)
set(CHENGLAN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CHENGLAN_DOCS_DIR ${PROJECT_SOURCE_DIR}/docs)

install(TARGETS chenglan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CHENGLAN_PACKAGING_DIR}/${CHENGLAN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CHENGLAN_PACKAGING_DIR}/${CHENGLAN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CHENGLAN_PACKAGING_DIR}/icons/chenglan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${CHENGLAN_PACKAGING_DIR}/icons/chenglan-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME chenglan.png)
endforeach()

# man finds a translated page under its locale's folder by the same name.
install(FILES ${CHENGLAN_DOCS_DIR}/chenglan.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CHENGLAN_DOCS_DIR}/chenglan.zh_CN.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1
        RENAME chenglan.1)

# The Debian package `orlu` that CPack builds (scripts/package): both programs and the desktop
# files that desktop/ installs. Its dependencies are found by dpkg-shlibdeps from the binaries;
# shared-mime-info and the icon theme refresh their caches through their own triggers, so the
# package has no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orlu developers")
set(CPACK_PACKAGE_CONTACT "The Orlu developers <orlu@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/orlu/orlu")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mission editor for the game TIE Fighter")
# Lines of a Debian description are kept short; an empty line starts a new paragraph.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orlu opens one mission file of TIE Fighter (*.tie) at a time, or starts a new"
  "one, and edits its flight groups with their waypoints on a map, its"
  "mission-wide goals and in-flight messages, and its timed briefing with a"
  "preview. A checker finds common errors in a mission and corrects them. Saving"
  "keeps every byte the editor does not interpret."
  ""
  "The command-line tool orlu-mission prints missions as JSON, applies edited"
  "JSON back, and checks missions from scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")

include(CPack)

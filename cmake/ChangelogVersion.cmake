# The version has one home, the newest entry of debian/changelog: the binary's --version, the
# manuals and the Debian package all take it from there. Sets BLACKJACK_CHANGELOG_VERSION.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog BLACKJACK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT BLACKJACK_CHANGELOG_TOP MATCHES "^blackjack \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\)")
  message(FATAL_ERROR "debian/changelog does not start with 'blackjack (X.Y.Z)': ${BLACKJACK_CHANGELOG_TOP}")
endif()
set(BLACKJACK_CHANGELOG_VERSION ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)

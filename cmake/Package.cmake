# The Debian package: `cpack -G DEB` in a build directory makes blackjack_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME blackjack)
set(CPACK_PACKAGE_VENDOR "The blackjack developers")
set(CPACK_PACKAGE_CONTACT "The blackjack developers <blackjack@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game against the dealer on a French text table")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player game of blackjack for the text terminal, against the\n\
computer as the dealer, on a fixed 80 x 25 table with every text in French.\n\
Cards are drawn as 7 x 5 blocks with suit pips; the bet is typed as a line,\n\
decisions are single keys, and short tones mark the prompts (F10 turns them\n\
off and on).")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Debian wants a copyright file and a changelog beside every package's documentation.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/blackjack)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                   COMMAND ${GZIP} -9nc changelog > changelog.gz
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
                   WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/blackjack)
include(CPack)

# The command line's message catalogues: po/<language>.po compiled by msgfmt into
# <build>/locale/<language>/LC_MESSAGES/blackjack.mo, the layout bindtextdomain reads, and
# installed under share/locale. The game run from the build finds them beside its binary
# (app/Language.cpp looks for "locale" there).
find_program(MSGFMT msgfmt REQUIRED)
set(BLACKJACK_BUILD_LOCALEDIR ${CMAKE_BINARY_DIR}/locale)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/po/LINGUAS BLACKJACK_LANGUAGES REGEX "^[^#]")
set(catalogues)
foreach(language ${BLACKJACK_LANGUAGES})
  set(folder ${BLACKJACK_BUILD_LOCALEDIR}/${language}/LC_MESSAGES)
  add_custom_command(OUTPUT ${folder}/blackjack.mo
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${MSGFMT} --check -o ${folder}/blackjack.mo
                             ${CMAKE_CURRENT_SOURCE_DIR}/po/${language}.po
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/${language}.po)
  list(APPEND catalogues ${folder}/blackjack.mo)
  install(FILES ${folder}/blackjack.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(catalogues ALL DEPENDS ${catalogues})

# `cmake --build <build> --target pot` makes po/blackjack.pot anew from the sources' tr() calls.
find_program(XGETTEXT xgettext)
if(XGETTEXT)
  file(GLOB translated_sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS app/*.cpp
       app/odds/*.cpp)
  add_custom_target(pot
                    COMMAND ${XGETTEXT} --keyword=tr --from-code=UTF-8 --package-name=blackjack
                            "--copyright-holder=The blackjack developers"
                            --msgid-bugs-address=maintainers@users.noreply.c-seed-b5b71f63.example
                            --package-version=${PROJECT_VERSION} --no-location --sort-output
                            -o po/blackjack.pot ${translated_sources}
                    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endif()

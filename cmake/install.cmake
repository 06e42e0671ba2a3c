# What `cmake --install` puts where: the program, its manual page, and the
# README with the examples and the demo database as documentation.
include(GNUInstallDirs)

install(TARGETS tablorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/tablorn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/shop.txt ${PROJECT_SOURCE_DIR}/examples/shop.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The demo database, written by mkmdb from its description, so that the
# README's examples run on an installed copy without a build tree.
set(TABLORN_DEMO_DATABASE ${PROJECT_BINARY_DIR}/examples/shop.mdb)
add_custom_command(OUTPUT ${TABLORN_DEMO_DATABASE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/examples
                   COMMAND mkmdb ${PROJECT_SOURCE_DIR}/examples/shop.txt ${TABLORN_DEMO_DATABASE}
                   DEPENDS mkmdb ${PROJECT_SOURCE_DIR}/examples/shop.txt
                   COMMENT "Writing the demo database examples/shop.mdb"
                   VERBATIM)
add_custom_target(demo_database ALL DEPENDS ${TABLORN_DEMO_DATABASE})
install(FILES ${TABLORN_DEMO_DATABASE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

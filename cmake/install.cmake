# What `cmake --install` puts where: the program, its manual page, and the
# README with the examples as documentation.
include(GNUInstallDirs)

install(TARGETS tablorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/tablorn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/shop.txt ${PROJECT_SOURCE_DIR}/examples/shop.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package (`cpack -G DEB`, run by scripts/package). Library
# dependencies of the program itself come from dpkg-shlibdeps; the driver
# manager is loaded at run time and the Access driver is registered by the
# post-install script, so both are declared here.
set(CPACK_PACKAGE_NAME tablorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tablorn developers <tablorn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "export Microsoft Access tables as TAB text or MySQL INSERT statements")
set(CPACK_PACKAGE_DESCRIPTION
    "Runs SQL statements against Access databases (.mdb, .accdb) and writes each\nresult as tab-separated lines or as MySQL/MariaDB INSERT statements.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libodbc2, odbcinst, odbc-mdbtools")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The Debian package (`cpack -G DEB` in the build folder): the program in /opt/quib01, a folder
# the service user owns so that the self-update can replace the program; the command on PATH,
# the systemd unit, the man page, the bash completion and a sample settings file.
# Absolute destinations throughout: the package's paths are those of the store server.
set(QUIB01_PASTA_PROGRAMA /opt/quib01)
set(QUIB01_USR /usr)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "where cmake --install puts the program" FORCE)
endif()

install(TARGETS quib01 RUNTIME DESTINATION ${QUIB01_PASTA_PROGRAMA})
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${QUIB01_USR}/bin\")
  file(CREATE_LINK ${QUIB01_PASTA_PROGRAMA}/quib01 \"\$ENV{DESTDIR}${QUIB01_USR}/bin/quib01\" SYMBOLIC)")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quib01.service DESTINATION /lib/systemd/system)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quib01.bash-completion
        DESTINATION ${QUIB01_USR}/share/bash-completion/completions RENAME quib01)

# The man page and the changelog compressed as Debian wants them (no time stamp in the gzip header).
set(QUIB01_DOC ${QUIB01_USR}/share/doc/quib01)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quib01.1.gz ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/quib01.1 > ${CMAKE_BINARY_DIR}/quib01.1.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/quib01.1 ${CMAKE_SOURCE_DIR}/packaging/debian/changelog)
add_custom_target(quib01_documentos ALL DEPENDS ${CMAKE_BINARY_DIR}/quib01.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/quib01.1.gz DESTINATION ${QUIB01_USR}/share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${QUIB01_DOC})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/Quib01.cfg.exemplo DESTINATION ${QUIB01_DOC}/examples RENAME Quib01.cfg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quib01)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)  # the absolute destinations (/opt, /lib/systemd) go into the package as they are
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quib01 <suporte@bramolini.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "store <-> head office Firebird synchronizer (Atualizador de Dados)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quib01 keeps a store's Firebird database in step with the head office's: it
receives master data, sends the store's movements, records every transfer in
a ledger in both databases, and updates itself. It runs as a systemd service
(quib01.service) or as a tray window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server | firebird3.0-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/prerm
  ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Installing: the program and its back-end modules, the desktop entry, icons drawn from the
# title-page logo, the AppStream metadata, the manual page and the guide, all in the standard
# places; `cpack -G DEB` packs the same tree into a Debian package.
include(GNUInstallDirs)

# The modules live in a folder of their own under the library folder. The program finds that
# folder by a path relative to its own, so a staged or moved tree works like the installed one.
set(TVX_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/torvalex)
file(RELATIVE_PATH TVX_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBDIR}/torvalex)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/modules/backend_module.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TVX_MODULE_DIR_FROM_BIN="${TVX_MODULE_DIR_FROM_BIN}")

install(TARGETS torvalex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(module_files "")
foreach(module torvalex_window torvalex_pdf)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION ${TVX_MODULE_DIR})
    list(APPEND module_files $<TARGET_FILE_NAME:${module}>)
  endif()
endforeach()

# The icons are the title-page logo as the program itself draws it.
set(TVX_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(logo_icons ${CMAKE_SOURCE_DIR}/tools/logo_icons.cpp)
target_link_libraries(logo_icons PRIVATE tvx_all)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files "")
foreach(size ${TVX_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/torvalex-${size}.png)
  install(FILES ${icon_dir}/torvalex-${size}.png RENAME torvalex.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND logo_icons ${icon_dir} ${TVX_ICON_SIZES}
  DEPENDS logo_icons
  COMMENT "Drawing the icons from the title-page logo"
  VERBATIM)
add_custom_target(tvx_icons ALL DEPENDS ${icon_files})

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${packaging}/torvalex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The AppStream component is named in reverse-DNS form after the maintainers' domain, and its
# file after the component.
set(TVX_APPSTREAM_ID invalid.torvalex.torvalex)
install(FILES ${packaging}/torvalex.metainfo.xml RENAME ${TVX_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are installed compressed, as Debian has them; -n keeps the
# name and time out of the gzip header so that two builds give the same bytes.
set(compressed_dir ${CMAKE_BINARY_DIR}/compressed)
set(compressed_files "")
foreach(file torvalex.1 changelog)
  add_custom_command(
    OUTPUT ${compressed_dir}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${packaging}/${file} ${compressed_dir}/${file}.gz
    DEPENDS ${packaging}/${file}
    VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${file}.gz)
endforeach()
add_custom_target(tvx_compressed_docs ALL DEPENDS ${compressed_files})
install(FILES ${compressed_dir}/torvalex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/changelog.gz ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB guide_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide/*.png)
# The guide with what it links and names: its pictures, the report's picture and README.
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/report.png ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${guide_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)

# The Debian package: its dependencies are read from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvalex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design aid for the bass box of a loudspeaker")
set(CPACK_PACKAGE_DESCRIPTION
  "A full-screen, keyboard-driven program that sizes a closed box, a bass reflex\n or a symmetric load for one woofer and shows its response, impedance and\n maximum power as graphs.")
set(CPACK_PACKAGE_CONTACT "TORVALEX maintainers <maintainers@torvalex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

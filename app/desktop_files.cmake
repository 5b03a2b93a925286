# Installed beside the program: the launcher entry, the AppStream metadata,
# the theme icons drawn from icons/simplecalc.svg and the manual page. The
# metadata and the manual page carry the project's version; their dates come
# from SOURCE_DATE_EPOCH when it is set (string(TIMESTAMP) reads it), so a
# package build dates them by its commit.
set(desktop_id io.github.simplecalc.SimpleCalc)
string(TIMESTAMP SIMPLECALC_RELEASE_DATE "%Y-%m-%d" UTC)

install(FILES ${desktop_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${desktop_id}.metainfo.xml.in ${desktop_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${desktop_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme: the scalable drawing (made on the 32 px grid), and PNGs
# rendered by librsvg (rsvg-convert writes no time stamp, so the same drawing
# gives the same bytes). The small sizes have drawings of their own, each on
# its own pixel grid (icons/simplecalc-<size>.svg), rendered at that size;
# the others come from the scalable drawing at whole multiples of 32.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/simplecalc.svg)
set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${icon_theme}/scalable/apps)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(drawing ${CMAKE_CURRENT_SOURCE_DIR}/icons/simplecalc-${size}.svg)
  if(NOT EXISTS ${drawing})
    set(drawing ${icon_svg})
  endif()
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/simplecalc.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${drawing}
    DEPENDS ${drawing}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Rendering the ${size} px theme icon" VERBATIM)
  install(FILES ${png} DESTINATION ${icon_theme}/${size}x${size}/apps)
  list(APPEND icon_pngs ${png})
endforeach()

# The manual page.
configure_file(simplecalc.1.in simplecalc.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/simplecalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(theme_icons ALL DEPENDS ${icon_pngs})

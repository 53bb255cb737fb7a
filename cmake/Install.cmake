# Installation (`cmake --install`) and the Debian package (`cpack`, or the
# `package` target).
#
#   brickcalc, brickcalc-report          -> bin/
#   packaging/brickcalc.desktop          -> share/applications/
#   assets/brickcalc.svg                 -> share/icons/hicolor/scalable/apps/
#   the same, rendered at build time to PNGs of BRICKCALC_ICON_SIZES
#   (${BRICKCALC_ART_DIR}/hicolor/<n>x<n>/apps/)
#                                        -> share/icons/hicolor/<n>x<n>/apps/
#   packaging/metainfo.xml.in            -> share/metainfo/<id>.metainfo.xml
#   packaging/*.1.in                     -> share/man/man1/*.1.gz
#   packaging/copyright.in, changelog.in -> share/doc/brickcalc/
#
# The templates are filled in at configure time from the build settings (site,
# maker, version) and compressed at build time, so an install copies finished
# files only. Tahoma is not shipped: the program registers the face that
# Debian's fonts-wine installs, and the package depends on it.

include(GNUInstallDirs)

# The site host without a leading "www.", as a mail domain and, reversed, as
# the root of the AppStream id: www.marvolt.ru -> ru.marvolt.brickcalc.
string(REGEX REPLACE "^www\\." "" brickcalc_site_domain "${BRICKCALC_SITE_ADDRESS}")
string(REPLACE "." ";" brickcalc_domain_parts "${brickcalc_site_domain}")
list(REVERSE brickcalc_domain_parts)
list(JOIN brickcalc_domain_parts "." brickcalc_reverse_domain)
string(TOLOWER "${brickcalc_reverse_domain}.brickcalc" BRICKCALC_APPSTREAM_ID)

set(BRICKCALC_MAINTAINER "brickcalc developers <brickcalc@${brickcalc_site_domain}>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")

# The release these files describe is the changelog's entry: its trailer
# line (" -- maintainer  Wed, 16 Dec 2026 12:00:00 +0000") gives the date
# that the AppStream metainfo declares, so a new release is dated in one place.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in brickcalc_changelog_trailer
     REGEX "^ -- " LIMIT_COUNT 1)
if(NOT brickcalc_changelog_trailer MATCHES
   ", ([0-9][0-9]?) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog.in: no dated trailer line")
endif()
set(brickcalc_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND brickcalc_months "${CMAKE_MATCH_2}" brickcalc_month)
math(EXPR brickcalc_month "${brickcalc_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${brickcalc_month}" brickcalc_month_digits)
if(brickcalc_month_digits EQUAL 1)
    set(brickcalc_month "0${brickcalc_month}")
endif()
set(brickcalc_day "${CMAKE_MATCH_1}")
string(LENGTH "${brickcalc_day}" brickcalc_day_digits)
if(brickcalc_day_digits EQUAL 1)
    set(brickcalc_day "0${brickcalc_day}")
endif()
set(BRICKCALC_RELEASE_DATE "${CMAKE_MATCH_3}-${brickcalc_month}-${brickcalc_day}")

set(brickcalc_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(brickcalc_packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(brickcalc_metainfo ${brickcalc_packaging_out}/${BRICKCALC_APPSTREAM_ID}.metainfo.xml)

configure_file(${brickcalc_packaging_dir}/metainfo.xml.in ${brickcalc_metainfo} @ONLY)
configure_file(${brickcalc_packaging_dir}/copyright.in ${brickcalc_packaging_out}/copyright @ONLY)

# Compressed the way Debian wants them: best compression, and no file name or
# time stamp inside, so the same sources give the same bytes.
find_program(BRICKCALC_GZIP gzip REQUIRED)
set(brickcalc_compressed)
foreach(template brickcalc.1 brickcalc-report.1 changelog)
    set(plain ${brickcalc_packaging_out}/${template})
    configure_file(${brickcalc_packaging_dir}/${template}.in ${plain} @ONLY)
    add_custom_command(
        OUTPUT ${plain}.gz
        COMMAND ${BRICKCALC_GZIP} -9nkf ${plain}
        DEPENDS ${plain}
        COMMENT "Compressing ${template}"
        VERBATIM)
    list(APPEND brickcalc_compressed ${plain}.gz)
endforeach()
add_custom_target(brickcalc_packaging_docs ALL DEPENDS ${brickcalc_compressed})

# The icon as pixels at every size the hicolor theme has a folder for, from
# the menu's 16 px to a file manager's 256 px: GNOME's shell would scale the
# SVG itself, but older menus, docks and the file managers' thumbnails look
# for a PNG of the size they draw, and a missing size is scaled from the
# nearest one, blurred. render_art writes neither a time nor any text chunk,
# so every build gives the same bytes.
if(BRICKCALC_BUILD_UI)
    set(BRICKCALC_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(brickcalc_icon_pngs)
    foreach(size IN LISTS BRICKCALC_ICON_SIZES)
        brickcalc_render_art(png SIZE ${size}
            DESTINATION ${BRICKCALC_ART_DIR}/hicolor/${size}x${size}/apps
            SOURCES ${PROJECT_SOURCE_DIR}/assets/brickcalc.svg)
        list(APPEND brickcalc_icon_pngs ${png})
    endforeach()
    add_custom_target(brickcalc_icon_sizes ALL DEPENDS ${brickcalc_icon_pngs})
endif()

# --- What `cmake --install` puts in place --------------------------------------
install(TARGETS brickcalc-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${brickcalc_packaging_out}/brickcalc-report.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(BRICKCALC_BUILD_UI)
    install(TARGETS brickcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${brickcalc_packaging_out}/brickcalc.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${brickcalc_packaging_dir}/brickcalc.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size IN LISTS BRICKCALC_ICON_SIZES)
        install(FILES ${BRICKCALC_ART_DIR}/hicolor/${size}x${size}/apps/brickcalc.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/assets/brickcalc.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${brickcalc_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# --- The Debian package -----------------------------------------------------------
install(FILES ${brickcalc_packaging_out}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A native package (no Debian revision in 1.0.0.32): its changelog is
# changelog.gz, not changelog.Debian.gz.
install(FILES ${brickcalc_packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickcalc)
# All four parts: CPack would otherwise drop the tweak (.32).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BRICKCALC_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${BRICKCALC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "estimator of bricks, mortar and mesh for the walls of a building")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack asks dpkg for the machine it runs on; a cross build is packaged for
# its target (the triple of its toolchain file, in Debian's words).
if(CMAKE_CROSSCOMPILING)
    execute_process(
        COMMAND dpkg-architecture -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
        OUTPUT_VARIABLE brickcalc_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${brickcalc_deb_arch})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRICKCALC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${BRICKCALC_SITE_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's face, which the program finds where fonts-wine puts it, and
# libcups, which it loads when it first prints: no linker records that need.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, libcups2")
# Qt's Wayland platform, a plugin that Qt loads by name: without it the
# window cannot open on a desktop that offers Wayland alone. Qt's GTK 3
# platform theme, another such plugin: without it a GNOME user's dark theme
# never reaches the window, which stays light (Plasma's colours need none:
# Qt reads them itself).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-gtk-platformtheme")
# CPack writes the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop estimator (all its texts are Russian) for the outer walls of a
rectangular building. From the building's length, width and corner height,
a standard or custom brick, the wall thickness, the mortar joint, the mesh
step and any gables, windows and doors, it computes the wall areas, the
number of bricks with their mass, volume and cost, the mortar volume and
mass, the wall thickness, the number of rows, the length of masonry mesh and
the load on the foundation. The report can be printed.
.
The package also holds brickcalc-report, which prints the same report on
the command line for given control values.")

include(CPack)

# cmake --install: the library tfkit (shared and static), its one public header, and a CMake
# package, so that another project can
#   find_package(tfkit REQUIRED)
#   target_link_libraries(app PRIVATE tfkit::tfkit)          # or tfkit::tfkit_static
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS tfkit tfkit_static EXPORT tfkitTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES "${CMAKE_SOURCE_DIR}/libtfkit/include/tfkit/tfkit.h"
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tfkit)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tfkit)
install(EXPORT tfkitTargets NAMESPACE tfkit:: DESTINATION ${package_dir})
configure_package_config_file("${CMAKE_SOURCE_DIR}/cmake/tfkitConfig.cmake.in"
                              "${CMAKE_BINARY_DIR}/tfkitConfig.cmake" INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file("${CMAKE_BINARY_DIR}/tfkitConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/tfkitConfig.cmake" "${CMAKE_BINARY_DIR}/tfkitConfigVersion.cmake"
        DESTINATION ${package_dir})

# Installs the package that find_package(QZ) reads.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QZ)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QZConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT QZTargets NAMESPACE QZ:: DESTINATION ${package_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/QZConfig.cmake ${PROJECT_BINARY_DIR}/QZConfigVersion.cmake
    DESTINATION ${package_dir})

# Defines QZ::Easel, QZ::Figura, QZ::Loupe, QZ::Almanac, QZ::Folio and QZ::Proofkit, and the libraries beneath them.

include(CMakeFindDependencyMacro)
find_dependency(Qt6 6.4 COMPONENTS Widgets Svg)
find_dependency(Protobuf)

include(${CMAKE_CURRENT_LIST_DIR}/QZTargets.cmake)

# How a folder becomes a library and its tests.

include(GenerateExportHeader)
include(GNUInstallDirs)

set(QZ_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/qz)
# The installed libraries find each other in any prefix.
set(CMAKE_INSTALL_RPATH $ORIGIN)

# Compiles <current folder>/resources into `target`, under :/org.qzframeworks/<folder name>/.
function(qz_add_resources target)
    file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} resources/*)
    if(resources)
        cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
        qt_add_resources(${target} ${name} PREFIX /org.qzframeworks/${name} BASE resources FILES ${resources})
    endif()
endfunction()

# qz_add_library(<Name> [PUBLIC <library>...] [PRIVATE <library>...])
#
# Makes the shared library QZ::<Name> of every source in the current folder, outside tests/. Its export macro
# <NAME>_EXPORT is defined in <folder/Export.h>.
function(qz_add_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    list(FILTER sources EXCLUDE REGEX "^tests/")

    add_library(${target} SHARED ${sources})
    add_library(QZ::${target} ALIAS ${target})
    # A new source brings its header to moc, which by itself would not look again.
    file(CONFIGURE OUTPUT sources.txt CONTENT "${sources}")
    set_target_properties(${target} PROPERTIES AUTOGEN_TARGET_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/sources.txt)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME QZ${target} VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    generate_export_header(${target} EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/include/${folder}/Export.h)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${QZ_INSTALL_INCLUDEDIR}>)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    qz_add_resources(${target})
    qz_add_tests(${target})

    install(TARGETS ${target} EXPORT QZTargets)
    install(DIRECTORY ./ ${PROJECT_BINARY_DIR}/include/${folder}/ DESTINATION ${QZ_INSTALL_INCLUDEDIR}/${folder}
        FILES_MATCHING PATTERN *.h PATTERN tests EXCLUDE PATTERN resources EXCLUDE)
endfunction()

# Makes one test program of tests/*.cpp and one of each tests/<area>/*.cpp, all linked to `library` and to the
# fixtures in tests/support/. The tests are labelled with the name of the current folder.
function(qz_add_tests library)
    if(NOT QZ_BUILD_TESTS)
        return()
    endif()
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    set(libraries ${library} Testing)

    file(GLOB support CONFIGURE_DEPENDS tests/support/*.cpp)
    if(support)
        add_library(${name}_test_support STATIC ${support})
        target_link_libraries(${name}_test_support PUBLIC ${libraries})
        list(PREPEND libraries ${name}_test_support)
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} tests/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^tests/support/")
    foreach(source IN LISTS sources)
        set(program ${name}_tests)
        if(source MATCHES "^tests/([^/]+)/")
            set(program ${name}_${CMAKE_MATCH_1}_tests)
        endif()
        if(NOT TARGET ${program})
            add_executable(${program})
            target_link_libraries(${program} PRIVATE ${libraries})
            gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                PROPERTIES LABELS ${name})
        endif()
        target_sources(${program} PRIVATE ${source})
    endforeach()
endfunction()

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

# qz_add_library(<Name> [PUBLIC <library>...] [PRIVATE <library>...] [HEADERS <header>...])
#
# Makes the shared library QZ::<Name> of every source in the current folder, outside tests/. Its export macro
# <NAME>_EXPORT is defined in <folder/Export.h>.
#
# HEADERS lists the public headers, relative to the current folder: only they are installed, and only the classes
# that they declare carry the export macro. Every other header is internal, and so is a header that nobody lists.
#
# The sources are compiled once, into <Name>Objects. The shared library links those objects; so does the archive
# <Name>Static, which programs inside the project link instead (tests, the showcase, the benchmarks), with the Static
# targets of the libraries beneath. Such a program holds one copy of each library and reaches its internal classes
# too. It takes every object of an archive, as the shared library does, so that the compiled resources come along.
function(qz_add_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;HEADERS")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    list(FILTER sources EXCLUDE REGEX "^tests/")
    set_property(GLOBAL APPEND PROPERTY QZ_LIBRARIES ${target})

    # The objects compile against the objects of the libraries beneath, which lend their usage and nothing to link.
    set(objects ${target}Objects)
    add_library(${objects} OBJECT ${sources})
    target_compile_definitions(${objects} PRIVATE ${target}_EXPORTS)
    # A new source brings its header to moc, which by itself would not look again.
    file(CONFIGURE OUTPUT sources.txt CONTENT "${sources}")
    set_target_properties(${objects} PROPERTIES AUTOGEN_TARGET_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/sources.txt)
    qz_include_directories(${objects})
    qz_link(${objects} PUBLIC Objects ${arg_PUBLIC})
    qz_link(${objects} PRIVATE Objects ${arg_PRIVATE})
    qz_add_resources(${objects})

    # Left to automoc, the archive takes the objects' moc output as well.
    add_library(${target}Static STATIC)
    target_link_libraries(${target}Static PUBLIC ${objects})
    qz_link(${target}Static PUBLIC Static ${arg_PUBLIC} ${arg_PRIVATE})

    add_library(${target} SHARED)
    add_library(QZ::${target} ALIAS ${target})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF
        OUTPUT_NAME QZ${target} VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    generate_export_header(${target} EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/include/${folder}/Export.h)
    qz_include_directories(${target})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${objects} ${arg_PRIVATE})

    qz_add_tests(${target})

    install(TARGETS ${target} EXPORT QZTargets)
    foreach(header IN LISTS arg_HEADERS)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header} AND NOT IS_ABSOLUTE ${header})
            message(FATAL_ERROR "${folder}: the public header ${header} does not exist.")
        endif()
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
        if(relative MATCHES "^\\.\\.")
            cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_BINARY_DIR}/include/${folder}
                OUTPUT_VARIABLE relative)
        endif()
        cmake_path(GET relative PARENT_PATH subfolder)
        install(FILES ${path} DESTINATION ${QZ_INSTALL_INCLUDEDIR}/${folder}/${subfolder})
    endforeach()
    if(arg_HEADERS)
        install(FILES ${PROJECT_BINARY_DIR}/include/${folder}/Export.h DESTINATION ${QZ_INSTALL_INCLUDEDIR}/${folder})
    endif()
endfunction()

# Every library is included from the root of the project, or of the installed headers.
function(qz_include_directories target)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${QZ_INSTALL_INCLUDEDIR}>)
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# qz_link(<target> <scope> <suffix> <library>...): links `target` to each library, taking <library><suffix> for
# those of this project.
function(qz_link target scope suffix)
    get_property(ours GLOBAL PROPERTY QZ_LIBRARIES)
    set(libraries)
    foreach(library IN LISTS ARGN)
        if(library IN_LIST ours AND suffix STREQUAL "Static")
            list(APPEND libraries $<LINK_LIBRARY:WHOLE_ARCHIVE,${library}Static>)
        elseif(library IN_LIST ours)
            list(APPEND libraries ${library}${suffix})
        else()
            list(APPEND libraries ${library})
        endif()
    endforeach()
    target_link_libraries(${target} ${scope} ${libraries})
endfunction()

# Makes one test program of tests/*.cpp and one of each tests/<area>/*.cpp, all linked to `library` (to the Static
# target of a library of ours, so that they reach its internal classes) and to the fixtures in tests/support/. The
# tests are labelled with the name of the current folder.
function(qz_add_tests library)
    if(NOT QZ_BUILD_TESTS)
        return()
    endif()
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    set(libraries ${library} Testing)
    if(TARGET ${library}Static)
        set(libraries $<LINK_LIBRARY:WHOLE_ARCHIVE,${library}Static> Testing)
    endif()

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

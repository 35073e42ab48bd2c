# Helpers shared by every folder's build file.

# A number is narrowed only by an explicit cast or the checked helpers of common/CheckedMath.h:
# every target of the tree (libraries, modules, shared libraries, programs and test programs)
# is built with -Wconversion, from the folders that include this file on.
set(QST_CONVERSION_WARNINGS -Wconversion)
add_compile_options(${QST_CONVERSION_WARNINGS})

# The tree's root, also when another project (the fuzz targets') builds the folders.
get_filename_component(QST_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# qst_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; headers are included as "folder/File.h" from the tree root.
function(qst_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${QST_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# qst_test(NAME SOURCES ... LIBS ... [WHOLE_SUITES SUITE ...])
# One GoogleTest executable per folder, its cases registered with CTest one by one. A suite named
# in WHOLE_SUITES is registered as one CTest test that runs all its cases in one process: its
# suite-wide set-up (LibreOffice converting all the suite's files) then runs once, not once a case.
function(qst_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;WHOLE_SUITES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # A project that builds the folders for their libraries alone (the fuzz targets') builds
    # their test programs only when asked for by name, and registers none.
    if(QST_LIBRARIES_ONLY)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        return()
    endif()
    set(environment "QST_SOURCE_DIR=${QST_SOURCE_ROOT}")
    set(binDir "QST_BIN_DIR=set:${CMAKE_BINARY_DIR}/bin")
    set(wholeSuites "")
    foreach(suite IN LISTS ARG_WHOLE_SUITES)
        add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${suite}.*)
        set_tests_properties(${suite} PROPERTIES
            ENVIRONMENT "${environment}" ENVIRONMENT_MODIFICATION "${binDir}")
        list(APPEND wholeSuites "${suite}.*")
    endforeach()
    set(filter "")
    if(wholeSuites)
        list(JOIN wholeSuites ":" joined)
        set(filter TEST_FILTER "-${joined}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        ${filter}
        # One value per property: a list here would be split by the discovery script.
        PROPERTIES
            ENVIRONMENT "${environment}"
            ENVIRONMENT_MODIFICATION "${binDir}"
    )
endfunction()

# qst_module(NAME SOURCES ... [LIBS ...] [FOR library])
# A module loaded on first use (platform/module/LoadModule.h): a shared object NAME.so beside
# the programs in bin/, and a copy beside the test programs, since a module is looked for in
# the running program's folder. Only its table's entry is exported; the static libraries it
# links (built position-independent for it) stay inside it. FOR names the library that loads
# it, so that everything linking that library has the module built.
function(qst_module name)
    cmake_parse_arguments(ARG "" "FOR" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${QST_SOURCE_ROOT})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -Wl,--as-needed -Wl,--exclude-libs,ALL)
    if(NOT QST_SANITIZE)
        # The sanitizer runtimes live in the program, so only a plain build can insist that
        # everything a module uses is resolved at its link.
        target_link_options(${name} PRIVATE -Wl,-z,defs)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}>
                ${CMAKE_BINARY_DIR}/tests/)
    if(ARG_FOR)
        add_dependencies(${ARG_FOR} ${name})
    endif()
endfunction()

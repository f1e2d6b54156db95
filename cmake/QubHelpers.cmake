# qub_library(name DEPS ...): a static library of every .cpp/.h/.qrc in the calling folder.
function(qub_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
endfunction()

# qub_tests(DEPS ...): one test executable per tst_*.cpp in the calling folder.
# Helpers shared by the tests of a folder go in files not named tst_*. A test finds the
# checkout, the built programs and the folder's data/ through testPaths.h (paths compiled
# in), never through the current folder or the environment.
function(qub_tests)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(REMOVE_ITEM extra ${tsts})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(t ${tsts})
    get_filename_component(base ${t} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${t} ${extra})
    target_link_libraries(${target} PRIVATE Qt6::Test qubtestpaths ${Q_DEPS})
    target_compile_definitions(${target} PRIVATE QUB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(NOT "${folder}" STREQUAL "pdf" AND NOT "${folder}" STREQUAL "platform")
      target_link_libraries(${target} PRIVATE qubtestcommon)
      add_dependencies(${target} qubdb)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    add_test(NAME ${folder}.${base} COMMAND ${target})
    set_tests_properties(${folder}.${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
  endforeach()
endfunction()

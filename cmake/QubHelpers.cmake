# Qt's headers are parsed once for the whole build: one precompiled header of the Qt
# modules every library and test stands on (Core, Gui, Widgets), made by a target of its
# own and reused by the libraries and the test programs (they compile with the same flags;
# the definitions that tell them apart, a test's folders or QT_TESTLIB_LIB, appear nowhere
# in these headers, so the one header is valid for all of them). QUB_PCH=OFF builds
# without it, for a compiler that cannot reuse it.
option(QUB_PCH "Reuse one precompiled header of Qt's modules across the build" OFF)
if(QUB_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/qubpch/qubpch.cpp "// The precompiled header's own translation unit.\n")
  add_library(qubpch STATIC ${CMAKE_BINARY_DIR}/qubpch/qubpch.cpp)
  target_link_libraries(qubpch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  set_target_properties(qubpch PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(qubpch PRIVATE <QtCore> <QtGui> <QtWidgets>)
endif()

# qub_reuse_pch(target): `target` (a library or program built with Qt's Widgets) takes the
# shared precompiled header.
function(qub_reuse_pch target)
  if(QUB_PCH)
    target_precompile_headers(${target} REUSE_FROM qubpch)
  endif()
endfunction()

# qub_library(name [NOPCH] DEPS ...): a static library of every .cpp/.h/.qrc in the calling
# folder (NOPCH: without Qt's precompiled header, for a library that does not use Qt).
function(qub_library name)
  cmake_parse_arguments(Q "NOPCH" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
  if(NOT Q_NOPCH)
    qub_reuse_pch(${name})
  endif()
endfunction()

# qub_tests(DEPS ...): one test executable per tst_*.cpp in the calling folder.
# Helpers shared by the tests of a folder go in files not named tst_*: they are compiled
# once, into the folder's library <folder>_testsupport, which every test program of the
# folder links. A test finds the checkout, the built programs and the folder's data/
# through testPaths.h (paths compiled in), never through the current folder or the
# environment.
function(qub_tests)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(REMOVE_ITEM extra ${tsts})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # pdf and platform stand below the fixtures; pdf has no Qt Widgets either.
  set(comuni qubtestpaths)
  if(NOT "${folder}" STREQUAL "pdf" AND NOT "${folder}" STREQUAL "platform")
    list(APPEND comuni qubtestcommon)
  endif()
  set(pch ON)
  if("${folder}" STREQUAL "pdf")
    set(pch OFF)
  endif()
  set(data QUB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")

  set(support)
  if(extra)
    set(support ${folder}_testsupport)
    add_library(${support} STATIC ${extra})
    target_link_libraries(${support} PUBLIC Qt6::Test ${comuni} ${Q_DEPS})
    target_include_directories(${support} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    target_compile_definitions(${support} PRIVATE ${data})
    if(pch)
      qub_reuse_pch(${support})
    endif()
  endif()

  foreach(t ${tsts})
    get_filename_component(base ${t} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${t})
    target_link_libraries(${target} PRIVATE Qt6::Test ${support} ${comuni} ${Q_DEPS})
    target_compile_definitions(${target} PRIVATE ${data})
    if(NOT "${folder}" STREQUAL "pdf" AND NOT "${folder}" STREQUAL "platform")
      add_dependencies(${target} qubdb)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    if(pch)
      qub_reuse_pch(${target})
    endif()
    add_test(NAME ${folder}.${base} COMMAND ${target})
    set_tests_properties(${folder}.${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
  endforeach()
endfunction()

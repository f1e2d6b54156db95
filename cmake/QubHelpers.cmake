# The linker: lld, when the compiler takes it (Debian's package lld, which the set-up installs),
# else gold. Each of the test programs links the program's libraries: lld links one in two
# thirds of gold's processor time, gold in a third of the default's. lld works on one thread:
# the build runs as many links and compiles at once as there are processors, and lld's own
# threads, one a processor, doubled its processor time.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld;LINKER:--threads=1" QUB_LINKER_LLD)
if(QUB_LINKER_LLD)
  add_link_options("-fuse-ld=lld" "LINKER:--threads=1")
else()
  check_linker_flag(CXX "-fuse-ld=gold" QUB_LINKER_GOLD)
  if(QUB_LINKER_GOLD)
    add_link_options("-fuse-ld=gold")
  endif()
endif()
# A program records as needed only the shared libraries it uses (Debian's g++ asks it of the
# linker by itself, clang does not): qubtool, which links the libraries of the program with
# windows but calls nothing of theirs, loads none of the windowing libraries.
add_link_options("LINKER:--as-needed")

# qub_con_finestre(target [INTERFACE]): `target` is a program with windows: it links the
# windowing half of the platform (Sources/platform/finestre.h), the one object that needs
# the windowing libraries, which nothing else would bring into it. qubtool and qubmkdb
# leave it out and load none of those libraries.
function(qub_con_finestre target)
  set(scope PRIVATE)
  if(ARGN)
    set(scope ${ARGN})
  endif()
  target_link_options(${target} ${scope} "LINKER:--undefined=qubFinestre")
endfunction()

# qub_library(name DEPS ...): a static library of every .cpp/.h/.qrc in the calling folder.
function(qub_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
  set_property(GLOBAL APPEND PROPERTY QUB_PROGRAM_TARGETS ${name})
endfunction()

# The core's headers that nearly every file of the program and of its tests includes: the
# value of a field (a std::variant, whose templates were a fifth of the compile time of a file
# that includes it), the database and the recordset. They go into the precompiled headers
# of the core and of everything above it, which a change to them rebuilds as it would anyway.
set(QUB_PCH_CORE
  ${CMAKE_SOURCE_DIR}/Sources/platform/currency.h
  ${CMAKE_SOURCE_DIR}/Sources/core/value.h
  ${CMAKE_SOURCE_DIR}/Sources/core/sqldb.h
  ${CMAKE_SOURCE_DIR}/Sources/core/recordset.h)
# What a file that reads the core's headers is compiled with (the core's include folders and
# the libraries whose headers they read).
function(qub_pch_core target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/Sources/core
                             ${CMAKE_SOURCE_DIR}/Sources/platform ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Network SQLite::SQLite3)
endfunction()

# The translation units of the precompiled headers are written with file(CONFIGURE), which
# leaves a file whose content is the same untouched: a configure run again (the set-up runs
# it before every build and test) rebuilds no precompiled header and relinks no program.
#
# qub_program_pch(targets...): the program's libraries (every qub_library but the PDF writer,
# which reads no Qt header) and `targets` (the programs, the Qt Designer plugin when it is
# built) read a precompiled header made once for all of them and compiled as they are: the
# Qt headers (QtWidgets, with the QtGui and QtCore headers it brings), whose parsing was half
# the compile time of a file that includes a few of them, and from the core up the core's
# headers above. Called once every target exists.
function(qub_program_pch)
  get_property(targets GLOBAL PROPERTY QUB_PROGRAM_TARGETS)
  list(APPEND targets ${ARGN})
  # The platform's: Qt alone (the platform stands below the core).
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qubpch/qubpch.cpp CONTENT "// The precompiled header of the platform: its own translation unit.\n" @ONLY)
  add_library(qubpch STATIC ${CMAKE_BINARY_DIR}/qubpch/qubpch.cpp)
  target_link_libraries(qubpch PRIVATE Qt6::Widgets)
  set_target_properties(qubpch PROPERTIES AUTOMOC OFF)
  target_precompile_headers(qubpch PRIVATE <QtWidgets>)
  # The core's and everything above it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qubpchcore/qubpchcore.cpp CONTENT "// The precompiled header of the program: its own translation unit.\n" @ONLY)
  add_library(qubpchcore STATIC ${CMAKE_BINARY_DIR}/qubpchcore/qubpchcore.cpp)
  qub_pch_core(qubpchcore)
  set_target_properties(qubpchcore PROPERTIES AUTOMOC OFF)
  target_precompile_headers(qubpchcore PRIVATE <QtWidgets> ${QUB_PCH_CORE})
  foreach(t ${targets})
    if(NOT TARGET ${t} OR "${t}" STREQUAL "qubpdf")
    elseif("${t}" STREQUAL "qubplatform")
      target_precompile_headers(${t} REUSE_FROM qubpch)
    else()
      target_precompile_headers(${t} REUSE_FROM qubpchcore)
    endif()
  endforeach()
endfunction()

# ---- The tests ----------------------------------------------------------------------------
#
# Qt's test library as the tests link it: Qt6::Test without the two definitions its package
# gives each folder (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR, for QFINDTESTDATA, which no
# test uses: testPaths.h finds the data). Every test is then compiled with the same
# definitions, and a precompiled header of QtTest (below) serves all the tests of a kind:
# parsing it was most of a test file's compile time.
add_library(qubqttest INTERFACE IMPORTED GLOBAL)
set_target_properties(qubqttest PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>"
  INTERFACE_COMPILE_OPTIONS "$<TARGET_PROPERTY:Qt6::Test,INTERFACE_COMPILE_OPTIONS>"
  INTERFACE_COMPILE_DEFINITIONS "QT_TESTLIB_LIB"
  INTERFACE_LINK_LIBRARIES "$<TARGET_FILE:Qt6::Test>;Qt6::Core")

# The longest test programs start first (qub_durata_prevista).
include(${CMAKE_CURRENT_LIST_DIR}/duratePreviste.cmake)

# The tests' precompiled headers, compiled as the tests are (tests/CMakeLists.txt: no debug
# information, no optimisation), so that they can read them: qubtestpch for every folder but
# pdf and platform (QtTest, all of QtWidgets, whose headers the tests of windows read by the
# dozen, the core's headers, and the message service, the entry field and the button, which
# half of the test files read: a test file compiles in a fifteenth less), qubtestpchplatform for platform (QtTest with its widget
# half, without the network and the core) and qubtestpchpdf for pdf (QtTest on QtCore alone).
function(qub_test_pch_target name)
  cmake_parse_arguments(Q "" "" "LINK;HEADERS" ${ARGN})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}/${name}.cpp CONTENT "// A precompiled header of the tests: its own translation unit.\n" @ONLY)
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}/${name}.cpp)
  target_link_libraries(${name} PUBLIC qubqttest ${Q_LINK})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${name} PRIVATE ${Q_HEADERS})
  target_compile_options(${name} PRIVATE "$<$<AND:$<CONFIG:Release,RelWithDebInfo>,$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>>:-g0;-O0>")
endfunction()
qub_test_pch_target(qubtestpch LINK Qt6::Widgets Qt6::Network HEADERS <QtTest> <QtWidgets> ${QUB_PCH_CORE}
                    ${CMAKE_SOURCE_DIR}/Sources/platform/msgservice.h
                    ${CMAKE_SOURCE_DIR}/Sources/controls/slxText.h
                    ${CMAKE_SOURCE_DIR}/Sources/controls/slxButton.h)
qub_pch_core(qubtestpch)
target_include_directories(qubtestpch PRIVATE ${CMAKE_SOURCE_DIR}/Sources/controls)
qub_test_pch_target(qubtestpchplatform LINK Qt6::Widgets HEADERS <QtTest>)
qub_test_pch_target(qubtestpchpdf LINK Qt6::Core HEADERS <QtTest>)

# The tests and the disk (tests/common/sincronie/sincronie.c, linked into every test program):
# each connection to SQLite a test program opens runs without a sync at each commit, and a
# program that syncs more than a few times fails at its end. A test program that tests the
# durability of the data (a process killed during a write, a hot journal) is marked with
# qub_test_durevole(target): the normal rule, and no limit.
add_library(qubtestsincronie OBJECT ${CMAKE_SOURCE_DIR}/tests/common/sincronie/sincronie.c)
target_include_directories(qubtestsincronie PRIVATE $<TARGET_PROPERTY:SQLite::SQLite3,INTERFACE_INCLUDE_DIRECTORIES>)
add_library(qubtestdurevole OBJECT ${CMAKE_SOURCE_DIR}/tests/common/sincronie/durevole.c)
function(qub_test_durevole target)
  target_link_libraries(${target} PRIVATE qubtestdurevole)
endfunction()

# Where the tests' temporary folders go (TMPDIR of the test run): a memory file system when
# the machine has one with room for the suite (a container's is often 64 MB: the suite's
# databases and files at once need some hundreds), so that no test waits on the disk; the
# system's temporary folder otherwise. The folder is made by the test program that finds
# it missing (sincronie.c).
if(NOT DEFINED QUB_TEST_TMPDIR)
  set(QUB_TEST_TMPDIR "")
  if(IS_DIRECTORY /dev/shm)
    execute_process(COMMAND test -w /dev/shm RESULT_VARIABLE shm_rc)
    execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE shm_df RESULT_VARIABLE df_rc ERROR_QUIET)
    set(shm_libero 0)
    if(df_rc EQUAL 0 AND shm_df MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
      set(shm_libero ${CMAKE_MATCH_1})
    endif()
    if(shm_rc EQUAL 0 AND shm_libero GREATER 2000000)
      set(QUB_TEST_TMPDIR /dev/shm/qub2026-test)
    endif()
  endif()
  set(QUB_TEST_TMPDIR "${QUB_TEST_TMPDIR}" CACHE PATH "The tests' temporary folder (empty: the system's)")
endif()

# qub_test_pch(target [PCH]): `target` (a test program or a test library) reads the tests'
# precompiled header (qubtestpch, or the one named). Its generated moc file reads it too when
# one of its headers declares a class for moc (the file then holds that class's meta-object
# code, with the Qt headers it reads); else the file is empty, and reads nothing.
function(qub_test_pch target)
  set(pch qubtestpch)
  if(ARGN)
    set(pch ${ARGN})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  get_target_property(sorgenti ${target} SOURCES)
  set(moc_pieno OFF)
  foreach(f ${sorgenti})
    if(f MATCHES "\\.h$")
      if(NOT IS_ABSOLUTE "${f}")
        set(f ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      endif()
      file(STRINGS ${f} righe REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(righe)
        set(moc_pieno ON)
        break()
      endif()
    endif()
  endforeach()
  if(NOT moc_pieno)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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
  # pdf and platform stand below the fixtures, the network and the core: they read a
  # precompiled header of their own.
  set(comuni qubtestpaths)
  set(pch qubtestpch)
  if("${folder}" STREQUAL "pdf")
    set(pch qubtestpchpdf)
  elseif("${folder}" STREQUAL "platform")
    set(pch qubtestpchplatform)
  else()
    list(APPEND comuni qubtestcommon)
  endif()
  set(data QUB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")

  set(support)
  if(extra)
    set(support ${folder}_testsupport)
    add_library(${support} STATIC ${extra})
    target_link_libraries(${support} PUBLIC qubqttest ${comuni} ${Q_DEPS})
    target_include_directories(${support} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    target_compile_definitions(${support} PRIVATE ${data})
    qub_test_pch(${support} ${pch})
  endif()

  foreach(t ${tsts})
    get_filename_component(base ${t} NAME_WE)
    set(target ${folder}_${base})
    # A test file declares its test class itself and includes "<file>.moc" at its end. Its moc
    # runs on that file alone, without the include paths: moc knows the keywords a test class
    # uses and reads no header (with the paths, as AUTOMOC runs it, it reads all of QtTest and
    # QtWidgets for every test, forty times as long, and the output is the same).
    set(moc ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc/${base}.moc)
    add_custom_command(OUTPUT ${moc}
      COMMAND Qt6::moc ${t} -o ${moc}
      DEPENDS ${t} Qt6::moc
      COMMENT "moc ${folder}/${base}.cpp"
      VERBATIM)
    set_source_files_properties(${moc} PROPERTIES HEADER_FILE_ONLY ON)
    add_executable(${target} ${t} ${moc})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    target_link_libraries(${target} PRIVATE qubqttest ${support} ${comuni} ${Q_DEPS} qubtestsincronie)
    # A test program carries no debug information: in a build with it (RelWithDebInfo), linked
    # with the libraries' own, each would weigh some forty megabytes, seven gigabytes for the
    # suite, more than a build machine's disk may hold. The program and the libraries keep
    # theirs (to step through a test, build it without this line and without -g0 in
    # tests/CMakeLists.txt).
    target_link_options(${target} PRIVATE "LINKER:--strip-debug")
    # The counting fsync and fdatasync take the place of the C library's for the shared
    # libraries too (SQLite's).
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=fsync,--export-dynamic-symbol=fdatasync")
    if(NOT "${folder}" STREQUAL "pdf")
      qub_con_finestre(${target})
    endif()
    target_compile_definitions(${target} PRIVATE ${data})
    if(NOT "${folder}" STREQUAL "pdf" AND NOT "${folder}" STREQUAL "platform")
      add_dependencies(${target} qubdb)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    qub_test_pch(${target} ${pch})
    add_test(NAME ${folder}.${base} COMMAND ${target})
    set(ambiente "QT_QPA_PLATFORM=offscreen")
    if(QUB_TEST_TMPDIR)
      list(APPEND ambiente "TMPDIR=${QUB_TEST_TMPDIR}")
    endif()
    set_tests_properties(${folder}.${base} PROPERTIES ENVIRONMENT "${ambiente}")
    # Its order among the others and its bound, from its expected time.
    qub_durata_prevista(${folder}.${base})
    # Qt Test stops a test function on a limit of its own (five minutes unless
    # QTEST_FUNCTION_TIMEOUT says otherwise, counted by Qt 6.4 from the first test function on,
    # not afresh for each), which a long sweep on a busy machine would reach well before the
    # program's bound, however it is split into functions: the program sets it, at its start, a minute past that
    # bound, so that only the bound stops a test that is only slow (an environment that sets
    # it keeps its own). The bound is listed for the runs outside ctest (tools/tests-anywhere.sh).
    get_test_property(${folder}.${base} TIMEOUT limite)
    math(EXPR limite_ms "(${limite} + 60) * 1000")
    set(limite_cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}_limite.cpp)
    file(CONFIGURE OUTPUT ${limite_cpp} CONTENT
"// Written by the build (cmake/QubHelpers.cmake): Qt Test's limit of one test function follows
// the bound of this test program.
#include <cstdlib>
namespace {
struct LimiteDellaProva {
    LimiteDellaProva() { setenv(\"QTEST_FUNCTION_TIMEOUT\", \"@limite_ms@\", 0); }
} limiteDellaProva;
}
" @ONLY)
    set_source_files_properties(${limite_cpp} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${limite_cpp})
    set_property(GLOBAL APPEND PROPERTY QUB_LIMITI_PROVE "${target} ${limite}")
  endforeach()
endfunction()
